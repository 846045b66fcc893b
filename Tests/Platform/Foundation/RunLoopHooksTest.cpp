/*
 * Checks the points where a host can hook into the run loop: turn observers, a replaceable wait
 * driver and the autorelease pools around calls. Time comes from a manual clock that moves only
 * when a test or the recording driver advances it, so waits are exact and take no real time.
 */
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/LoopThread.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Foundation;
using FoundationTest::kMs;

namespace
{
// Waits by moving the fake clock by what it is asked to wait, and records the requests and wakes.
class CRecordingDriver final : public IRunLoopWaitDriver
{
public:
    explicit CRecordingDriver(CManualClock& clock) : m_clock(clock) {}

    void Wake() override { wakes.fetch_add(1); }

    // Advancing by the full request makes the timer the loop was waiting for due as soon as this
    // returns.
    bool Wait(uint64_t maxNs) override
    {
        waits.push_back(maxNs);
        m_clock.Advance(maxNs);
        return false;
    }

    // Atomic because a post wakes the driver from the posting thread.
    std::atomic<int> wakes{0};
    std::vector<uint64_t> waits;

private:
    CManualClock& m_clock;
};

class RunLoopHooks : public ::testing::Test
{
protected:
    RunLoopHooks() : m_clock(1000 * kMs), m_scope(m_clock), m_driver(m_clock) {}

    // The order of these members matters: the clock comes before the scope and driver that refer
    // to it, and the loop comes last, so it is built with the manual clock in place and destroyed
    // first.
    CManualClock m_clock;
    CScopedClockSource m_scope;
    CRecordingDriver m_driver;
    CPosixRunLoop m_loop;
};
} // namespace

TEST_F(RunLoopHooks, TurnObserversRunOncePerTurnAfterTheTimers)
{
    std::string order;
    m_loop.AddTimer(10 * kMs, [&] { order += "t"; });
    m_loop.Post([&] { order += "c"; });
    const TurnObserverId first = m_loop.AddTurnObserver([&] { order += "1"; });
    m_loop.AddTurnObserver([&] { order += "2"; });

    m_loop.RunOnce(0);
    EXPECT_EQ(order, "c12");
    m_clock.Advance(10 * kMs);
    m_loop.RunOnce(0);
    EXPECT_EQ(order, "c12t12");
    EXPECT_TRUE(m_loop.RemoveTurnObserver(first));
    EXPECT_FALSE(m_loop.RemoveTurnObserver(first));
    // No time has passed since the last turn, so the timer stays quiet and only the second
    // observer adds its "2".
    m_loop.RunOnce(0);
    EXPECT_EQ(order, "c12t122");
}

TEST_F(RunLoopHooks, TheWaitDriverWaitsExactlyUntilTheNextTimer)
{
    m_loop.SetWaitDriver(&m_driver);
    int ticks = 0;
    m_loop.AddTimer(25 * kMs, [&] { ++ticks; });
    m_clock.Advance(5 * kMs);

    SRunLoopReadyState state = m_loop.GetReadyState();
    EXPECT_FALSE(state.ready);
    // The timer was due 25 ms after it was added and 5 ms have gone, which leaves 20 ms.
    EXPECT_EQ(state.nsToNextTimer, 20 * kMs);

    // The caller allows an endless wait, but the loop asks the driver only for the 20 ms to the
    // timer, which then ticks within this same turn.
    EXPECT_TRUE(m_loop.RunOnce(UINT64_MAX));
    EXPECT_EQ(m_driver.waits, std::vector<uint64_t>{20 * kMs});
    EXPECT_EQ(ticks, 1);

    m_loop.Post([] {});
    state = m_loop.GetReadyState();
    EXPECT_TRUE(state.ready);
    // The tick came exactly on time, so a whole period lies ahead again.
    EXPECT_EQ(state.nsToNextTimer, 25 * kMs);
    m_loop.RunOnce(UINT64_MAX);
    EXPECT_EQ(m_driver.waits.size(), 1u) << "work was ready: no wait";

    m_loop.SetWaitDriver(nullptr);
}

TEST_F(RunLoopHooks, APostFromAnotherThreadWakesTheDriver)
{
    m_loop.SetWaitDriver(&m_driver);
    std::thread([this] { m_loop.Post([] {}); }).join();
    EXPECT_GE(m_driver.wakes.load(), 1);
    m_loop.SetWaitDriver(nullptr);
    const int wakes = m_driver.wakes.load();
    m_loop.Post([] {});
    EXPECT_EQ(m_driver.wakes.load(), wakes) << "a removed driver hears nothing";
}

TEST_F(RunLoopHooks, CallsRunInPoolsAndTheLoosePoolEmptiesEveryTurn)
{
    // Starts at a value other than 0, so the check also fails if the second call never runs.
    std::size_t pendingInSecondCall = 99;
    m_loop.Post([] { (void)NumberWithInt(1); });
    m_loop.Post([&] { pendingInSecondCall = Platform::Runtime::PendingAutoreleaseCount(); });
    m_loop.RunOnce(0);
    EXPECT_EQ(pendingInSecondCall, 0u) << "the first call's object went when that call returned";

    // Autoreleased outside any pool (as a host's entry point would): gone at the end of the next turn.
    (void)NumberWithInt(2);
    EXPECT_EQ(Platform::Runtime::PendingAutoreleaseCount(), 1u);
    // Nothing is posted here: the turn itself empties the loose pool.
    m_loop.RunOnce(0);
    EXPECT_EQ(Platform::Runtime::PendingAutoreleaseCount(), 0u);
}
