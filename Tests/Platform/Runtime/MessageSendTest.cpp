/*
 * Drives typed sends through real classes: the selector is looked up from a starting class towards
 * the root, and the function found is called with the object, the selector and the arguments. The
 * methods answer with distinct values or write to globals, which shows both which one ran and
 * whether its arguments arrived whole. A message to null quietly answers zero, while an unknown
 * message, or in debug builds a call that does not fit the method's encoding, answers zero and is
 * reported to a CMisuseRecorder. The last test checks the comparison of encodings by itself.
 */
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Runtime;
using OrvakTest::BuildClass;
using OrvakTest::CMisuseRecorder;

namespace
{
struct SPoint
{
    float x;
    float y;
};

struct SRect
{
    SPoint origin;
    SPoint size;
};
} // namespace

// The specialisations sit between the two unnamed namespaces because they must be declared in a
// namespace enclosing the template, and before the first send or AddMethod that needs them.
template <>
struct Platform::Runtime::TypeEncoding<SPoint>
{
    static constexpr const char* value = "{_Point=ff}";
};

template <>
struct Platform::Runtime::TypeEncoding<SRect>
{
    // The encoding of a nested structure is spelled out in full, once for origin and once for
    // size, and has to agree with the text given to AddMethod for drawRect:.
    static constexpr const char* value = "{_Rect={_Point=ff}{_Point=ff}}";
};

namespace
{
const Selector kValue = Selector::Register("value");
const Selector kDescribe = Selector::Register("describe:flag:count:scale:");
const Selector kHitTest = Selector::Register("hitTest:");
const Selector kDrawRect = Selector::Register("drawRect:");
const Selector kShouldNotMove = Selector::Register("shouldNotMove");

int g_drawn = 0;
std::string g_described;

int BaseValue(Object*, Selector)
{
    return 1;
}

// The superclass of whichever class this method was added to, found the way a method finds it.
Class* g_derived = nullptr;

int DerivedValue(Object* self, Selector cmd)
{
    // The search starts above the class that holds this method, not above the object's own class.
    // For a Leaf object the latter would be Derived again, and the method would call itself
    // without end.
    return 10 + SendSuper<int>(self, GetSuperclass(g_derived), cmd);
}

void Describe(Object*, Selector, const char* text, bool flag, int count, double scale)
{
    // The scale is written as a whole number of tenths, so 2.5 becomes 25 and the text does not
    // depend on how a double is printed.
    g_described = std::string(text) + (flag ? " yes " : " no ") + std::to_string(count) + " " +
                  std::to_string(static_cast<int>(scale * 10));
}

Object* HitTest(Object* self, Selector, SPoint point)
{
    return point.x >= 0 && point.y >= 0 ? self : nullptr;
}

void DrawRect(Object*, Selector, SRect rect)
{
    // The area uses only the second half of the structure, so a right answer shows that its last
    // two floats arrived: 4 by 5 gives 20.
    g_drawn = static_cast<int>(rect.size.x * rect.size.y);
}

signed char ShouldNotMove(Object*, Selector)
{
    return 1;
}

SPoint Origin(Object*, Selector)
{
    return SPoint{3, 4};
}

// Three generations: Base answers "value" 1; Derived overrides it, adding 10 to its superclass's
// answer; Leaf adds nothing.
class MessageSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_base = BuildClass("Base");
        // An encoding lists the result first, then the object "@" and the selector ":", then the
        // arguments. "v@:*Bid" below is thus void with a C string, a bool, an int and a double.
        ASSERT_TRUE(AddMethod(m_base, kValue, &BaseValue, "i@:"));
        ASSERT_TRUE(AddMethod(m_base, kDescribe, &Describe, "v@:*Bid"));
        ASSERT_TRUE(AddMethod(m_base, kHitTest, &HitTest, "@@:{_Point=ff}"));
        ASSERT_TRUE(AddMethod(m_base, kDrawRect, &DrawRect, "v@:{_Rect={_Point=ff}{_Point=ff}}"));
        ASSERT_TRUE(AddMethod(m_base, kShouldNotMove, &ShouldNotMove, "c@:"));
        ASSERT_TRUE(AddMethod(m_base, Selector::Register("origin"), &Origin, "{_Point=ff}@:"));
        m_derived = AllocateClass(OrvakTest::UniqueClassName("Derived").c_str(), m_base);
        ASSERT_TRUE(AddMethod(m_derived, kValue, &DerivedValue, "i@:"));
        ASSERT_TRUE(RegisterClass(m_derived));
        // Must be set before "value" is sent to a Derived or Leaf object, as DerivedValue reads it
        // to find its superclass.
        g_derived = m_derived;
        m_leaf = BuildClass("Leaf", m_derived);
    }

    void TearDown() override
    {
        // Subclasses go before their superclass. If SetUp stopped early, the members not yet set
        // are null, which DisposeClass refuses harmlessly.
        DisposeClass(m_leaf);
        DisposeClass(m_derived);
        DisposeClass(m_base);
    }

    Class* m_base = nullptr;
    Class* m_derived = nullptr;
    Class* m_leaf = nullptr;
};
} // namespace

TEST_F(MessageSend, LookupWalksTheClassChainAndSuperCallsStartAboveTheOverride)
{
    Object* base = CreateInstance(m_base);
    Object* leaf = CreateInstance(m_leaf);
    EXPECT_EQ(Send<int>(base, kValue), 1);
    // Leaf has no "value", so Derived answers 10 plus the 1 from Base.
    EXPECT_EQ(Send<int>(leaf, kValue), 11);
    // The class passed is itself the first one searched: m_base gives 1 straight away, m_derived
    // runs the override and gives 11.
    EXPECT_EQ(SendSuper<int>(leaf, m_base, kValue), 1);
    EXPECT_EQ(SendSuper<int>(leaf, m_derived, kValue), 11);
    Release(base);
    Release(leaf);
}

TEST_F(MessageSend, ArgumentsAndResultsOfEveryShapeArrive)
{
    Object* object = CreateInstance(m_leaf);
    Send<void>(object, kDescribe, "knob", true, 3, 2.5);
    EXPECT_EQ(g_described, "knob yes 3 25");

    EXPECT_EQ(Send<Object*>(object, kHitTest, SPoint{1, 2}), object);
    EXPECT_EQ(Send<Object*>(object, kHitTest, SPoint{-1, 2}), nullptr);

    Send<void>(object, kDrawRect, SRect{{0, 0}, {4, 5}});
    EXPECT_EQ(g_drawn, 20);
    EXPECT_EQ(Send<signed char>(object, kShouldNotMove), 1);

    const SPoint origin = Send<SPoint>(object, Selector::Register("origin"));
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 4);
    Release(object);
}

TEST_F(MessageSend, MessagesToNullDoNothingAndAnswerZero)
{
    CMisuseRecorder misuse;
    // Emptied first, so that text left by another test cannot hide whether the method ran.
    g_described.clear();
    Send<void>(nullptr, kDescribe, "knob", true, 3, 2.5);
    EXPECT_EQ(g_described, "");
    EXPECT_EQ(Send<int>(nullptr, kValue), 0);
    EXPECT_EQ(Send<Object*>(nullptr, kHitTest, SPoint{1, 2}), nullptr);
    EXPECT_EQ(Send<signed char>(nullptr, kShouldNotMove), 0);
    const SPoint origin = Send<SPoint>(nullptr, Selector::Register("origin"));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);

    Object* object = CreateInstance(m_leaf);
    EXPECT_EQ(SendSuper<int>(nullptr, m_base, kValue), 0);
    // A live object with a null class to start from is treated like a null receiver: zero and no
    // report.
    EXPECT_EQ(SendSuper<int>(object, nullptr, kValue), 0);
    Release(object);
    EXPECT_TRUE(misuse.Messages().empty());
}

TEST_F(MessageSend, NullLiteralPassesAsAnObject)
{
    Class* cls = BuildClass("Taker");
    // Starts as a non-null marker, so finding null afterwards proves that the method ran. It is
    // static because a lambda that captures nothing, as the conversion to a function pointer
    // requires, can still use it.
    static Object* s_received = reinterpret_cast<Object*>(1);
    auto take = +[](Object*, Selector, Object* argument) { s_received = argument; };
    ASSERT_TRUE(AddMethod(cls, Selector::Register("take:"), take, "v@:@"));
    Object* object = CreateInstance(cls);
    Send<void>(object, Selector::Register("take:"), nullptr);
    EXPECT_EQ(s_received, nullptr);
    Release(object);
    DisposeClass(cls);
}

TEST_F(MessageSend, UnknownMessageIsReportedAndAnswersZero)
{
    CMisuseRecorder misuse;
    Object* object = CreateInstance(m_leaf);
    EXPECT_EQ(Send<int>(object, Selector::Register("noSuchMessage")), 0);
    EXPECT_EQ(Send<int>(object, Selector()), 0);
    // Base defines "value" below the root, so a search that begins at the root misses it.
    EXPECT_EQ(SendSuper<int>(object, RootClass(), kValue), 0) << "the root class has no \"value\"";
    ASSERT_EQ(misuse.Messages().size(), 3u);
    EXPECT_NE(misuse.Messages()[0].find("does not respond to noSuchMessage"), std::string::npos);
    Release(object);
}

#ifndef NDEBUG
TEST_F(MessageSend, SendOfTheWrongShapeIsRefusedInDebugBuilds)
{
    CMisuseRecorder misuse;
    Object* object = CreateInstance(m_leaf);
    g_drawn = 0;
    struct SCase
    {
        const char* what;
        int (*send)(Object*);
    };
    // Each lambda turns its result into an int, so that a refused send shows as 0 whatever type it
    // asked for.
    const SCase cases[] = {
        {"result of another type", [](Object* o) { return static_cast<int>(Send<float>(o, kValue)); }},
        {"argument too many", [](Object* o) { return Send<int>(o, kValue, 3); }},
        {"argument too few", [](Object* o) { return static_cast<int>(Send<Object*>(o, kHitTest) != nullptr); }},
        {"float for a structure", [](Object* o) { Send<void>(o, kDrawRect, 1.0f); return 0; }},
        {"bool for a char", [](Object* o) { return static_cast<int>(Send<bool>(o, kShouldNotMove)); }},
    };
    for (const SCase& c : cases)
    {
        // Cleared for each row, so the single report counted below belongs to that row.
        misuse.Messages().clear();
        EXPECT_EQ(c.send(object), 0) << c.what;
        EXPECT_EQ(misuse.Messages().size(), 1u) << c.what;
    }
    // Still zero, so the drawing method was never entered with a float in place of its rectangle.
    EXPECT_EQ(g_drawn, 0);
    Release(object);
}

TEST_F(MessageSend, MethodWhoseSignatureDiffersFromItsEncodingIsRefusedInDebugBuilds)
{
    CMisuseRecorder misuse;
    Class* cls = AllocateClass(OrvakTest::UniqueClassName("Mismatch").c_str(), RootClass());
    // The function returns int but the encoding says void; the next one differs only in the fields
    // of the structure, doubles instead of floats.
    EXPECT_FALSE(AddMethod(cls, kValue, &BaseValue, "v@:"));
    EXPECT_FALSE(AddMethod(cls, kHitTest, &HitTest, "@@:{_Point=dd}"));
    // A pointer argument is accepted, and the count of two reports shows that only the refused
    // adds were reported.
    EXPECT_TRUE(AddMethod(cls, Selector::Register("any:"), +[](Object*, Selector, int*) {}, "v@:^i"));
    EXPECT_EQ(misuse.Messages().size(), 2u);
    DisposeClass(cls);
}
#endif

TEST(TypeEncoding, EncodingsCompareByCompleteCodes)
{
    struct SCase
    {
        const char* types;
        std::vector<const char*> shape;
        bool matches;
    };
    // Offsets such as those in "v12@0:4@8" and the qualifier "r" are passed over, leaving plain
    // codes. A "^" in the shape stands for a pointer to anything, but the encoding must name what
    // it points to. A structure is one code up to its matching brace, so an unclosed one fails
    // even against identical text.
    const SCase cases[] = {
        {"v@:", {"v", "@", ":"}, true},
        {"v@:@", {"v", "@", ":"}, false},
        {"v@:", {"v", "@", ":", "@"}, false},
        {"v12@0:4@8", {"v", "@", ":", "@"}, true},
        {"@@:@i{_NSPoint=ff}^v", {"@", "@", ":", "@", "i", "{_NSPoint=ff}", "^"}, true},
        {"v@:^{CallbackStruct={TOwnership=^^?^{ICommand}i}@}", {"v", "@", ":", "^"}, true},
        {"v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}", {"v", "@", ":", "{_NSRect={_NSPoint=ff}{_NSSize=ff}}"}, true},
        {"v@:{_NSRect={_NSPoint=ff}", {"v", "@", ":", "{_NSRect={_NSPoint=ff}"}, false},
        {"v@:r*", {"v", "@", ":", "*"}, true},
        {"v@:^", {"v", "@", ":", "^"}, false},
        {"v@:@", {"v", "@", ":", "^"}, false},
        {"", {"v"}, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(EncodingMatches(c.types, c.shape.data(), c.shape.size()), c.matches) << c.types;
    const char* const voidShape[] = {"v"};
    EXPECT_FALSE(EncodingMatches(nullptr, voidShape, 1));
}
