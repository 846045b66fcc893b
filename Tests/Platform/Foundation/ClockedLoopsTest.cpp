// Loops driven by a clock that moves only when told: a mark in a loop's ticks and the timers that have
// not ticked since, and the call that has every loop run what a move of the clock made due.

#include "Platform/Foundation/ClockedLoops.h"
#include "Platform/Foundation/LoopThread.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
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

// Loops on a clock that the test moves, whose timers note in order who ran.
class ClockedLoopsInOrder : public ::testing::Test
{
protected:
    void Record(const char* who)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_order.emplace_back(who);
    }
    // Who ran since the last look.
    std::vector<std::string> Take()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return std::exchange(m_order, {});
    }
    // A timer of 10 ms on the thread's loop, added there.
    static void AddTimerOn(FoundationTest::CLoopThread& thread, std::function<void()> tick)
    {
        std::promise<void> added;
        thread.Loop().Post([&] {
            thread.Loop().AddTimer(10 * kMs, std::move(tick));
            added.set_value();
        });
        added.get_future().wait();
    }

    CManualClock m_clock{1000 * kMs};
    const CScopedClockSource m_scope{m_clock};

private:
    std::mutex m_lock;
    std::vector<std::string> m_order;
};

// After the clock moves, another thread's loop runs its due timers before the caller's own does (so
// what the caller's timers show is what the other thread's produced), and the call returns once both
// have.
TEST_F(ClockedLoopsInOrder, OtherThreadsRunTheirDueTimersFirstThenTheCallersOwn)
{
    FoundationTest::CLoopThread other;
    AddTimerOn(other, [this] { Record("other"); });
    CPosixRunLoop own;
    own.AddTimer(10 * kMs, [this] { Record("own"); });

    EXPECT_TRUE(RunTimersDueEverywhere(kPatience)) << "nothing due yet";
    EXPECT_TRUE(Take().empty());
    m_clock.Advance(10 * kMs);
    EXPECT_TRUE(RunTimersDueEverywhere(kPatience));
    EXPECT_EQ(Take(), (std::vector<std::string>{"other", "own"}));
}

// A tick that another thread's timer hands to the caller's loop (as a threaded timer hands its
// ticks to a window's thread) runs within the same move of the clock, once every other loop has run
// what was due: a third loop's slow producer comes first, whatever the threads' timing.
TEST_F(ClockedLoopsInOrder, TicksHandedToTheCallerRunInTheSameMoveAfterEveryOtherLoop)
{
    CPosixRunLoop own;
    FoundationTest::CLoopThread handing;
    FoundationTest::CLoopThread producing;
    AddTimerOn(handing, [this, &own] { own.Post([this] { Record("handed"); }); });
    AddTimerOn(producing, [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Record("produced");
    });
    for (int move = 1; move <= 3; ++move)
    {
        m_clock.Advance(10 * kMs);
        EXPECT_TRUE(RunTimersDueEverywhere(kPatience));
        EXPECT_EQ(Take(), (std::vector<std::string>{"produced", "handed"})) << "move " << move;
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
