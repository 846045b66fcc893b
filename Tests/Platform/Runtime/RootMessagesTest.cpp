/*
 * Builds small class trees at run time and sends their instances the basic messages by selector,
 * checking each reply against what the runtime's own functions or the tree itself give. The first
 * test asks about class, ancestry, known selectors and equality; the second checks that an
 * immortal object outlasts unbalanced releases. The selectors are registered once, before the
 * tests run, and both tests share them.
 */
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

using namespace Platform::Runtime;
using OrvakTest::BuildClass;

namespace
{
const Selector kInit = Selector::Register("init");
const Selector kClass = Selector::Register("class");
const Selector kSuperclass = Selector::Register("superclass");
const Selector kIsKindOfClass = Selector::Register("isKindOfClass:");
const Selector kRespondsToSelector = Selector::Register("respondsToSelector:");
const Selector kIsEqual = Selector::Register("isEqual:");
const Selector kFly = Selector::Register("fly");

// Empty because it is never sent: the test only asks whether an instance responds to it.
void Fly(Object*, Selector) {}
} // namespace

TEST(RootMessages, AnswerForTheReceiverAlongThreeLevels)
{
    Class* animal = BuildClass("Animal");
    ASSERT_TRUE(AddMethod(animal, kFly, &Fly, "v@:"));
    Class* bird = BuildClass("Bird", animal);
    Class* parrot = BuildClass("Parrot", bird);
    Class* stone = BuildClass("Stone");

    Object* polly = CreateInstance(parrot);
    EXPECT_EQ(Send<Object*>(polly, kInit), polly);
    EXPECT_EQ(Send<Class*>(polly, kClass), GetObjectClass(polly));
    // An instance answers with the parent of its own class, so a Parrot gives Bird.
    EXPECT_EQ(Send<Class*>(polly, kSuperclass), bird);

    struct SKind
    {
        Class* cls;
        signed char expected;
    };
    // The receiver's own class counts as a kind, as does each ancestor up to the root; an
    // unrelated class or null gives 0.
    for (const SKind& kind : {SKind{parrot, 1}, SKind{bird, 1}, SKind{animal, 1}, SKind{RootClass(), 1},
                              SKind{stone, 0}, SKind{nullptr, 0}})
        EXPECT_EQ(Send<signed char>(polly, kIsKindOfClass, kind.cls), kind.expected) << GetClassName(kind.cls);

    EXPECT_EQ(Send<signed char>(polly, kRespondsToSelector, kFly), 1) << "inherited from two levels up";
    EXPECT_EQ(Send<signed char>(polly, kRespondsToSelector, kInit), 1);
    EXPECT_EQ(Send<signed char>(polly, kRespondsToSelector, Selector::Register("swim")), 0);

    Object* other = CreateInstance(parrot);
    EXPECT_EQ(Send<signed char>(polly, kIsEqual, polly), 1);
    EXPECT_EQ(Send<signed char>(polly, kIsEqual, other), 0) << "identity, unless a class says otherwise";

    // Messages to nil answer zero.
    EXPECT_EQ(Send<Class*>(nullptr, kClass), nullptr);
    Release(other);
    Release(polly);
}

TEST(RootMessages, ImmortalObjectsIgnoreRetainAndRelease)
{
    // Kept in a static, as the stand-in keeps its shared objects.
    static Object* const shared = MakeImmortal(CreateInstance(BuildClass("Shared")));
    EXPECT_TRUE(IsImmortal(shared));
    // Three releases against the single reference from creation would end an ordinary object.
    for (int i = 0; i < 3; ++i)
        Release(shared);
    Retain(shared);
    EXPECT_EQ(RetainCount(shared), 1);
    {
        // The inner block closes the scope before the message below is sent.
        const CAutoreleaseScope scope;
        Autorelease(shared);
    }
    // Still alive: a message runs.
    EXPECT_EQ(Send<Object*>(shared, kInit), shared);
    EXPECT_FALSE(IsImmortal(nullptr));
}
