/*
 * Runs a timer whose ticks come from a real loop thread and are posted to a fake invoker, where
 * they wait until the test calls RunQueued. Commands therefore run on the test's thread, at
 * moments the test picks. WaitForPosts bridges the two threads, and LastPoster tells which thread
 * object posted last, so a test can see whether a loop was kept, ended or replaced.
 */
#include "Support/CountingCommand.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/FakeTimerProvider.h"

#include "Orvak/System/CThreadedTimer.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <memory>

using Orvak::Core::ICommand;
using Orvak::System::CThreadedTimer;
using OrvakTest::CCountingCommand;
using OrvakTest::CFakeThreadInvoker;
using PlatformThread = Platform::Foundation::CThread;

namespace
{
// Real time on the timer's own loop thread; the ticks queue in a fake invoker that the test runs.
class ThreadedTimerTest : public ::testing::Test
{
protected:
    CFakeThreadInvoker invoker;
    CCountingCommand command;
    CCountingCommand enabledChanged;
};
} // namespace

TEST_F(ThreadedTimerTest, BuiltEnabledItTicksFromItsOwnThreadAndCommandsRunOnTheInvokers)
{
    CThreadedTimer timer(&invoker, true);
    EXPECT_TRUE(timer.IsEnabled());
    timer.AddTimer(1, &command);
    ASSERT_TRUE(invoker.WaitForPosts(1));
    const std::shared_ptr<PlatformThread> ticker = invoker.LastPoster();
    EXPECT_FALSE(ticker->IsCurrent());
    EXPECT_EQ(command.runs.load(), 0) << "the command waits for the invoker's thread";
    EXPECT_GE(invoker.RunQueued(), 1);
    EXPECT_EQ(command.runs.load(), 1);

    // RemoveTimer takes the pointer by reference, so it needs a variable; false keeps it from
    // deleting a command the fixture owns.
    ICommand* removed = &command;
    timer.RemoveTimer(removed, false);
}

TEST_F(ThreadedTimerTest, EnablingTwiceStartsOneLoopAndNotifiesOnce)
{
    CThreadedTimer timer(&invoker, false);
    timer.GetEnabledChangedEventProvider().AddListener(enabledChanged);
    timer.AddTimer(1, &command);
    timer.SetEnabled(true);
    timer.SetEnabled(true);
    EXPECT_EQ(enabledChanged.runs.load(), 1);

    ASSERT_TRUE(invoker.WaitForPosts(1));
    const std::shared_ptr<PlatformThread> first = invoker.LastPoster();
    invoker.RunQueued();
    // The count covers all posts so far, so 2 asks for one beyond the first.
    ASSERT_TRUE(invoker.WaitForPosts(2));
    EXPECT_EQ(invoker.LastPoster(), first) << "the same loop thread goes on ticking";

    timer.SetEnabled(false);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsEnabled());
    EXPECT_EQ(enabledChanged.runs.load(), 2);
    timer.GetEnabledChangedEventProvider().RemoveListener(enabledChanged);
}

TEST_F(ThreadedTimerTest, DisablingReturnsOnceTheLoopThreadEndedAndEarlierTicksStillRun)
{
    CThreadedTimer timer(&invoker, true);
    timer.AddTimer(1, &command);
    ASSERT_TRUE(invoker.WaitForPosts(1));
    const std::shared_ptr<PlatformThread> ticker = invoker.LastPoster();

    timer.SetEnabled(false);
    EXPECT_TRUE(ticker->HasEnded());
    // The loop thread has ended, so this number can't grow any more and the exact comparisons
    // below hold.
    const int posts = invoker.Posts();
    EXPECT_EQ(invoker.RunQueued(), posts);
    EXPECT_EQ(command.runs.load(), posts);

    // The timer kept its entry: a restart ticks again, on a new thread.
    timer.SetEnabled(true);
    ASSERT_TRUE(invoker.WaitForPosts(posts + 1));
    // ticker still holds the old thread object, so a new one can't share its address and pass for
    // it.
    EXPECT_NE(invoker.LastPoster(), ticker);
    timer.SetEnabled(false);
}

TEST_F(ThreadedTimerTest, DestroyingItWhileEnabledWithTicksQueuedIsSafe)
{
    auto timer = std::make_unique<CThreadedTimer>(&invoker, true);
    timer->AddTimer(1, &command);
    ASSERT_TRUE(invoker.WaitForPosts(1));
    timer.reset();
    // The queue belongs to the invoker and outlives the timer: the posted calls still execute, but
    // no longer reach the command.
    EXPECT_GE(invoker.RunQueued(), 1);
    EXPECT_EQ(command.runs.load(), 0) << "ticks of a destroyed timer find nobody";
}
