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
