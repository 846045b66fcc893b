/*
 * Checks the run loop's calls, timers, ending and nested turns, mostly by stepping it by hand on
 * the test's own thread under a manual clock. Step moves the time and then takes one turn without
 * waiting, so each tick can be placed to the nanosecond. Other threads come in only to post, wait,
 * remove timers or be refused a turn. Calls and ticks run on the thread that turns the loop, which
 * is why many tests let them write plain locals. The last test uses the real clock to prove that a
 * waiting turn wakes for a timer.
 */
#include "Support/Waiting.h"

#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/LoopThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Foundation;
using FoundationTest::kMs;
using FoundationTest::kPatience;

namespace
{
// A loop stepped by hand on the test's thread, with time that moves only when told to.
class RunLoop : public ::testing::Test
{
protected:
    RunLoop() : m_clock(1000 * kMs), m_scope(m_clock) {}

    // Advances the clock, then turns the loop once without waiting.
    bool Step(uint64_t ns)
    {
        m_clock.Advance(ns);
        return m_loop.RunOnce(0);
    }

    // The clock must outlive the scope that refers to it, and the loop comes last so that it lives
    // entirely under the manual clock.
    CManualClock m_clock;
    CScopedClockSource m_scope;
    CPosixRunLoop m_loop;
};

// Tells, by being destroyed, that what a call or tick captured has gone.
struct SLifeMark
{
    explicit SLifeMark(std::atomic<bool>& gone) : gone(gone) {}
    ~SLifeMark() { gone.store(true); }
    std::atomic<bool>& gone;
};
} // namespace

TEST_F(RunLoop, PostedCallsRunInOrderAtTheNextTurn)
{
    std::string order;
    for (char c : std::string("abc"))
        EXPECT_TRUE(m_loop.Post([&order, c] { order += c; }));
    EXPECT_EQ(order, "");
    EXPECT_TRUE(m_loop.RunOnce(0));
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(m_loop.RunOnce(0)) << "nothing left to run";
}

TEST_F(RunLoop, CallPostedByACallWaitsForTheFollowingTurn)
{
    int runs = 0;
    // Captured by reference so the function can post a copy of itself; it must therefore outlive
    // every turn that may run such a copy.
    std::function<void()> again = [&] {
        ++runs;
        m_loop.Post(again);
    };
    m_loop.Post(again);
    m_loop.RunOnce(0);
    EXPECT_EQ(runs, 1);
    m_loop.RunOnce(0);
    EXPECT_EQ(runs, 2);
    // One copy is always left in the queue; ending the loop drops it before the locals it refers
    // to go out of scope.
    m_loop.End();
}

TEST_F(RunLoop, CallsFromSeveralThreadsKeepEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 200;
    // Touched only by calls on the loop's thread, as the posters merely post, so neither this nor
    // total needs a lock.
    std::vector<std::vector<int>> received(kThreads);
    int total = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
    {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i)
                m_loop.Post([&, t, i] {
                    received[t].push_back(i);
                    ++total;
                });
        });
    }
    EXPECT_TRUE(m_loop.RunUntil([&] { return total == kThreads * kCalls; }, kPatience));
    for (std::thread& poster : posters)
        poster.join();
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_EQ(received[t].size(), static_cast<std::size_t>(kCalls));
        for (int i = 0; i < kCalls; ++i)
            EXPECT_EQ(received[t][i], i) << "thread " << t;
    }
}

TEST_F(RunLoop, PostAndWaitFromAnotherThreadReturnsAfterTheCallRanOnTheLoop)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> ranOnLoop{false};
    std::atomic<bool> seenByCaller{false};
    std::thread caller([&] {
        const bool result = m_loop.PostAndWait([&] {
            ranOnLoop.store(m_loop.IsCurrent());
            ran.store(true);
        });
        seenByCaller.store(result && ran.load());
    });
    // The caller stays blocked until this thread turns the loop, so the join has to come after it.
    EXPECT_TRUE(m_loop.RunUntil([&] { return ran.load(); }, kPatience));
    caller.join();
    EXPECT_TRUE(ranOnLoop.load());
    EXPECT_TRUE(seenByCaller.load());
}

TEST_F(RunLoop, PostAndWaitOnTheLoopsOwnThreadRunsAtOnce)
{
    std::string order;
    m_loop.Post([&] { order += "queued "; });
    // Runs directly without turning the loop, so it overtakes the call queued before it, which
    // still waits for RunOnce.
    EXPECT_TRUE(m_loop.PostAndWait([&] { order += "at-once "; }));
    EXPECT_EQ(order, "at-once ");
    m_loop.RunOnce(0);
    EXPECT_EQ(order, "at-once queued ");
}

TEST_F(RunLoop, EndedLoopDropsQueuedWorkAndRefusesMore)
{
    std::atomic<bool> captureGone{false};
    // Shared by the queued call and the timer. After the reset below they are its only owners, so
    // captureGone turns true only once both have been destroyed.
    auto mark = std::make_shared<SLifeMark>(captureGone);
    bool ran = false;
    m_loop.Post([mark, &ran] { ran = true; });
    const TimerId timer = m_loop.AddTimer(10 * kMs, [mark] {});
    mark.reset();

    // -1 stands for no answer yet, apart from 0 (false) and 1 (true).
    std::atomic<int> waitResult{-1};
    // Nothing orders this against End below: the call may be queued and then dropped, or arrive
    // too late and be refused. Both must answer false, and neither may leave the thread blocked.
    std::thread waiter([&] { waitResult.store(m_loop.PostAndWait([] {}) ? 1 : 0); });

    m_loop.End();
    waiter.join();
    EXPECT_EQ(waitResult.load(), 0) << "a waiter whose call was dropped (or refused) learns it";
    EXPECT_TRUE(captureGone.load());
    EXPECT_FALSE(ran);

    EXPECT_TRUE(m_loop.HasEnded());
    EXPECT_FALSE(m_loop.Post([&ran] { ran = true; }));
    EXPECT_FALSE(m_loop.PostAndWait([&ran] { ran = true; }));
    EXPECT_FALSE(m_loop.AddTimer(10 * kMs, [] {}));
    EXPECT_FALSE(m_loop.RemoveTimer(timer));
    // 20 ms is past the timer's due time of 10 ms, so this shows that the timer went with the
    // loop.
    EXPECT_FALSE(Step(20 * kMs));
    EXPECT_FALSE(ran);
}

TEST_F(RunLoop, OnlyTheOwningThreadTurnsTheLoop)
{
    bool ran = false;
    m_loop.Post([&ran] { ran = true; });
    std::thread other([&] {
        EXPECT_FALSE(m_loop.IsCurrent());
        EXPECT_FALSE(m_loop.RunOnce(0));
        EXPECT_FALSE(m_loop.RunUntil([] { return false; }, kPatience));
    });
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_loop.IsCurrent());
    EXPECT_TRUE(m_loop.RunOnce(0));
    EXPECT_TRUE(ran);
}

TEST_F(RunLoop, TimerTicksOnePeriodAfterItWasAddedThenEveryPeriod)
{
    int ticks = 0;
    m_loop.AddTimer(10 * kMs, [&] { ++ticks; });
    struct SStep
    {
        uint64_t advanceNs;
        int ticksAfter;
    };
    // Due times are 10, 20 and 30 ms. One nanosecond short of 10 ms gives no tick and the next
    // nanosecond gives the first; a turn with no time passed does not repeat it. At 19 ms the
    // count is still 1, at 20 ms it is 2 and at 30 ms it is 3.
    const SStep steps[] = {
        {0, 0}, {10 * kMs - 1, 0}, {1, 1}, {0, 1}, {9 * kMs, 1}, {1 * kMs, 2}, {10 * kMs, 3},
    };
    uint64_t elapsed = 0;
    for (const SStep& step : steps)
    {
        elapsed += step.advanceNs;
        Step(step.advanceNs);
        EXPECT_EQ(ticks, step.ticksAfter) << "at " << elapsed << " ns";
    }
}

TEST_F(RunLoop, LateLoopTicksOnceAndKeepsThePhase)
{
    int ticks = 0;
    m_loop.AddTimer(10 * kMs, [&] { ++ticks; });
    // The ticks due at 10, 20 and 30 ms collapse into one. The next is due at 40 ms, not 35 + 10 =
    // 45 ms, so it is missing at 39 ms and comes at 40 ms.
    Step(35 * kMs);
    EXPECT_EQ(ticks, 1) << "missed periods are not made up";
    Step(4 * kMs);
    EXPECT_EQ(ticks, 1);
    Step(1 * kMs);
    EXPECT_EQ(ticks, 2) << "the next tick falls on the original phase (40 ms)";
}

TEST_F(RunLoop, TimersDueTogetherTickInDueOrder)
{
    std::string order;
    // The timer due at 10 ms goes before those due at 20 ms although it was added later; the two
    // with equal due times tick in the order they were added.
    m_loop.AddTimer(20 * kMs, [&] { order += "slow "; });
    m_loop.AddTimer(10 * kMs, [&] { order += "fast "; });
    m_loop.AddTimer(20 * kMs, [&] { order += "slow2 "; });
    Step(20 * kMs);
    EXPECT_EQ(order, "fast slow slow2 ");
}

TEST_F(RunLoop, ZeroPeriodTicksOnceAndRemovesItselfAndTheLongestPeriodNeverComes)
{
    int ticks = 0;
    int farTicks = 0;
    const TimerId timer = m_loop.AddTimer(0, [&] { ++ticks; });
    // The clock already stands at 1000 ms, so adding this period to it would overflow 64 bits. A
    // due time that wrapped round would lie in the past and tick at once.
    m_loop.AddTimer(UINT64_MAX, [&] { ++farTicks; });
    EXPECT_TRUE(Step(0));
    EXPECT_FALSE(Step(10 * kMs));
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(m_loop.RemoveTimer(timer));
    EXPECT_FALSE(Step(UINT64_MAX / 2));
    EXPECT_EQ(farTicks, 0);
}

TEST_F(RunLoop, RemovalIsByIdentity)
{
    int a = 0;
    int b = 0;
    const TimerId first = m_loop.AddTimer(10 * kMs, [&] { ++a; });
    const TimerId second = m_loop.AddTimer(10 * kMs, [&] { ++b; });
    EXPECT_NE(first, second);
    EXPECT_TRUE(m_loop.RemoveTimer(first));
    EXPECT_FALSE(m_loop.RemoveTimer(first));
    // An empty id and one that belongs to no timer are refused without disturbing the second
    // timer, which still ticks below.
    EXPECT_FALSE(m_loop.RemoveTimer(TimerId()));
    EXPECT_FALSE(m_loop.RemoveTimer(TimerId(first.Value() + 1000)));
    Step(10 * kMs);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(RunLoop, TimerRemovedInItsOwnTickNeverTicksAgainAndOutlivesTheTick)
{
    std::atomic<bool> captureGone{false};
    // Starts true so that the check below passes only if the tick ran and found the capture alive.
    bool goneDuringTick = true;
    int ticks = 0;
    TimerId self;
    auto mark = std::make_shared<SLifeMark>(captureGone);
    // self is captured by reference because the id exists only after AddTimer returns; no tick can
    // come before Step, so it is set by then.
    self = m_loop.AddTimer(10 * kMs, [&, mark] {
        ++ticks;
        EXPECT_TRUE(m_loop.RemoveTimer(self));
        EXPECT_FALSE(m_loop.RemoveTimer(self));
        goneDuringTick = captureGone.load();
        EXPECT_NE(mark, nullptr); // still usable after removing itself
    });
    mark.reset();
    Step(10 * kMs);
    EXPECT_FALSE(goneDuringTick);
    EXPECT_TRUE(captureGone.load()) << "freed once the tick returned";
    Step(10 * kMs);
    Step(10 * kMs);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RunLoop, TimerRemovedByAnotherTimerInTheSameTurnDoesNotTick)
{
    int removedTicks = 0;
    TimerId victim;
    // victim is filled in by the next line, before any turn. Both timers are due at 10 ms and this
    // one was added first, so it ticks first and removes the other while that is already due.
    m_loop.AddTimer(10 * kMs, [&] { m_loop.RemoveTimer(victim); });
    victim = m_loop.AddTimer(10 * kMs, [&] { ++removedTicks; });
    Step(10 * kMs);
    Step(10 * kMs);
    EXPECT_EQ(removedTicks, 0);
}

TEST_F(RunLoop, RemovalFromAnotherThreadWaitsForARunningTick)
{
    std::atomic<bool> tickStarted{false};
    std::atomic<bool> tickFinished{false};
    std::atomic<bool> finishedWhenRemoved{false};
    std::atomic<int> ticks{0};
    OrvakTest::CBlockingProbe removing;
    const TimerId timer = m_loop.AddTimer(10 * kMs, [&] {
        ++ticks;
        tickStarted.store(true);
        // The other thread must be held in RemoveTimer while this tick still runs.
        EXPECT_TRUE(removing.WaitUntilBlocked());
        tickFinished.store(true);
    });
    // Waits for the tick to begin, so the removal is sure to meet a running one, and announces
    // itself just before the call that should block. The flag read afterwards is true only if
    // RemoveTimer returned after the tick had finished.
    std::thread remover([&] {
        EXPECT_TRUE(OrvakTest::PollUntil([&] { return tickStarted.load(); }));
        removing.Arrive();
        EXPECT_TRUE(m_loop.RemoveTimer(timer));
        finishedWhenRemoved.store(tickFinished.load());
    });
    Step(10 * kMs);
    remover.join();
    EXPECT_TRUE(finishedWhenRemoved.load());
    Step(10 * kMs);
    EXPECT_EQ(ticks.load(), 1);
}

TEST_F(RunLoop, TimerRemovedFromAnotherThreadBetweenTicksNeverTicksAgain)
{
    int ticks = 0;
    const TimerId timer = m_loop.AddTimer(10 * kMs, [&] { ++ticks; });
    Step(10 * kMs);
    std::thread remover([&] { EXPECT_TRUE(m_loop.RemoveTimer(timer)); });
    remover.join();
    Step(10 * kMs);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RunLoop, NestedTurnsServeCallsAndOtherTimersButNeverReenterATick)
{
    std::string order;
    int outerTicks = 0;
    m_loop.AddTimer(10 * kMs, [&] {
        ++outerTicks;
        order += "outer ";
        // A modal loop inside the tick: time passes, other work is served.
        m_loop.Post([&] { order += "posted "; });
        // Moves the time from 10 to 20 ms inside the tick. The posted call runs first, then the
        // other timer, due at 15 ms. The outer timer is due again at 20 ms but is skipped because
        // its tick has not returned.
        Step(10 * kMs);
        order += "back ";
    });
    m_loop.AddTimer(15 * kMs, [&] { order += "other "; });
    Step(10 * kMs);
    EXPECT_EQ(outerTicks, 1);
    EXPECT_EQ(order, "outer posted other back ");
}

TEST_F(RunLoop, NestedTurnInsideACallRunsTheCallsQueuedAfterIt)
{
    std::string order;
    m_loop.Post([&] {
        order += "modal( ";
        // The nested turn takes the calls the outer turn has not reached yet, so nothing is left
        // for the outer turn or for the RunOnce at the end.
        m_loop.RunOnce(0);
        order += ") ";
    });
    m_loop.Post([&] { order += "second "; });
    m_loop.Post([&] { order += "third "; });
    m_loop.RunOnce(0);
    EXPECT_EQ(order, "modal( second third ) ");
    EXPECT_FALSE(m_loop.RunOnce(0));
}

TEST_F(RunLoop, RunUntilStopsOnTheConditionOrWhenTimeIsUp)
{
    int calls = 0;
    // A condition that already holds succeeds even with no time allowed.
    EXPECT_TRUE(m_loop.RunUntil([] { return true; }, 0));
    m_loop.Post([&] { ++calls; });
    m_loop.Post([&] { ++calls; });
    EXPECT_FALSE(m_loop.RunUntil([] { return false; }, 0)) << "one turn without waiting";
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(m_loop.RunUntil([] { return false; }, 5 * kMs));
}

TEST_F(RunLoop, WaitingTurnWakesForACallFromAnotherThread)
{
    // A plain bool will do: the poster only queues the call, which runs on this thread.
    bool ran = false;
    std::thread poster([&] { m_loop.Post([&ran] { ran = true; }); });
    // The longest wait there is must neither overflow into no wait (the call would answer false)
    // nor outlast the call (the test would not end).
    EXPECT_TRUE(m_loop.RunUntil([&] { return ran; }, UINT64_MAX));
    poster.join();
}

TEST(RunLoopRealClock, WaitingTurnWakesForTheNextTimer)
{
    // No manual clock is installed here, so the loop has to sleep and wake by itself for three
    // ticks 2 ms apart.
    CPosixRunLoop loop;
    int ticks = 0;
    loop.AddTimer(2 * kMs, [&] { ++ticks; });
    EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 3; }, kPatience));
}
