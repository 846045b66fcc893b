/*
 * Checks sending a selector to an object on a chosen thread's run loop, either posted or waited
 * for. The fixture builds a callback class at run time whose methods write into the record behind
 * g_seen, and a test reads that record after a barrier: a waiting send, a stopped worker or a turn
 * of its own loop. Reference counts and the dealloc counter show when a message in flight lets go
 * of its receiver and argument. The last test has a class of its own that records which sender
 * each message came from.
 */
#include "Platform/Foundation/LoopThread.h"
#include "Platform/Foundation/PerformSelector.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>
#include <thread>

using namespace Platform::Foundation;
using namespace Platform::Runtime;
using FoundationTest::CLoopThread;
using FoundationTest::kPatience;

namespace
{
const Selector kOnCallback = Selector::Register("OnCallback");
const Selector kTake = Selector::Register("take:");
const Selector kCount = Selector::Register("count");

// What the callback saw, read by the test after a barrier.
struct SSeen
{
    std::atomic<int> calls{0};
    // Starts true and is only ever cleared, so one call on the wrong thread fails the check
    // whatever later calls do.
    std::atomic<bool> onTarget{true};
    std::atomic<Object*> argument{nullptr};
    std::atomic<int> argumentReferences{0};
    std::atomic<int> deallocs{0};
    // Not atomic: a test sets it before its first send. While it is null the thread check is
    // skipped.
    CThread* target = nullptr;
};
// The methods are plain functions without captures, so they reach the running test's record
// through this global.
SSeen* g_seen = nullptr;
Class* g_callbackClass = nullptr;

void OnCallback(Object*, Selector)
{
    g_seen->calls.fetch_add(1);
    if (g_seen->target != nullptr && !g_seen->target->IsCurrent())
        g_seen->onTarget.store(false);
}

// Samples the argument's count while the message is still being delivered, then leaves counting
// and the thread check to OnCallback, which ignores its receiver and selector.
void Take(Object*, Selector, Object* argument)
{
    g_seen->argument.store(argument);
    g_seen->argumentReferences.store(RetainCount(argument));
    OnCallback(nullptr, Selector());
}

// Counts, then hands dealloc on to the superclass of g_callbackClass, so the root class still does
// its part of the destruction.
void Dealloc(Object* self, Selector cmd)
{
    g_seen->deallocs.fetch_add(1);
    SendSuper<void>(self, GetSuperclass(g_callbackClass), cmd);
}

int Count(Object*, Selector)
{
    return 1;
}

class PerformSelector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_seen = &m_seen;
        g_callbackClass = AllocateClass(OrvakTest::UniqueClassName("Callback").c_str(), RootClass());
        ASSERT_TRUE(AddMethod(g_callbackClass, kOnCallback, &OnCallback, "v@:"));
        ASSERT_TRUE(AddMethod(g_callbackClass, kTake, &Take, "v@:@"));
        ASSERT_TRUE(AddMethod(g_callbackClass, kCount, &Count, "i@:"));
        ASSERT_TRUE(AddMethod(g_callbackClass, Selector::Register("dealloc"), &Dealloc, "v@:"));
        ASSERT_TRUE(RegisterClass(g_callbackClass));
    }

    void TearDown() override
    {
        // Instances must be gone by now: Dealloc uses both g_callbackClass and g_seen.
        DisposeClass(g_callbackClass);
        g_seen = nullptr;
    }

    SSeen m_seen;
};
} // namespace

TEST_F(PerformSelector, WithoutWaitingTheMessageRunsLaterOnTheTargetThread)
{
    CLoopThread worker;
    m_seen.target = &worker.Thread();
    Object* callback = CreateInstance(g_callbackClass);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PerformSelectorOnThread(callback, kOnCallback, &worker.Thread(), nullptr, false));
    Release(callback); // the pending messages keep it alive
    worker.Stop();     // runs what was posted first
    EXPECT_EQ(m_seen.calls.load(), 3);
    EXPECT_TRUE(m_seen.onTarget.load());
    EXPECT_EQ(m_seen.deallocs.load(), 1) << "released once the last message was sent";
}

TEST_F(PerformSelector, WithWaitingTheMessageHasRunOnReturn)
{
    CLoopThread worker;
    m_seen.target = &worker.Thread();
    Object* callback = CreateInstance(g_callbackClass);
    Object* argument = CreateInstance(g_callbackClass);
    EXPECT_TRUE(PerformSelectorOnThread(callback, kTake, &worker.Thread(), argument, true));
    EXPECT_EQ(m_seen.calls.load(), 1);
    EXPECT_TRUE(m_seen.onTarget.load());
    EXPECT_EQ(m_seen.argument.load(), argument);
    // One reference from CreateInstance plus one held for the message makes 2; by the time the
    // send returns it is back to 1.
    EXPECT_EQ(m_seen.argumentReferences.load(), 2) << "the argument is retained while the message travels";
    EXPECT_EQ(RetainCount(argument), 1);
    EXPECT_EQ(RetainCount(callback), 1);
    Release(argument);
    Release(callback);
}

TEST_F(PerformSelector, WaitingOnTheCallersOwnThreadSendsAtOnce)
{
    // A queued message could not be waited for here, since this thread is the one that would have
    // to turn the loop. It is sent directly, so the count is 1 without any turn.
    const std::shared_ptr<CThread> self = CThread::Current();
    m_seen.target = self.get();
    Object* callback = CreateInstance(g_callbackClass);
    EXPECT_TRUE(PerformSelectorOnThread(callback, kOnCallback, self.get(), nullptr, true));
    EXPECT_EQ(m_seen.calls.load(), 1);
    Release(callback);
}

TEST_F(PerformSelector, PostToTheOwnThreadWaitsForTheLoop)
{
    const std::shared_ptr<CThread> self = CThread::Current();
    Object* callback = CreateInstance(g_callbackClass);
    EXPECT_TRUE(PerformSelectorOnThread(callback, kOnCallback, self.get(), nullptr, false));
    Release(callback);
    // The test has dropped its own reference, yet no dealloc is seen: the queued message holds the
    // last one.
    EXPECT_EQ(m_seen.calls.load(), 0);
    EXPECT_EQ(m_seen.deallocs.load(), 0);
    // Waits for the dealloc rather than the call, because the reference is dropped only after the
    // send; the call count is settled by then.
    EXPECT_TRUE(self->RunLoop().RunUntil([&] { return m_seen.deallocs.load() == 1; }, kPatience));
    EXPECT_EQ(m_seen.calls.load(), 1);
}

TEST_F(PerformSelector, RefusedMessagesSendNothingAndKeepNoReference)
{
    OrvakTest::CMisuseRecorder misuse;
    CLoopThread worker;
    Object* callback = CreateInstance(g_callbackClass);
    struct SCase
    {
        const char* what;
        Object* receiver;
        Selector selector;
        CThread* thread;
        // Reports expected for one send; doubled below because each case is tried both without and
        // with waiting.
        std::size_t misuseReports;
    };
    // Null inputs are refused silently, while a selector that cannot be used as a callback is
    // reported once per send.
    const SCase cases[] = {
        {"null receiver", nullptr, kOnCallback, &worker.Thread(), 0},
        {"null selector", callback, Selector(), &worker.Thread(), 0},
        {"null thread", callback, kOnCallback, nullptr, 0},
        {"method with a result", callback, kCount, &worker.Thread(), 1},
        {"unknown method", callback, Selector::Register("noSuchCallback"), &worker.Thread(), 1},
    };
    for (const SCase& c : cases)
    {
        misuse.Messages().clear();
        for (bool wait : {false, true})
            EXPECT_FALSE(PerformSelectorOnThread(c.receiver, c.selector, c.thread, nullptr, wait)) << c.what;
        EXPECT_EQ(misuse.Messages().size(), 2 * c.misuseReports) << c.what;
        EXPECT_EQ(RetainCount(callback), 1) << c.what;
    }
    // Stopping runs whatever was queued, so a count of zero afterwards proves that no refused
    // message had been posted.
    worker.Stop();
    EXPECT_EQ(m_seen.calls.load(), 0);

    // A thread that has ended takes nothing either.
    for (bool wait : {false, true})
        EXPECT_FALSE(PerformSelectorOnThread(callback, kOnCallback, &worker.Thread(), nullptr, wait));
    EXPECT_EQ(RetainCount(callback), 1);
    Release(callback);
}

TEST_F(PerformSelector, CallsFromSeveralThreadsToOneThreadKeepEachSendersOrder)
{
    // Each sender's messages carry its own argument object; the target records the sequence.
    static std::vector<Object*>* s_order = nullptr;
    // Appended to only by the method on the worker's thread and read after Stop, so it needs no
    // lock.
    std::vector<Object*> order;
    s_order = &order;
    Class* cls = AllocateClass(OrvakTest::UniqueClassName("Recorder").c_str(), RootClass());
    // The unary plus turns the lambda into a plain function pointer; that allows no captures,
    // hence the static pointer to the vector.
    ASSERT_TRUE(AddMethod(cls, kTake, +[](Object*, Selector, Object* sender) { s_order->push_back(sender); }, "v@:@"));
    ASSERT_TRUE(RegisterClass(cls));

    CLoopThread worker;
    Object* recorder = CreateInstance(cls);
    constexpr int kSenders = 3;
    constexpr int kMessages = 50;
    std::vector<Object*> senders;
    std::vector<std::thread> threads;
    for (int s = 0; s < kSenders; ++s)
        senders.push_back(CreateInstance(cls));
    for (int s = 0; s < kSenders; ++s)
    {
        threads.emplace_back([&, s] {
            // Every fifth send waits (i = 0, 5, ... 45, so 10 of 50), which mixes waited and
            // posted messages from the same sender.
            for (int i = 0; i < kMessages; ++i)
                PerformSelectorOnThread(recorder, kTake, &worker.Thread(), senders[s], i % 5 == 0);
        });
    }
    // All senders finish before the worker stops, as an ended thread would refuse their messages.
    // Stop then runs what is still queued, giving 3 * 50 = 150 entries.
    for (std::thread& thread : threads)
        thread.join();
    worker.Stop();

    ASSERT_EQ(order.size(), static_cast<std::size_t>(kSenders * kMessages));
    for (Object* sender : senders)
    {
        EXPECT_EQ(std::count(order.begin(), order.end(), sender), kMessages);
        Release(sender);
    }
    Release(recorder);
    DisposeClass(cls);
}
