/*
 * Tests strings, numbers and arrays through messages sent by selector and through the C++ helpers
 * beside them. Objects come back either owned, and are then adopted by a CObjectRef or released by
 * hand, or autoreleased into the surrounding scope. CMisuseRecorder gathers the reports of wrong
 * calls, which lets a test tell a programming error from bad data that is merely answered with
 * nil. The array test uses a class whose dealloc counts, to show when the last reference goes.
 */
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/ObjectRef.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Foundation;
using namespace Platform::Runtime;
using OrvakTest::CMisuseRecorder;

namespace
{
const Selector kInitWithUTF8String = Selector::Register("initWithUTF8String:");
const Selector kUTF8String = Selector::Register("UTF8String");
const Selector kLength = Selector::Register("length");
const Selector kCharacterAtIndex = Selector::Register("characterAtIndex:");
const Selector kIsEqualToString = Selector::Register("isEqualToString:");

// Counts deallocs of objects of a class of its own, to see what collections release.
int g_arrayItemDeallocs = 0;
// Made on first use and then kept, so that its fixed name is registered only once in the process.
Class* g_arrayItemClass = nullptr;

// Counts first, because the root class's dealloc ends the object's life and self must not be used
// after it.
void ArrayItemDealloc(Object* self, Selector cmd)
{
    ++g_arrayItemDeallocs;
    SendSuper<void>(self, RootClass(), cmd);
}

Object* MakeArrayItem()
{
    if (g_arrayItemClass == nullptr)
    {
        g_arrayItemClass = AllocateClass("FoundationObjectsTest_Counted", RootClass());
        // The encoding "v@:" stands for a void return, self and the selector, which is the
        // signature of ArrayItemDealloc. The method is added before the class is registered and
        // before the first instance exists.
        AddMethod(g_arrayItemClass, Selector::Register("dealloc"), &ArrayItemDealloc, "v@:");
        RegisterClass(g_arrayItemClass);
    }
    return CreateInstance(g_arrayItemClass);
}

// The string as the native layer makes it: alloc, then init.
CObjectRef AllocString(const char* text)
{
    // Init takes over the allocated object and returns the one to use, or nil after releasing it,
    // so only the result of init is adopted.
    return CObjectRef::Adopt(Send<Object*>(CreateInstance(StringClass()), kInitWithUTF8String, text));
}
} // namespace

TEST(Strings, CountSixteenBitUnits)
{
    struct SCase
    {
        const char* text;
        unsigned length;
        std::vector<unsigned short> units;
    };
    // Lengths count UTF-16 units, not bytes. The bytes C3 A9 are the single unit 0xE9, so the
    // second text has 6 bytes but 5 units. The four bytes of U+1F600 lie beyond 16 bits and become
    // the surrogate pair D83D DE00, length 2. EF 9C 80 is U+F700, one unit.
    const SCase cases[] = {
        {"", 0, {}},
        {"h\xC3\xA9llo", 5, {'h', 0xE9, 'l', 'l', 'o'}},
        {"\xF0\x9F\x98\x80", 2, {0xD83D, 0xDE00}},
        {"\xEF\x9C\x80", 1, {0xF700}},
    };
    for (const SCase& c : cases)
    {
        const CObjectRef string = AllocString(c.text);
        ASSERT_TRUE(string) << c.text;
        EXPECT_STREQ(Send<const char*>(string.Get(), kUTF8String), c.text);
        EXPECT_EQ(Send<unsigned>(string.Get(), kLength), c.length) << c.text;
        for (unsigned i = 0; i < c.units.size(); ++i)
            EXPECT_EQ(Send<unsigned short>(string.Get(), kCharacterAtIndex, i), c.units[i]) << c.text << " unit " << i;
    }
}

TEST(Strings, MisuseAndMalformedTextAnswerNilOrZero)
{
    const CMisuseRecorder misuse;
    // Overlong, surrogate, truncated, past U+10FFFF, stray continuation.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "abc\xE2\x82", "\xF4\x90\x80\x80", "\x80"})
    {
        EXPECT_FALSE(AllocString(bad)) << "malformed text makes no string, and the receiver is released";
        EXPECT_EQ(MakeString(bad), nullptr);
    }
    EXPECT_TRUE(misuse.Messages().empty()) << "text from outside is data, not a programming error";

    EXPECT_FALSE(AllocString(nullptr));
    EXPECT_EQ(misuse.Messages().size(), 1u) << "NULL is";

    const CObjectRef hi = CObjectRef::Adopt(MakeString("hi"));
    // "hi" has the indexes 0 and 1, so 2 is the first one past the end: it answers 0 and adds the
    // second report.
    EXPECT_EQ(Send<unsigned short>(hi.Get(), kCharacterAtIndex, 2u), 0);
    EXPECT_EQ(misuse.Messages().size(), 2u);
}

TEST(Strings, EqualityIsByTextAndNilIsNeverEqual)
{
    const CObjectRef a = CObjectRef::Adopt(MakeString("x"));
    const CObjectRef b = CObjectRef::Adopt(MakeString("x"));
    const CObjectRef c = CObjectRef::Adopt(MakeString("c"));
    EXPECT_EQ(Send<signed char>(a.Get(), kIsEqualToString, b.Get()), 1);
    EXPECT_EQ(Send<signed char>(a.Get(), kIsEqualToString, c.Get()), 0);
    EXPECT_EQ(Send<signed char>(a.Get(), kIsEqualToString, nullptr), 0);
    const CObjectRef number = CObjectRef::Adopt(MakeNumber(1));
    // An object that is not a string compares unequal instead of being read as text, so the number
    // 1 does not equal "1" below either.
    EXPECT_EQ(Send<signed char>(a.Get(), kIsEqualToString, number.Get()), 0);
    EXPECT_TRUE(StringEquals(a.Get(), "x"));
    EXPECT_FALSE(StringEquals(number.Get(), "1"));
}

TEST(Strings, ConstantStringsAreSharedAndNeverFreed)
{
    Object* name = ConstantString("NSWindowWillCloseNotification");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(ConstantString("NSWindowWillCloseNotification"), name);
    // Five releases and an autorelease with no matching retain would free an ordinary object; here
    // the count still reads 1 and the text is intact.
    for (int i = 0; i < 5; ++i)
        Release(name);
    {
        const CAutoreleaseScope scope;
        Autorelease(name);
    }
    EXPECT_EQ(RetainCount(name), 1);
    EXPECT_TRUE(StringEquals(name, "NSWindowWillCloseNotification"));
    // The byte FF does not occur in UTF-8, so no constant is made from it.
    EXPECT_EQ(ConstantString("\xFF"), nullptr);
}

TEST(Numbers, HoldTheirValueAndTheConvenienceOneIsAutoreleased)
{
    {
        const CAutoreleaseScope scope;
        Object* number = NumberWithInt(-42);
        EXPECT_EQ(Send<int>(number, Selector::Register("intValue")), -42);
        // The one reference belongs to the autorelease scope, so the test must not release the
        // number. Leaving the scope drops it and brings the pending count back to 0.
        EXPECT_EQ(RetainCount(number), 1);
        EXPECT_EQ(PendingAutoreleaseCount(), 1u);
    }
    EXPECT_EQ(PendingAutoreleaseCount(), 0u);
    const CObjectRef made =
        CObjectRef::Adopt(Send<Object*>(CreateInstance(NumberClass()), Selector::Register("initWithInt:"), 7));
    EXPECT_EQ(NumberIntValue(made.Get()), 7);
    EXPECT_EQ(NumberIntValue(nullptr), 0);
}

TEST(Arrays, RetainWhatTheyHoldAndRefuseMisuse)
{
    const CMisuseRecorder misuse;
    // The counter is global, so it is reset before the exact counts below.
    g_arrayItemDeallocs = 0;
    Object* array = Send<Object*>(CreateInstance(MutableArrayClass()), Selector::Register("initWithCapacity:"), 3u);
    Object* items[] = {MakeArrayItem(), MakeArrayItem(), MakeArrayItem()};
    for (Object* item : items)
    {
        Send<void>(array, Selector::Register("addObject:"), item);
        // The array has taken its own reference by now, so this leaves it as the item's only
        // owner.
        Release(item);
    }
    Send<void>(array, Selector::Register("addObject:"), nullptr);
    EXPECT_EQ(misuse.Messages().size(), 1u) << "nil is not added";
    EXPECT_EQ(g_arrayItemDeallocs, 0) << "the array holds them";

    EXPECT_EQ(Send<unsigned>(array, Selector::Register("count")), 3u);
    EXPECT_EQ(Send<Object*>(array, Selector::Register("objectAtIndex:"), 2u), items[2]);
    // Three items give the indexes 0 to 2; 3 answers nil and adds the second report, after the one
    // for adding nil.
    EXPECT_EQ(Send<Object*>(array, Selector::Register("objectAtIndex:"), 3u), nullptr);
    EXPECT_EQ(misuse.Messages().size(), 2u);

    // The array held the last reference, so removal frees the item at once. The other two go with
    // the array, which makes 3 in all.
    EXPECT_TRUE(ArrayRemove(array, items[0]));
    EXPECT_EQ(g_arrayItemDeallocs, 1);
    EXPECT_FALSE(ArrayRemove(array, items[0]));
    Release(array);
    EXPECT_EQ(g_arrayItemDeallocs, 3);
}
