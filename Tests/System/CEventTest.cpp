#include "Support/Waiting.h"

#include "Orvak/System/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Orvak::System::CEvent;
using Orvak::System::CWaitableEvent;
using OrvakTest::CBlockingProbe;
using OrvakTest::kPatienceMs;
using OrvakTest::PollUntil;

namespace
{
// Starts one waiter per probe, each once the one before sleeps in its wait, so that no waiter is
// still on its way in when the test goes on.
template <typename Wait>
std::vector<std::thread> StartWaiters(std::vector<CBlockingProbe>& probes, Wait wait)
{
    std::vector<std::thread> waiters;
    for (CBlockingProbe& probe : probes)
    {
        waiters.emplace_back([&probe, wait] {
            probe.Arrive();
            wait();
        });
        EXPECT_TRUE(probe.WaitUntilBlocked());
    }
    return waiters;
}

long ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}
} // namespace

TEST(CEvent, StaysSignalledUntilReset)
{
    CEvent event(false);
    event.Set();
    EXPECT_TRUE(event.Wait(-1));
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(100));
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.Wait(0));

    CEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.Wait(0));
}

TEST(CWaitableEvent, ASuccessfulWaitConsumesTheSignal)
{
    CWaitableEvent event(false);
    event.Set();
    EXPECT_TRUE(event.Wait(-1));
    EXPECT_FALSE(event.Wait(0));

    CWaitableEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.Wait(0));
    EXPECT_FALSE(initiallySet.Wait(0));
}

// A time-out is not a signal: both events report it as false, and a waitable event keeps a signal
// that arrives after a timed-out wait.
TEST(CEvent, TimeOutReportsFalseAfterTheFullTime)
{
    CEvent event;
    CWaitableEvent waitable;
    for (int ms : {0, 30, 1001})
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(event.Wait(ms)) << ms;
        EXPECT_FALSE(waitable.Wait(ms)) << ms;
        // Both waits together, each at least its time-out.
        EXPECT_GE(ElapsedMs(start), 2L * ms) << ms;
    }
    waitable.Set();
    EXPECT_TRUE(waitable.Wait(0));
}

TEST(CEvent, UntimedWaitBlocksUntilSetFromAnotherThread)
{
    CEvent event;
    std::atomic<bool> released{false};
    CBlockingProbe probe;
    std::thread waiter([&] {
        probe.Arrive();
        EXPECT_TRUE(event.Wait(-1));
        released = true;
    });
    ASSERT_TRUE(probe.WaitUntilBlocked());
    EXPECT_FALSE(released.load());
    event.Set();
    waiter.join();
    EXPECT_TRUE(released.load());
}

TEST(CEvent, SetWakesEveryWaiter)
{
    CEvent event;
    std::atomic<int> woken{0};
    std::vector<CBlockingProbe> probes(3);
    std::vector<std::thread> waiters = StartWaiters(probes, [&] {
        if (event.Wait(-1))
            ++woken;
    });
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 3);
}

// A waiter that sleeps when Set and Reset follow each other at once is still released: Set wakes
// every waiter, whatever happens to the event afterwards.
TEST(CEvent, SetFollowedByResetStillReleasesTheWaiters)
{
    CEvent event;
    std::atomic<int> woken{0};
    std::vector<CBlockingProbe> probes(2);
    std::vector<std::thread> waiters = StartWaiters(probes, [&] {
        if (event.Wait(kPatienceMs))
            ++woken;
    });
    event.Set();
    event.Reset();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 2);
}

TEST(CWaitableEvent, SetWakesOneWaiterAndTheOtherKeepsWaiting)
{
    CWaitableEvent event;
    std::atomic<int> woken{0};
    std::vector<CBlockingProbe> probes(2);
    std::vector<std::thread> waiters = StartWaiters(probes, [&] {
        if (event.Wait(-1))
            ++woken;
    });
    event.Set();
    ASSERT_TRUE(PollUntil([&] { return woken.load() == 1; }));
    // The woken waiter ends; the other one must be asleep again (or still), not on its way out.
    for (const CBlockingProbe& probe : probes)
        ASSERT_TRUE(probe.WaitUntilBlocked());
    EXPECT_EQ(woken.load(), 1);
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 2);
}
