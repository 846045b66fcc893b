#include "Orvak/System/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Orvak::System::CEvent;
using Orvak::System::CWaitableEvent;

namespace
{
constexpr int kGenerousMs = 10000;

// Polls a condition that another thread makes true, for at most kGenerousMs.
template <typename Condition>
bool Eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    std::thread waiter([&] {
        EXPECT_TRUE(event.Wait(-1));
        released = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(released.load());
    event.Set();
    waiter.join();
    EXPECT_TRUE(released.load());
}

TEST(CEvent, SetWakesEveryWaiter)
{
    CEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(-1))
                ++woken;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 3);
}

// A waiter that sleeps when Set and Reset follow each other at once is still released: Set wakes
// every waiter, whatever happens to the event afterwards. A waiter that has not begun to wait by
// then is legitimately not released, so the round is repeated a few times on a slow machine.
TEST(CEvent, SetFollowedByResetStillReleasesTheWaiters)
{
    bool released = false;
    for (int round = 0; round < 3 && !released; ++round)
    {
        CEvent event;
        std::atomic<int> woken{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 2; ++i)
            waiters.emplace_back([&] {
                if (event.Wait(2000))
                    ++woken;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        event.Set();
        event.Reset();
        for (auto& waiter : waiters)
            waiter.join();
        released = woken.load() == 2;
    }
    EXPECT_TRUE(released);
}

TEST(CWaitableEvent, SetWakesOneWaiterAndTheOtherKeepsWaiting)
{
    CWaitableEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(-1))
                ++woken;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
    ASSERT_TRUE(Eventually([&] { return woken.load() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken.load(), 1);
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 2);
}
