/*
 * Exercises COSXThreadInvoker with the test's own thread as the target in most cases: workers or
 * the test itself hand commands in, and nothing queued is delivered until the test turns the loop
 * through RunLoopUntil or RunOnce. The second argument of Post and InvokeAndWait decides
 * ownership: true gives the command to the invoker, which deletes it whether it ran, was refused
 * or was cancelled, while false leaves it with the caller. Commands report to an STrace that lives
 * outside them, so runs and deletion can still be read once the command is gone. The later tests
 * add cancelling, destruction and racing workers.
 */
#include "GUI/Mac/GUITestSupport.h"

#include "Orvak/GUI/Mac/COSXThreadInvoker.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using OrvakTest::CIdleThread;
using OrvakTest::CTracedCommand;
using OrvakTest::RunLoopUntil;
using OrvakTest::STrace;
using Orvak::GUI::COSXThreadInvoker;
using Platform::Foundation::CThread;

namespace
{
// The test's own thread is the target; workers call in, and the test turns its loop by hand.
class OSXThreadInvoker : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing posted by one test may reach the next one through this thread's loop.
        m_self->RunLoop().RunOnce(0);
    }

    // A loop waiting for work learns that a worker's state changed.
    void WakeTarget() { m_self->RunLoop().Post([] {}); }

    // Taken while the fixture is built, which happens on the thread that also runs the test body,
    // so that thread becomes the target.
    const std::shared_ptr<CThread> m_self = CThread::Current();
    const std::thread::id m_selfId = std::this_thread::get_id();
};
} // namespace

TEST_F(OSXThreadInvoker, PostsFromAWorkerRunLaterOnTheTargetThreadInOrderAndAreDeletedThere)
{
    COSXThreadInvoker invoker(m_self);
    STrace owned[3];
    STrace lent;
    // Lives on the stack, so it may only be passed with the flag false; a delete by the invoker
    // would be undefined behaviour.
    CTracedCommand lentCommand(lent, m_selfId);
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(invoker.Post(new CTracedCommand(owned[i], m_selfId, [&order, i] { order.push_back(i); }), true));
        EXPECT_TRUE(invoker.Post(&lentCommand, false));
    });
    // Joining first means all four posts are already queued, so a count of zero shows that posting
    // alone runs nothing.
    worker.join();
    EXPECT_EQ(owned[0].runs.load(), 0) << "nothing runs before the target turns its loop";

    // Waiting for the last owned command and the lent one is enough, because delivery in posting
    // order puts owned[0] and owned[1] before them.
    ASSERT_TRUE(RunLoopUntil([&] { return owned[2].deleted && lent.runs == 1; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const STrace& trace : owned)
    {
        EXPECT_EQ(trace.runs.load(), 1);
        EXPECT_FALSE(trace.ranElsewhere.load());
        EXPECT_FALSE(trace.deletedElsewhere.load());
    }
    EXPECT_FALSE(lent.deleted.load()) << "a lent command stays the caller's";
    EXPECT_FALSE(lent.ranElsewhere.load());
}

TEST_F(OSXThreadInvoker, InvokeAndWaitFromAWorkerReturnsAfterTheCommandRan)
{
    COSXThreadInvoker invoker(m_self);
    STrace trace;
    std::atomic<bool> returned{false};
    bool answer = false;
    // Starts at -1 so that a worker that never got its answer cannot be mistaken for a return with
    // zero runs.
    int runsOnReturn = -1;
    bool deletedOnReturn = false;
    std::thread worker([&] {
        // Blocks the worker until the target's loop has run the command, so the two lines after it
        // capture the state at the very moment of return.
        answer = invoker.InvokeAndWait(new CTracedCommand(trace, m_selfId), true);
        runsOnReturn = trace.runs;
        deletedOnReturn = trace.deleted;
        // Set after the plain variables, so that a target that sees true also sees their final
        // values.
        returned = true;
        // Must follow the store to returned: the command's own delivery may have been handled
        // before the flag was set, and without another message the loop could go on waiting
        // without testing the condition again.
        WakeTarget();
    });
    // The loop has to turn before the join. Joining first would deadlock, with the worker waiting
    // for the loop and this thread waiting for the worker.
    const bool finished = RunLoopUntil([&] { return returned.load(); });
    // Joined before the assertion, because a failing ASSERT returns from the test and destroying a
    // joinable std::thread terminates the process.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(answer);
    EXPECT_EQ(runsOnReturn, 1);
    EXPECT_TRUE(deletedOnReturn);
    EXPECT_FALSE(trace.ranElsewhere.load());
    EXPECT_FALSE(trace.deletedElsewhere.load());
}

TEST_F(OSXThreadInvoker, OnTheTargetThreadInvokeRunsAtOnceAndARunningCommandMayPostAgain)
{
    COSXThreadInvoker invoker(m_self);
    STrace outer;
    STrace inner;
    // Called on the target itself, so waiting for a loop turn would never end; the command must
    // run inside the call. Its body then posts from within a running command, which must neither
    // block nor run the inner command in place.
    EXPECT_TRUE(invoker.InvokeAndWait(new CTracedCommand(outer, m_selfId, [&] {
                                          EXPECT_TRUE(invoker.Post(new CTracedCommand(inner, m_selfId), true));
                                      }),
                                      true));
    EXPECT_EQ(outer.runs.load(), 1);
    EXPECT_TRUE(outer.deleted.load());
    EXPECT_EQ(inner.runs.load(), 0) << "a post waits for the next turn of the loop";
    ASSERT_TRUE(RunLoopUntil([&] { return inner.deleted.load(); }));
    EXPECT_EQ(inner.runs.load(), 1);
}

TEST_F(OSXThreadInvoker, WithoutAThreadCallsAreRefusedAndOwnedCommandsDeletedAtOnce)
{
    COSXThreadInvoker invoker(nullptr);
    STrace posted;
    STrace invoked;
    STrace lent;
    CTracedCommand lentCommand(lent, m_selfId);
    EXPECT_FALSE(invoker.Post(new CTracedCommand(posted, m_selfId), true));
    EXPECT_FALSE(invoker.InvokeAndWait(new CTracedCommand(invoked, m_selfId), true));
    // Refusing a lent command must leave it untouched, since the same object is posted again below
    // once a thread is set.
    EXPECT_FALSE(invoker.Post(&lentCommand, false));
    EXPECT_TRUE(posted.deleted.load());
    EXPECT_TRUE(invoked.deleted.load());
    EXPECT_FALSE(lent.deleted.load());

    // A thread given later makes it work; taking it away again refuses anew.
    invoker.SetThread(m_self);
    EXPECT_TRUE(invoker.Post(&lentCommand, false));
    ASSERT_TRUE(RunLoopUntil([&] { return lent.runs == 1; }));
    invoker.SetThread(nullptr);
    EXPECT_FALSE(invoker.Post(&lentCommand, false));
    // Gives a wrongly queued call its chance to run before the count. The expected total is 0 + 0
    // + 1, the one run being the lent command's while the thread was set.
    m_self->RunLoop().RunOnce(0);
    EXPECT_EQ(posted.runs + invoked.runs + lent.runs, 1);
}

TEST_F(OSXThreadInvoker, CallsToAThreadThatEndedAreRefusedAndDroppedCallsAreFreed)
{
    CIdleThread target;
    // Held by pointer so that the test can destroy the invoker midway and look at the dropped
    // command afterwards.
    auto invoker = std::make_unique<COSXThreadInvoker>(target.Object());
    STrace dropped;
    EXPECT_TRUE(invoker->Post(new CTracedCommand(dropped), true)) << "queued while the thread lives";
    target.End();
    // The post was accepted, yet its command never runs: true from Post means queued, not
    // executed.
    EXPECT_EQ(dropped.runs.load(), 0);

    STrace refused[2];
    EXPECT_FALSE(invoker->Post(new CTracedCommand(refused[0]), true));
    EXPECT_FALSE(invoker->InvokeAndWait(new CTracedCommand(refused[1]), true));
    EXPECT_TRUE(refused[0].deleted.load());
    EXPECT_TRUE(refused[1].deleted.load());

    // The dropped call stays pending until the invoker lets go of it; the sanitiser's leak check
    // proves its callback object freed too.
    invoker.reset();
    EXPECT_TRUE(dropped.deleted.load());
    EXPECT_EQ(dropped.runs + refused[0].runs + refused[1].runs, 0);
}

TEST_F(OSXThreadInvoker, CancelledOrDestroyedPendingCallsAreDeletedUnrunAndLateDeliveriesRunNothing)
{
    // Both ways of giving up pending calls, cancelling and destroying the invoker, must meet the
    // same expectations; the flag is streamed into the messages to tell which pass failed.
    for (const bool destroy : {false, true})
    {
        auto invoker = std::make_unique<COSXThreadInvoker>(m_self);
        STrace owned[3];
        STrace lent;
        CTracedCommand lentCommand(lent, m_selfId);
        std::thread worker([&] {
            for (STrace& trace : owned)
                EXPECT_TRUE(invoker->Post(new CTracedCommand(trace, m_selfId), true));
            EXPECT_TRUE(invoker->Post(&lentCommand, false));
        });
        worker.join();

        if (destroy)
            invoker.reset();
        else
            invoker->CancelPendingCalls();
        // Checked before the loop turns, so the deletion is the work of the cancel or the
        // destructor itself and not of a later delivery.
        for (const STrace& trace : owned)
        {
            EXPECT_TRUE(trace.deleted.load()) << destroy;
            EXPECT_FALSE(trace.deletedElsewhere.load()) << destroy;
        }
        EXPECT_FALSE(lent.deleted.load()) << destroy;

        // The four messages arrive now and find their callback objects detached.
        EXPECT_TRUE(m_self->RunLoop().RunOnce(0));
        for (const STrace& trace : owned)
            EXPECT_EQ(trace.runs.load(), 0) << destroy;
        EXPECT_EQ(lent.runs.load(), 0) << destroy;

        // Null in the pass that destroyed the invoker. In the other pass lent.runs is still 0
        // here, so reaching 1 proves that the new post ran.
        if (invoker)
        {
            // Cancelling leaves the invoker usable.
            EXPECT_TRUE(invoker->Post(&lentCommand, false));
            ASSERT_TRUE(RunLoopUntil([&] { return lent.runs == 1; }));
        }
    }
}

TEST_F(OSXThreadInvoker, TwoInvokersOnOneThreadKeepTheirPendingCallsApart)
{
    COSXThreadInvoker cancelled(m_self);
    COSXThreadInvoker kept(m_self);
    STrace ofCancelled[2];
    STrace ofKept[2];
    // The posts alternate, giving the queue cancelled 0, kept 0, cancelled 1, kept 1, so a cancel
    // that went by thread or by position would also hit the other invoker's calls.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(cancelled.Post(new CTracedCommand(ofCancelled[i], m_selfId), true));
        EXPECT_TRUE(kept.Post(new CTracedCommand(ofKept[i], m_selfId), true));
    }
    cancelled.CancelPendingCalls();
    // The awaited command was posted last, so by then the messages of the cancelled calls have had
    // their turn too.
    ASSERT_TRUE(RunLoopUntil([&] { return ofKept[1].deleted.load(); }));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(ofKept[i].runs.load(), 1);
        EXPECT_EQ(ofCancelled[i].runs.load(), 0);
        EXPECT_TRUE(ofCancelled[i].deleted.load());
    }
}

TEST_F(OSXThreadInvoker, WorkersCallingAtOnceEachRunOnceInTheirOwnOrder)
{
    // The first calls of the process race to build the callback class.
    COSXThreadInvoker invoker(m_self);
    static constexpr int kWorkers = 4;
    static constexpr int kCalls = 40;
    STrace traces[kWorkers][kCalls];
    // Needs no lock, because only the commands touch it and they all run on the target thread.
    // With -1 as the start, call 0 passes the same i - 1 test as the later ones.
    std::vector<int> lastSeen(kWorkers, -1);
    std::atomic<bool> inOrder{true};
    std::atomic<int> ready{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
    {
        workers.emplace_back([&, w] {
            ++ready;
            // Holds the workers back until all four have started, so that their first calls really
            // overlap.
            while (ready.load() < kWorkers)
                std::this_thread::yield();
            for (int i = 0; i < kCalls; ++i)
            {
                // Captures w and i by value, since the command may run after the worker's loop has
                // moved on.
                auto* command = new CTracedCommand(traces[w][i], m_selfId, [&, w, i] {
                    if (lastSeen[w] != i - 1)
                        inOrder = false;
                    lastSeen[w] = i;
                });
                // Every fifth call waits for its run, so that both roads share the thread.
                EXPECT_TRUE(i % 5 == 4 ? invoker.InvokeAndWait(command, true) : invoker.Post(command, true));
            }
            ++finished;
            WakeTarget();
        });
    }
    // Both conditions are needed: finished shows that no worker is still inside a call, and the
    // deleted flags show that all 160 commands were delivered.
    const bool done = RunLoopUntil([&] {
        return finished == kWorkers && std::all_of(traces, traces + kWorkers, [](const STrace(&row)[kCalls]) {
                   return std::all_of(row, row + kCalls, [](const STrace& trace) { return trace.deleted.load(); });
               });
    });
    for (std::thread& worker : workers)
        worker.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(inOrder.load());
    for (const auto& row : traces)
    {
        for (const STrace& trace : row)
        {
            EXPECT_EQ(trace.runs.load(), 1);
            EXPECT_FALSE(trace.ranElsewhere.load());
        }
    }

    // The caller owns the returned character array. The lookup relies on the same base name giving
    // the name under which the invoker registered its callback class.
    const std::unique_ptr<char[]> name(Orvak::GUI::MakeUniqueClassName("COSXThreadInvoker_ObjCCallback"));
    Orvak::GUI::NativeClass* callbackClass = Orvak::GUI::GetNativeClass(name.get());
    ASSERT_NE(callbackClass, nullptr);
    EXPECT_EQ(Platform::Runtime::GetSuperclass(callbackClass), Platform::Runtime::RootClass());
    // In Objective-C type encoding this is a method that returns void and takes just the receiver
    // and the selector.
    EXPECT_EQ(Platform::Runtime::GetMethodTypes(callbackClass, Platform::Runtime::Selector::Register("OnCallback")),
              "v@:");
}

TEST_F(OSXThreadInvoker, CancellingWhileWorkersPostFreesEveryCallOnceAndRunsTheRestOnce)
{
    // A cancel may free a call between the moment a worker lists it and the moment the platform
    // takes it: the worker must neither touch what was freed nor free it again.
    COSXThreadInvoker invoker(m_self);
    static constexpr int kWorkers = 3;
    static constexpr int kCalls = 300;
    // Kept on the heap, as 3 rows of 300 traces are large for a stack. Each worker fills its own
    // row, so no trace is shared between workers.
    const auto traces = std::make_unique<STrace[][kCalls]>(kWorkers);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
    {
        workers.emplace_back([&, w] {
            for (STrace& trace : traces[w])
                EXPECT_TRUE(invoker.Post(new CTracedCommand(trace, m_selfId), true));
            ++finished;
            WakeTarget();
        });
    }
    // Cancelling and turning the loop alternate while the workers post, so some calls are freed
    // unrun and others are delivered.
    while (finished < kWorkers)
    {
        invoker.CancelPendingCalls();
        m_self->RunLoop().RunOnce(0);
    }
    for (std::thread& worker : workers)
        worker.join();
    // Calls posted after the last cancel are still queued, and this drains them.
    ASSERT_TRUE(RunLoopUntil([&] {
        return std::all_of(traces.get(), traces.get() + kWorkers, [](const STrace(&row)[kCalls]) {
            return std::all_of(row, row + kCalls, [](const STrace& trace) { return trace.deleted.load(); });
        });
    }));
    for (int w = 0; w < kWorkers; ++w)
    {
        for (const STrace& trace : traces[w])
        {
            // A cancelled call has 0 runs and a delivered one has 1, and which it was depends on
            // timing; 2 would mean a double delivery. Both cancels and deliveries happen on this
            // thread, so no deletion may be seen elsewhere.
            EXPECT_LE(trace.runs.load(), 1);
            EXPECT_FALSE(trace.deletedElsewhere.load());
        }
    }
}
