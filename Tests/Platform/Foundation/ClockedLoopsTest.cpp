// Loops driven by a clock that moves only when told: a mark in a loop's ticks and the timers that have
// not ticked since, and the call that has every loop run what a move of the clock made due.

#include "Platform/Foundation/ClockedLoops.h"
#include "Platform/Foundation/LoopThread.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Foundation;
using FoundationTest::kMs;
using FoundationTest::kPatience;

// Every timer ticks once since a mark: those that have not are ticked now, once, and each keeps its
// schedule; a timer added after the mark counts as having ticked.
TEST(ClockedLoops, TimersNotTickedSinceAMarkTickOnceAndKeepTheirSchedule)
{
    CManualClock clock(1000 * kMs);
    const CScopedClockSource scope(clock);
    CPosixRunLoop loop;
    int fast = 0;
    int slow = 0;
    loop.AddTimer(10 * kMs, [&] { ++fast; });
    loop.AddTimer(30 * kMs, [&] { ++slow; });
    const uint64_t mark = loop.MarkTicks();
    clock.Advance(10 * kMs);
    loop.RunOnce(0);
    EXPECT_EQ(fast, 1);
    EXPECT_FALSE(loop.HasEveryTimerTickedSince(mark));

    EXPECT_EQ(loop.TickTimersNotTickedSince(mark), 1);
    EXPECT_EQ(fast, 1) << "ticked since the mark already";
    EXPECT_EQ(slow, 1);
    EXPECT_TRUE(loop.HasEveryTimerTickedSince(mark));
    loop.AddTimer(50 * kMs, [] {});
    EXPECT_TRUE(loop.HasEveryTimerTickedSince(mark)) << "added after the mark";

    clock.Advance(20 * kMs);
    loop.RunOnce(0);
    EXPECT_EQ(slow, 2) << "its own time still comes";
    EXPECT_EQ(fast, 2);
}

// After the clock moves, another thread's loop runs its due timers before the caller's own does (so
// what the caller's timers show is what the other thread's produced), and the call returns once both
// have.
TEST(ClockedLoops, OtherThreadsRunTheirDueTimersFirstThenTheCallersOwn)
{
    CManualClock clock(1000 * kMs);
    const CScopedClockSource scope(clock);
    std::mutex lock;
    std::vector<std::string> order;
    const auto record = [&](const char* who) {
        const std::lock_guard<std::mutex> guard(lock);
        order.emplace_back(who);
    };
    FoundationTest::CLoopThread other;
    std::promise<void> added;
    other.Loop().Post([&] {
        other.Loop().AddTimer(10 * kMs, [&] { record("other"); });
        added.set_value();
    });
    added.get_future().wait();
    CPosixRunLoop own;
    own.AddTimer(10 * kMs, [&] { record("own"); });

    EXPECT_TRUE(RunTimersDueEverywhere(kPatience)) << "nothing due yet";
    EXPECT_TRUE(order.empty());
    clock.Advance(10 * kMs);
    EXPECT_TRUE(RunTimersDueEverywhere(kPatience));
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(order, (std::vector<std::string>{"other", "own"}));
}

// A tick that another thread's timer hands to the caller's loop (as a threaded timer hands its
// ticks to a window's thread) runs within the same move of the clock, once every other loop has run
// what was due: a third loop's slow producer comes first, whatever the threads' timing.
TEST(ClockedLoops, TicksHandedToTheCallerRunInTheSameMoveAfterEveryOtherLoop)
{
    CManualClock clock(1000 * kMs);
    const CScopedClockSource scope(clock);
    std::mutex lock;
    std::vector<std::string> order;
    const auto record = [&](const char* who) {
        const std::lock_guard<std::mutex> guard(lock);
        order.emplace_back(who);
    };
    CPosixRunLoop own;
    FoundationTest::CLoopThread handing;
    FoundationTest::CLoopThread producing;
    std::promise<void> added[2];
    handing.Loop().Post([&] {
        handing.Loop().AddTimer(10 * kMs, [&] { own.Post([&] { record("handed"); }); });
        added[0].set_value();
    });
    producing.Loop().Post([&] {
        producing.Loop().AddTimer(10 * kMs, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            record("produced");
        });
        added[1].set_value();
    });
    for (std::promise<void>& promise : added)
        promise.get_future().wait();

    for (int move = 1; move <= 3; ++move)
    {
        clock.Advance(10 * kMs);
        EXPECT_TRUE(RunTimersDueEverywhere(kPatience));
        const std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(order, (std::vector<std::string>{"produced", "handed"})) << "move " << move;
        order.clear();
    }
}

// A loop whose thread does not turn it is not waited for past the time given.
TEST(ClockedLoops, ALoopThatDoesNotTurnIsWaitedForOnlyAsLongAsGiven)
{
    CManualClock clock(1000 * kMs);
    const CScopedClockSource scope(clock);
    std::promise<void> ready;
    std::promise<void> release;
    std::thread stuck([&] {
        CThread::Current()->RunLoop().AddTimer(10 * kMs, [] {});
        ready.set_value();
        release.get_future().wait();
    });
    ready.get_future().wait();
    clock.Advance(10 * kMs);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunTimersDueEverywhere(50 * kMs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::nanoseconds(kPatience));
    release.set_value();
    stuck.join();
    EXPECT_TRUE(RunTimersDueEverywhere(kPatience)) << "its loop ended with its thread";
}
