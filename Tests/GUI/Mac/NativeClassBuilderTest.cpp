/*
 * Exercises the functions that name, allocate, fill, register and look up native classes at run
 * time, and those that cast objects and swap their class. A class takes a fixed path: allocate it
 * under a free name, add methods, register it, and only then look it up or create instances. Class
 * names belong to the run time as a whole, not to one test, so the tests take their names from
 * OrvakTest helpers and dispose of the classes they make. Instances are released before their
 * class goes, and subclasses go before their superclasses.
 */
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Module.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace Orvak::GUI;
namespace Runtime = Platform::Runtime;

namespace
{
using Name = std::unique_ptr<char[]>;

const NativeSelector kMouseDown = NativeSelector::Register("mouseDown:");
const NativeSelector kIsOpaque = NativeSelector::Register("isOpaque");

void Ignore(NativeObject*, NativeSelector, NativeObject*) {}

// The signed char return type matters: it is what makes the adder record "c" as the return
// encoding, where a C++ bool is recorded as "B".
signed char Yes(NativeObject*, NativeSelector)
{
    return 1;
}

// Look up or build a view class for a stem over a native superclass, as the view layer does; counts
// the classes it had to build.
struct SViewClassBuilder
{
    // The superclass's name is part of the class name, so one stem gives a separate class for each
    // superclass. Stem "CWidget" over a class named "NSButton" gives the module prefix followed by
    // "CWidget_NSButton". The caller gets a borrowed pointer and must dispose of the class itself.
    NativeClass* Get(const std::string& stem, NativeClass* superclass)
    {
        const std::string suffixed = stem + "_" + GetNativeClassName(superclass);
        const Name name(MakeUniqueClassName(suffixed.c_str()));
        // Lookup has to come first, because allocating a name that is already taken returns null
        // and there would be nothing to add methods to.
        if (NativeClass* existing = GetNativeClass(name.get()))
            return existing;
        // The superclass travels as a name, not as a pointer, so it must be registered already; an
        // unknown name makes the allocation fail.
        NativeClass* cls = AllocateNativeClass(name.get(), GetNativeClassName(superclass));
        EXPECT_TRUE(AddNativeMethod(cls, kMouseDown, &Ignore));
        EXPECT_TRUE(RegisterNativeClass(cls));
        ++built;
        return cls;
    }

    // Goes up only when the lookup misses, so it tells a reused class from one built again.
    int built = 0;
};
} // namespace

TEST(NativeClassBuilder, UniqueNamesCarryTheModulePrefixInFreshArrays)
{
    // The expected prefix is made here from the module's load address and an underscore,
    // independently of the function under test.
    char expectedPrefix[64];
    std::snprintf(expectedPrefix, sizeof expectedPrefix, "%p_", Platform::Foundation::OwnModuleLoadAddress());

    const Name first(MakeUniqueClassName("CWidget"));
    const Name second(MakeUniqueClassName("CWidget"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get()) << "each caller frees its own text";
    EXPECT_STREQ(first.get(), second.get());
    EXPECT_EQ(std::string(first.get()), std::string(expectedPrefix) + "CWidget");

    // An empty stem is valid and yields the bare prefix, while a null stem yields null, so callers
    // can tell the two apart.
    const Name empty(MakeUniqueClassName(""));
    EXPECT_STREQ(empty.get(), expectedPrefix);
    EXPECT_EQ(MakeUniqueClassName(nullptr), nullptr);
}

TEST(NativeClassBuilder, OneViewClassPerStemAndSuperclassEachBuiltOnce)
{
    NativeClass* view = OrvakTest::BuildClass("NSView");
    NativeClass* button = OrvakTest::BuildClass("NSButton", view);
    const std::string stem = OrvakTest::UniqueClassName("CWidget");

    SViewClassBuilder builder;
    // The first two calls miss and build; the next two must find those same classes, which leaves
    // the count at 2 after four calls.
    NativeClass* overView = builder.Get(stem, view);
    NativeClass* overButton = builder.Get(stem, button);
    EXPECT_EQ(builder.Get(stem, view), overView);
    EXPECT_EQ(builder.Get(stem, button), overButton);

    EXPECT_EQ(builder.built, 2);
    ASSERT_NE(overView, overButton);
    EXPECT_EQ(Runtime::GetSuperclass(overView), view);
    EXPECT_EQ(Runtime::GetSuperclass(overButton), button);
    const Name expected(MakeUniqueClassName((stem + "_" + GetNativeClassName(button)).c_str()));
    EXPECT_STREQ(GetNativeClassName(overButton), expected.get());

    // Subclasses come first in this list, so no class loses its superclass while it still exists.
    for (NativeClass* cls : {overButton, overView, button, view})
        Runtime::DisposeClass(cls);
}

TEST(NativeClassBuilder, AnExistingNameIsNeverBuiltAgain)
{
    const std::string name = OrvakTest::UniqueClassName("Target");
    // Allocation only reserves the name. Until registration the lookup below finds nothing, yet a
    // second allocation under the same name already fails.
    NativeClass* first = AllocateNativeClass(name.c_str(), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Runtime::GetSuperclass(first), Runtime::RootClass()) << "no superclass name means the root class";
    EXPECT_EQ(GetNativeClass(name.c_str()), nullptr) << "not findable before registration";
    EXPECT_EQ(AllocateNativeClass(name.c_str(), nullptr), nullptr) << "a class being built holds its name";
    ASSERT_TRUE(RegisterNativeClass(first));
    EXPECT_FALSE(RegisterNativeClass(first)) << "registered once";

    // A second builder finds the class and must leave it as it is: it cannot get a pair to add to.
    EXPECT_EQ(GetNativeClass(name.c_str()), first);
    EXPECT_EQ(AllocateNativeClass(name.c_str(), nullptr), nullptr);
    // No method was added between allocation and registration, so the class must still not answer
    // isOpaque after the refused attempt to allocate it again.
    EXPECT_FALSE(Runtime::ClassRespondsToSelector(first, kIsOpaque));

    EXPECT_EQ(AllocateNativeClass(nullptr, nullptr), nullptr);
    // An unknown superclass name is a failure and does not fall back to the root class; only a
    // null name selects the root.
    EXPECT_EQ(AllocateNativeClass(OrvakTest::UniqueClassName("Orphan").c_str(), "NoSuchSuperclass"), nullptr);
    EXPECT_EQ(GetNativeClass(nullptr), nullptr);
    EXPECT_FALSE(RegisterNativeClass(nullptr));
    Runtime::DisposeClass(first);
}

// Adds one method for each supported function shape and compares the type string the run time
// holds. The string gives the return type first, then "@" for the receiver and ":" for the
// selector, then the arguments: "v@:@" is a void method taking one object.
TEST(NativeClassBuilder, EachAdderRegistersItsShapesEncoding)
{
    NativeClass* cls = AllocateNativeClass(OrvakTest::UniqueClassName("Shapes").c_str(), nullptr);
    ASSERT_NE(cls, nullptr);
    struct SCase
    {
        const char* selector;
        // Wraps the whole call, because the function pointers differ in type from case to case and
        // could not share one plain field.
        std::function<bool(NativeSelector)> add;
        const char* types;
    };
    // The unary plus turns a lambda without captures into a plain function pointer, the form in
    // which the adder sees its shape. The outer lambdas capture cls by reference, so they are
    // usable only while this test runs.
    const SCase cases[] = {
        {"viewDidMoveToWindow", [&](NativeSelector s) { return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector) {}); }, "v@:"},
        {"mouseDown:", [&](NativeSelector s) { return AddNativeMethod(cls, s, &Ignore); }, "v@:@"},
        {"tabView:didSelectTabViewItem:",
         [&](NativeSelector s) {
             return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, NativeObject*, NativeObject*) {});
         },
         "v@:@@"},
        {"setShouldNotMove:",
         [&](NativeSelector s) { return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, signed char) {}); },
         "v@:c"},
        {"setEnabled:", [&](NativeSelector s) { return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, bool) {}); },
         "v@:B"},
        {"isOpaque", [&](NativeSelector s) { return AddNativeMethod(cls, s, &Yes); }, "c@:"},
        {"acceptsFirstMouse:",
         [&](NativeSelector s) {
             return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, NativeObject*) -> signed char { return 1; });
         },
         "c@:@"},
        {"hitTest:",
         [&](NativeSelector s) {
             return AddNativeMethod(cls, s, +[](NativeObject* self, NativeSelector, NSPoint) { return self; });
         },
         "@@:{_NSPoint=ff}"},
        {"drawRect:", [&](NativeSelector s) { return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, NSRect) {}); },
         "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}"},
        {"view:stringForToolTip:point:userData:",
         [&](NativeSelector s) {
             return AddNativeMethod(cls, s, +[](NativeObject*, NativeSelector, NativeObject* view, int, NSPoint, void*) {
                 return view;
             });
         },
         "@@:@i{_NSPoint=ff}^v"},
    };
    for (const SCase& c : cases)
    {
        const NativeSelector selector = NativeSelector::Register(c.selector);
        EXPECT_TRUE(c.add(selector)) << c.selector;
        // The repeated add must fail without harm: the type string is read after it, so the check
        // also covers that the first method's encoding is still in place.
        EXPECT_FALSE(c.add(selector)) << c.selector << ": a class takes one method per selector";
        EXPECT_EQ(Runtime::GetMethodTypes(cls, selector), c.types) << c.selector;
    }
    ASSERT_TRUE(RegisterNativeClass(cls));
    NativeObject* object = Runtime::CreateInstance(cls);
    // The return type given to Send has to match the method's own, here the signed char that Yes
    // returns.
    EXPECT_EQ(Runtime::Send<signed char>(object, kIsOpaque), 1);
    Runtime::Release(object);
    Runtime::DisposeClass(cls);
}

namespace
{
// What the record-shaped methods last received.
struct SReceived
{
    NSPoint point{};
    NSRect rect{};
    NativeObject* view = nullptr;
    int tag = 0;
    void* userData = nullptr;
} g_received;
} // namespace

TEST(NativeClassBuilder, RecordShapedMethodsReceiveTheirRecordsIntact)
{
    NativeClass* cls = AllocateNativeClass(OrvakTest::UniqueClassName("Records").c_str(), nullptr);
    ASSERT_NE(cls, nullptr);
    const NativeSelector hitTest = NativeSelector::Register("hitTest:");
    const NativeSelector drawRect = NativeSelector::Register("drawRect:");
    const NativeSelector tooltip = NativeSelector::Register("view:stringForToolTip:point:userData:");
    // Only a lambda without captures converts to a function pointer, so the arguments are stored
    // in g_received at namespace scope instead of in a local.
    ASSERT_TRUE(AddNativeMethod(cls, hitTest, +[](NativeObject* self, NativeSelector, NSPoint point) {
        g_received.point = point;
        return self;
    }));
    ASSERT_TRUE(AddNativeMethod(cls, drawRect, +[](NativeObject*, NativeSelector, NSRect rect) { g_received.rect = rect; }));
    // Mixes object, integer, record and pointer arguments, so one passed in the wrong place or
    // size would upset those around it.
    ASSERT_TRUE(AddNativeMethod(cls, tooltip,
                                +[](NativeObject*, NativeSelector, NativeObject* view, int tag, NSPoint point, void* data) {
                                    g_received.view = view;
                                    g_received.tag = tag;
                                    g_received.point = point;
                                    g_received.userData = data;
                                    return view;
                                }));
    ASSERT_TRUE(RegisterNativeClass(cls));
    NativeObject* object = Runtime::CreateInstance(cls);

    // Values such as 1.5, -2.0 and 3.25 are exact in binary floating point, which allows
    // comparison with plain equality.
    EXPECT_EQ(Runtime::Send<NativeObject*>(object, hitTest, NSMakePoint(1.5f, -2.0f)), object);
    EXPECT_EQ(g_received.point.x, 1.5f);
    EXPECT_EQ(g_received.point.y, -2.0f);

    Runtime::Send<void>(object, drawRect, NSMakeRect(1.5f, -2.0f, 3.25f, 4.0f));
    EXPECT_TRUE(NSEqualRects(g_received.rect, NSMakeRect(1.5f, -2.0f, 3.25f, 4.0f)));

    int userData = 0;
    // The point (3, 9) differs from the (1.5, -2) that hitTest: left in the same field, so a stale
    // value cannot pass.
    EXPECT_EQ(Runtime::Send<NativeObject*>(object, tooltip, object, 7, NSMakePoint(3.0f, 9.0f), static_cast<void*>(&userData)),
              object);
    EXPECT_EQ(g_received.view, object);
    EXPECT_EQ(g_received.tag, 7);
    EXPECT_EQ(g_received.point.x, 3.0f);
    EXPECT_EQ(g_received.point.y, 9.0f);
    EXPECT_EQ(g_received.userData, &userData);

    Runtime::Release(object);
    Runtime::DisposeClass(cls);
}

TEST(NativeClassBuilder, DynamicCastAndClassSwap)
{
    NativeClass* base = OrvakTest::BuildClass("Base");
    NativeClass* derived = OrvakTest::BuildClass("Derived", base);
    NativeClass* unrelated = OrvakTest::BuildClass("Unrelated");
    NativeObject* object = Runtime::CreateInstance(derived);

    EXPECT_EQ(NativeDynamicCast(object, base), object);
    EXPECT_EQ(NativeDynamicCast(object, derived), object);
    // A failed cast gives null, as does a null object or a null class; a successful one returns
    // the same pointer.
    EXPECT_EQ(NativeDynamicCast(object, unrelated), nullptr);
    EXPECT_EQ(NativeDynamicCast(nullptr, base), nullptr);
    EXPECT_EQ(NativeDynamicCast(object, nullptr), nullptr);

    EXPECT_EQ(SetNativeClass(nullptr, base), nullptr);
    // The swap returns the class the object had before. With Base in place the cast to Derived
    // fails, which shows that the cast reads the object's current class.
    EXPECT_EQ(SetNativeClass(object, base), derived);
    EXPECT_EQ(NativeDynamicCast(object, derived), nullptr);
    // Puts the original class back before the object is released.
    EXPECT_EQ(SetNativeClass(object, derived), base);
    EXPECT_EQ(GetNativeClassName(nullptr), nullptr);

    Runtime::Release(object);
    for (NativeClass* cls : {unrelated, derived, base})
        Runtime::DisposeClass(cls);
}
