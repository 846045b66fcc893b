/*
 * Checks when autoreleased objects are freed and in what order. Each test makes labelled objects
 * whose dealloc appends the label to a shared list, then ends, pops or drains a pool and compares
 * the list. Within a pool the newest object goes first, and inner pools go before outer ones. The
 * list is static and cleared before each test, and a lock guards it because one test frees objects
 * on another thread.
 */
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Runtime;
using OrvakTest::CMisuseRecorder;

namespace
{
const Selector kDeallocSelector = Selector::Register("dealloc");

// Objects with a label that record their dealloc; one may hold a child that its dealloc
// autoreleases instead of releasing.
class AutoreleasePools : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Once per process: the class name stays taken across repeated runs.
        if (s_class != nullptr)
            return;
        s_class = AllocateClass("AutoreleasePools_Labelled", RootClass());
        // Ivars and the dealloc method are added before the class is registered, so they are in
        // place before its first instance is made.
        AddIvar(s_class, "m_label", "*");
        AddIvar(s_class, "m_child", "@");
        AddMethod(s_class, kDeallocSelector, &LabelledDealloc, "v@:");
        RegisterClass(s_class);
    }

    void SetUp() override
    {
        const std::lock_guard<std::mutex> guard(s_lock);
        s_freed.clear();
    }

    // The new object takes over the caller's reference to the child, which its dealloc later hands
    // to a pool. The label is passed as a bare pointer, so it has to outlive the object; the tests
    // use string literals.
    static Object* Make(const char* label, Object* child = nullptr)
    {
        Object* object = CreateInstance(s_class);
        SetIvar(object, "m_label", const_cast<char*>(label));
        SetIvar(object, "m_child", child);
        return object;
    }

    // What was freed, on any thread, oldest first.
    static std::vector<std::string> Freed()
    {
        const std::lock_guard<std::mutex> guard(s_lock);
        return s_freed;
    }

private:
    static void LabelledDealloc(Object* self, Selector cmd)
    {
        {
            // The lock covers only the append. std::mutex is not recursive, so holding it across
            // the calls below would block a dealloc that they set off.
            const std::lock_guard<std::mutex> guard(s_lock);
            s_freed.emplace_back(static_cast<const char*>(GetIvar(self, "m_label")));
        }
        Autorelease(static_cast<Object*>(GetIvar(self, "m_child")));
        // Comes last because the ivars read above belong to the object that this call tears down.
        // For an object without a child, the line before passes null.
        SendSuper<void>(self, RootClass(), cmd);
    }

    static Class* s_class;
    static std::mutex s_lock;
    static std::vector<std::string> s_freed;
};

Class* AutoreleasePools::s_class = nullptr;
std::mutex AutoreleasePools::s_lock;
std::vector<std::string> AutoreleasePools::s_freed;
} // namespace

TEST_F(AutoreleasePools, AnObjectIsFreedExactlyWhenItsScopeEnds)
{
    {
        const CAutoreleaseScope scope;
        Object* object = Make("a");
        EXPECT_EQ(Autorelease(object), object);
        // Sending the message has to do the same as calling the function; the count of 2 below
        // shows that both objects are waiting.
        EXPECT_EQ(Send<Object*>(Make("b"), Selector::Register("autorelease")) != nullptr, true);
        EXPECT_TRUE(Freed().empty());
        EXPECT_EQ(PendingAutoreleaseCount(), 2u);
    }
    EXPECT_EQ(Freed(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(PendingAutoreleaseCount(), 0u);
}

TEST_F(AutoreleasePools, PoppingAnOuterPoolDrainsTheInnerOnesFirst)
{
    const AutoreleasePoolToken outer = AutoreleasePoolPush();
    Autorelease(Make("outer 1"));
    Autorelease(Make("outer 2"));
    const AutoreleasePoolToken inner = AutoreleasePoolPush();
    EXPECT_NE(inner, outer);
    Autorelease(Make("inner"));
    // Only the outer token is popped, though the inner pool is still open, so one call has to
    // empty both.
    AutoreleasePoolPop(outer);
    EXPECT_EQ(Freed(), (std::vector<std::string>{"inner", "outer 2", "outer 1"}));

    // The inner token went with its pool.
    const CMisuseRecorder misuse;
    AutoreleasePoolPop(inner);
    EXPECT_EQ(misuse.Messages().size(), 1u);
}

TEST_F(AutoreleasePools, WhatADeallocAutoreleasesGoesInTheSamePop)
{
    {
        const CAutoreleaseScope scope;
        // Each dealloc adds the next object while the pool is being drained. The drain therefore
        // has to go on until nothing is left, rather than stop at the count it began with.
        Autorelease(Make("parent", Make("child", Make("grandchild"))));
    }
    EXPECT_EQ(Freed(), (std::vector<std::string>{"parent", "child", "grandchild"}));
    EXPECT_EQ(PendingAutoreleaseCount(), 0u);
}

TEST_F(AutoreleasePools, AnUnknownTokenIsMisuseAndPopsNothing)
{
    const CMisuseRecorder misuse;
    const AutoreleasePoolToken token = AutoreleasePoolPush();
    Autorelease(Make("kept"));
    AutoreleasePoolPop(0);
    // Neither zero nor an offset token names an open pool. Each is reported once and the real pool
    // stays intact, which the valid pop below confirms.
    AutoreleasePoolPop(token + 1000);
    EXPECT_EQ(misuse.Messages().size(), 2u);
    EXPECT_TRUE(Freed().empty());
    AutoreleasePoolPop(token);
    EXPECT_EQ(Freed(), std::vector<std::string>{"kept"});
}

TEST_F(AutoreleasePools, WithoutAPoolTheLoosePoolHoldsTheObjectUntilDrained)
{
    Autorelease(Make("loose"));
    EXPECT_TRUE(Freed().empty());
    // A pool opened later does not take it.
    {
        // The scope opens and ends empty; its end may free only what was added inside it.
        const CAutoreleaseScope scope;
    }
    EXPECT_TRUE(Freed().empty());
    DrainLoosePool();
    EXPECT_EQ(Freed(), std::vector<std::string>{"loose"});
}

TEST_F(AutoreleasePools, AThreadDrainsItsPoolsWhenItExits)
{
    std::thread worker([] {
        Autorelease(Make("loose"));
        (void)AutoreleasePoolPush();
        Autorelease(Make("left open", Make("child")));
    });
    // Once join returns the thread has ended, so its exit drain is visible. The pool left open
    // goes first, including the child added during its drain, and the loose object last.
    worker.join();
    EXPECT_EQ(Freed(), (std::vector<std::string>{"left open", "child", "loose"}));
}
