/*
 * Follows a runtime class through its life: allocated by name under a registered superclass, given
 * methods and instance variables, registered, used through instances and sends, then disposed. The
 * order matters at each stage, since a class cannot be found or instantiated before registration,
 * takes no new variables after it and refuses further use once disposed. The two small methods
 * return different numbers, so a send shows which implementation the lookup reached. Each test
 * cleans up the classes it makes, because the class table outlives a single test.
 */
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform::Runtime;
using OrvakTest::BuildClass;
using OrvakTest::UniqueClassName;

namespace
{
int Answer(Object*, Selector)
{
    return 42;
}

int OtherAnswer(Object*, Selector)
{
    return 7;
}

const Selector kAnswer = Selector::Register("answer");
} // namespace

TEST(ClassTable, RootClassIsNSObject)
{
    ASSERT_NE(RootClass(), nullptr);
    EXPECT_STREQ(GetClassName(RootClass()), "NSObject");
    EXPECT_EQ(LookupClass("NSObject"), RootClass());
    EXPECT_EQ(GetSuperclass(RootClass()), nullptr);
    // The root can be neither disposed nor allocated again under its own name, as every other
    // class here hangs from it.
    EXPECT_FALSE(DisposeClass(RootClass()));
    EXPECT_EQ(AllocateClass("NSObject", RootClass()), nullptr);
}

TEST(ClassTable, ClassIsFoundByNameOnlyOnceRegistered)
{
    const std::string name = UniqueClassName("Built");
    Class* cls = AllocateClass(name.c_str(), RootClass());
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(LookupClass(name.c_str()), nullptr);
    EXPECT_EQ(CreateInstance(cls), nullptr);

    EXPECT_TRUE(RegisterClass(cls));
    EXPECT_FALSE(RegisterClass(cls));
    EXPECT_EQ(LookupClass(name.c_str()), cls);
    EXPECT_STREQ(GetClassName(cls), name.c_str());
    EXPECT_EQ(GetSuperclass(cls), RootClass());
    EXPECT_TRUE(DisposeClass(cls));
}

TEST(ClassTable, AllocationIsRefusedForBadNamesAndSuperclasses)
{
    // This has to be the same string that BuildClass derives from "Taken", or the row for a
    // registered name would allocate a class instead of being refused.
    const std::string taken = UniqueClassName("Taken");
    Class* registered = BuildClass("Taken");
    const std::string building = UniqueClassName("Building");
    Class* beingBuilt = AllocateClass(building.c_str(), RootClass());
    ASSERT_NE(beingBuilt, nullptr);

    struct SCase
    {
        const char* what;
        const char* name;
        Class* superclass;
    };
    // A valid and unused name, so the two rows that pass it can fail only because of their
    // superclass.
    const std::string fresh = UniqueClassName("Fresh");
    const SCase cases[] = {
        {"null name", nullptr, RootClass()},
        {"empty name", "", RootClass()},
        {"null superclass", fresh.c_str(), nullptr},
        {"superclass not registered", fresh.c_str(), beingBuilt},
        {"name of a registered class", taken.c_str(), RootClass()},
        {"name of a class being built", building.c_str(), RootClass()},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AllocateClass(c.name, c.superclass), nullptr) << c.what;

    EXPECT_TRUE(DisposeClass(registered));
    // Disposal also accepts a class that was allocated but never registered.
    EXPECT_TRUE(DisposeClass(beingBuilt));
}

TEST(ClassTable, MethodsOverrideButNeverReplace)
{
    Class* base = AllocateClass(UniqueClassName("Base").c_str(), RootClass());
    EXPECT_TRUE(AddMethod(base, kAnswer, &Answer, "i@:"));
    // The second add for a selector is refused and the first method stays, which the send
    // answering 42 further down confirms.
    EXPECT_FALSE(AddMethod(base, kAnswer, &OtherAnswer, "i@:"));
    // Each of these three calls has one bad argument: an empty selector, a null implementation, a
    // null class. AddMethodImp takes the untyped Imp, hence the casts.
    EXPECT_FALSE(AddMethodImp(base, Selector(), reinterpret_cast<Imp>(&Answer), "i@:"));
    EXPECT_FALSE(AddMethodImp(base, kAnswer, nullptr, "i@:"));
    EXPECT_FALSE(AddMethodImp(nullptr, kAnswer, reinterpret_cast<Imp>(&Answer), "i@:"));
    ASSERT_TRUE(RegisterClass(base));

    // The base had to be registered first, as a class still being built is refused as a
    // superclass.
    Class* derived = AllocateClass(UniqueClassName("Derived").c_str(), base);
    EXPECT_TRUE(AddMethod(derived, kAnswer, &OtherAnswer, "i@:"));
    ASSERT_TRUE(RegisterClass(derived));

    Object* a = CreateInstance(base);
    Object* b = CreateInstance(derived);
    EXPECT_EQ(Send<int>(a, kAnswer), 42);
    EXPECT_EQ(Send<int>(b, kAnswer), 7);
    EXPECT_EQ(GetMethodTypes(derived, kAnswer), "i@:");
    // A selector the chain does not know gives an empty encoding.
    EXPECT_EQ(GetMethodTypes(derived, Selector::Register("unknownMessage")), "");
    Release(a);
    Release(b);
    DisposeClass(derived);
    DisposeClass(base);
}

TEST(ClassTable, MethodsMayBeAddedAfterRegistration)
{
    Class* cls = BuildClass("Late");
    Object* object = CreateInstance(cls);
    EXPECT_FALSE(RespondsToSelector(object, kAnswer));
    EXPECT_TRUE(AddMethod(cls, kAnswer, &Answer, "i@:"));
    // The negative answer given before the add must not stick: the same object, created earlier,
    // now finds the method.
    EXPECT_EQ(Send<int>(object, kAnswer), 42);
    Release(object);
    DisposeClass(cls);
}

TEST(ClassTable, InstanceVariablesOnlyWhileBuildingAndNeverTwice)
{
    Class* base = AllocateClass(UniqueClassName("Base").c_str(), RootClass());
    EXPECT_TRUE(AddIvar(base, "m_owner", "^{COwner=}"));
    EXPECT_FALSE(AddIvar(base, "m_owner", "^v"));
    EXPECT_FALSE(AddIvar(base, nullptr, "^v"));
    EXPECT_FALSE(AddIvar(base, "", "^v"));
    ASSERT_TRUE(RegisterClass(base));
    // Registration closes the set of variables, although methods may still be added.
    EXPECT_FALSE(AddIvar(base, "m_late", "^v"));

    Class* derived = AllocateClass(UniqueClassName("Derived").c_str(), base);
    EXPECT_FALSE(AddIvar(derived, "m_owner", "^v")) << "a superclass already has it";
    EXPECT_TRUE(AddIvar(derived, "m_extra", "^v"));
    ASSERT_TRUE(RegisterClass(derived));

    Object* object = CreateInstance(derived);
    // Only the addresses of these locals are stored, and the object is released before they go out
    // of scope.
    int owner = 0;
    int extra = 0;
    EXPECT_EQ(GetIvar(object, "m_owner"), nullptr);
    EXPECT_TRUE(SetIvar(object, "m_owner", &owner));
    EXPECT_TRUE(SetIvar(object, "m_extra", &extra));
    EXPECT_EQ(GetIvar(object, "m_owner"), &owner);
    EXPECT_EQ(GetIvar(object, "m_extra"), &extra);
    // The refused "m_late" left nothing behind, so setting it fails and reading it gives null.
    EXPECT_FALSE(SetIvar(object, "m_late", &owner));
    EXPECT_EQ(GetIvar(object, "m_late"), nullptr);
    EXPECT_EQ(GetIvar(nullptr, "m_owner"), nullptr);
    EXPECT_FALSE(SetIvar(nullptr, "m_owner", &owner));
    Release(object);
    DisposeClass(derived);
    DisposeClass(base);
}

TEST(ClassTable, DisposedClassFreesItsNameAndKeepsItsInstancesWorking)
{
    const std::string name = UniqueClassName("Disposed");
    Class* cls = BuildClass("Disposed");
    ASSERT_TRUE(AddMethod(cls, kAnswer, &Answer, "i@:"));
    Class* subclass = BuildClass("Sub", cls);
    Object* survivor = CreateInstance(subclass);

    EXPECT_TRUE(DisposeClass(cls));
    // The pointer may still be passed in after disposal: each later use is refused by its return
    // value, and the name no longer leads to the class.
    EXPECT_FALSE(DisposeClass(cls));
    EXPECT_FALSE(DisposeClass(nullptr));
    EXPECT_EQ(LookupClass(name.c_str()), nullptr);
    EXPECT_EQ(CreateInstance(cls), nullptr);
    EXPECT_FALSE(AddMethod(cls, Selector::Register("more"), &Answer, "i@:"));
    EXPECT_EQ(AllocateClass(UniqueClassName("Orphan").c_str(), cls), nullptr);

    // Instances of a subclass still find the disposed class's methods.
    EXPECT_EQ(Send<int>(survivor, kAnswer), 42);
    EXPECT_TRUE(IsKindOfClass(survivor, cls));

    Class* again = AllocateClass(name.c_str(), RootClass());
    EXPECT_NE(again, nullptr) << "the name is free again";
    // The new class has the old name but another address, since the disposed one still serves its
    // subclass.
    EXPECT_NE(again, cls);

    // Releasing the survivor comes before its class is disposed, and its dealloc is still looked
    // up through the disposed class to reach the root.
    Release(survivor);
    DisposeClass(again);
    DisposeClass(subclass);
}
