#include "Support/CountingCommand.h"
#include "Support/Waiting.h"

#include "Orvak/System/CEvent.h"
#include "Orvak/System/CMTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvak::Core::ICommand;
using Orvak::System::CEvent;
using Orvak::System::CMTEventProvider;
using OrvakTest::CBlockingProbe;
using OrvakTest::CCountingCommand;
using OrvakTest::kPatienceMs;
using OrvakTest::PollUntil;

TEST(CMTEventProvider, ListenerAddsAListenerFromInsideItsNotification)
{
    CMTEventProvider provider;
    CCountingCommand added;
    CCountingCommand adder;
    adder.SetAction([&] {
        if (adder.runs == 1)
            provider.AddListener(&added);
    });
    provider.AddListener(adder);
    provider.Notify();
    EXPECT_EQ(added.runs, 1);
    provider.Notify();
    EXPECT_EQ(adder.runs, 2);
    EXPECT_EQ(added.runs, 2);

    ICommand* pointer = &added;
    provider.RemoveListener(pointer, false);
    provider.RemoveListener(adder);
    provider.Notify();
    EXPECT_EQ(adder.runs, 2);
}

TEST(CMTEventProvider, AnotherThreadWaitsForTheNotificationToEnd)
{
    CMTEventProvider provider;
    CEvent inListener, release;
    CCountingCommand blocking([&] {
        inListener.Set();
        release.Wait(-1);
    });
    provider.AddListener(blocking);

    std::thread notifier([&] { provider.Notify(); });
    ASSERT_TRUE(inListener.Wait(kPatienceMs));

    std::atomic<bool> added{false};
    CCountingCommand late;
    CBlockingProbe probe;
    std::thread adder([&] {
        probe.Arrive();
        provider.AddListener(late);
        added = true;
    });
    ASSERT_TRUE(probe.WaitUntilBlocked());
    EXPECT_FALSE(added.load());
    release.Set();
    notifier.join();
    adder.join();
    EXPECT_TRUE(added.load());
    EXPECT_EQ(late.runs, 0);
}

// Notifications, additions and removals from several threads at once: the sanitizers see any
// unguarded access to the listener list.
TEST(CMTEventProvider, ConcurrentUseIsSafe)
{
    CMTEventProvider provider;
    CCountingCommand steady;
    provider.AddListener(steady);
    std::atomic<bool> stop{false};
    std::atomic<int> churned{0};

    auto notify = [&] {
        while (!stop)
            provider.Notify();
    };
    std::thread a(notify), b(notify);
    std::thread churn([&] {
        while (!stop)
        {
            ICommand* transient = new CCountingCommand;
            provider.AddListener(transient);
            provider.RemoveListener(transient, true);
            ++churned;
        }
    });
    // A fixed amount of overlapping work, however fast the machine.
    EXPECT_TRUE(PollUntil([&] { return steady.runs >= 2000 && churned >= 500; }));
    stop = true;
    a.join();
    b.join();
    churn.join();
    EXPECT_GT(steady.runs, 0);
}

// The notification that finds no listener takes no lock, yet a reader that adds its listener and then
// reads the announced value never misses both the value and the notification (the value's own
// accesses are relaxed: only the provider orders them).
TEST(CMTEventProvider, AListenerAddedDuringANotificationMissesNothing)
{
    constexpr int kRounds = 2000;
    for (int round = 0; round < kRounds; ++round)
    {
        CMTEventProvider provider;
        std::atomic<int> value{0};
        std::atomic<bool> go{false};
        CCountingCommand listener;
        std::thread notifier([&] {
            while (!go.load())
                std::this_thread::yield();
            value.store(1, std::memory_order_relaxed);
            provider.Notify();
        });
        go = true;
        provider.AddListener(listener);
        const bool sawValue = value.load(std::memory_order_relaxed) == 1;
        notifier.join();
        ASSERT_TRUE(sawValue || listener.runs == 1) << "round " << round;
        provider.RemoveListener(listener);
    }
}
