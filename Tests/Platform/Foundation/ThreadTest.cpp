/*
 * Checks how thread objects map to real threads: one object per thread, the first one being the
 * main thread, each with a run loop that only its own thread turns. An object can be held after
 * its thread has ended, and its loop then refuses further calls. The tests rely on running on the
 * process's first thread.
 */
#include "Platform/Foundation/LoopThread.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Platform::Foundation;
using FoundationTest::CLoopThread;
using FoundationTest::kPatience;

TEST(Thread, TheProcessesFirstThreadIsTheMainThread)
{
    const std::shared_ptr<CThread> current = CThread::Current();
    EXPECT_EQ(current, CThread::Main());
    EXPECT_EQ(current, CThread::Current());
    EXPECT_TRUE(current->IsMain());
    EXPECT_TRUE(current->IsCurrent());
    EXPECT_FALSE(current->HasEnded());
    EXPECT_TRUE(current->RunLoop().IsCurrent());
}

TEST(Thread, EveryOtherThreadHasItsOwnObjectForItsWholeLife)
{
    // Keeps the worker's object past the join, so it can be examined after its thread has gone.
    std::shared_ptr<CThread> seen;
    bool sameTwice = false;
    bool mainSeenFromWorker = false;
    std::thread worker([&] {
        seen = CThread::Current();
        sameTwice = CThread::Current() == seen;
        mainSeenFromWorker = CThread::Main()->IsMain() && !CThread::Main()->IsCurrent();
    });
    worker.join();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(sameTwice);
    EXPECT_TRUE(mainSeenFromWorker);
    EXPECT_NE(seen, CThread::Main());
    EXPECT_FALSE(seen->IsMain());
    EXPECT_FALSE(seen->IsCurrent());
}

TEST(Thread, EndedThreadDropsItsQueuedCallsAndRefusesNewOnes)
{
    std::shared_ptr<CThread> worker;
    std::atomic<bool> mayExit{false};
    std::atomic<bool> captured{false};
    std::thread thread([&] {
        worker = CThread::Current();
        captured.store(true);
        // Spins without turning its loop, so the call posted below is still queued when the thread
        // ends.
        while (!mayExit.load())
            std::this_thread::yield();
    });
    // The worker stores the flag after assigning its pointer, so the pointer may be read once the
    // flag is seen.
    while (!captured.load())
        std::this_thread::yield();

    bool ran = false;
    auto capture = std::make_shared<int>(0);
    EXPECT_TRUE(worker->RunLoop().Post([capture, &ran] { ran = true; }));
    mayExit.store(true);
    thread.join();

    EXPECT_TRUE(worker->HasEnded());
    // The lambda held the second reference; a count of 1 means the queue has let go of it.
    EXPECT_EQ(capture.use_count(), 1) << "the dropped call was destroyed";
    EXPECT_FALSE(ran);
    EXPECT_FALSE(worker->RunLoop().Post([&ran] { ran = true; }));
    EXPECT_FALSE(worker->RunLoop().PostAndWait([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(Thread, WorkerServesCallsOnItsOwnThread)
{
    CLoopThread worker;
    std::atomic<bool> onWorker{false};
    EXPECT_TRUE(worker.Loop().PostAndWait([&] { onWorker.store(worker.Thread().IsCurrent()); }));
    EXPECT_TRUE(onWorker.load());
}

TEST(Thread, MainLoopIsSteppedByTheMainThread)
{
    IRunLoop& loop = CThread::Main()->RunLoop();
    bool ran = false;
    std::thread poster([&] { loop.Post([&ran] { ran = true; }); });
    // The call is already queued before the loop is turned, and it then runs on this thread, so
    // ran needs no atomic.
    poster.join();
    EXPECT_TRUE(loop.RunUntil([&] { return ran; }, kPatience));
}
