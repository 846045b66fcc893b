#include "Support/CountingCommand.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/FakeTimerProvider.h"

#include "Orvak/System/CTimerWithThreadSynchronization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvak::Core::ICommand;
using Orvak::System::CTimerWithThreadSynchronization;
using OrvakTest::CCountingCommand;
using OrvakTest::CFakeThreadInvoker;
using OrvakTest::CFakeTimerProvider;

namespace
{
// Ticks come from a fake provider when the test says so; posted ticks wait in a fake invoker until
// the test runs them, which is how the invoker's thread is "blocked".
class TimerWithThreadSynchronizationTest : public ::testing::Test
{
protected:
    // Ticks the provider `count` times and answers at which of those ticks (1-based) a post was made.
    std::vector<int> TickAndSeePosts(int count)
    {
        std::vector<int> postedAt;
        for (int i = 1; i <= count; ++i)
        {
            const int before = invoker.Posts();
            provider.Tick();
            if (invoker.Posts() != before)
                postedAt.push_back(i);
        }
        return postedAt;
    }

    std::string trace;
    CFakeTimerProvider provider{&trace};
    CFakeThreadInvoker invoker;
    std::unique_ptr<CTimerWithThreadSynchronization> timer =
        std::make_unique<CTimerWithThreadSynchronization>(&provider, &invoker);
    CCountingCommand command;
};
} // namespace

TEST_F(TimerWithThreadSynchronizationTest, ABlockedThreadGetsOneWaitingTickAndAnotherAfterSixteenSkipped)
{
    timer->AddTimer(10, &command);
    EXPECT_EQ(TickAndSeePosts(40), (std::vector<int>{1, 18, 35}));
    EXPECT_EQ(command.runs.load(), 0);

    // The thread resumes: the waiting ticks run back to back, then ticking is normal again.
    EXPECT_EQ(invoker.RunQueued(), 3);
    EXPECT_EQ(command.runs.load(), 3);
    EXPECT_EQ(TickAndSeePosts(1), (std::vector<int>{1}));
    EXPECT_EQ(invoker.RunQueued(), 1);
    EXPECT_EQ(TickAndSeePosts(1), (std::vector<int>{1}));
    EXPECT_EQ(invoker.RunQueued(), 1);
    EXPECT_EQ(command.runs.load(), 5);
}

TEST_F(TimerWithThreadSynchronizationTest, EveryPostStartsTheSkipCountAfreshAndRunningATickLeavesIt)
{
    timer->AddTimer(10, &command);
    EXPECT_EQ(TickAndSeePosts(11), (std::vector<int>{1})); // ten skipped
    invoker.RunQueued();                                     // ready again, ten still counted
    // A normal post resets the count: the next forced post comes after sixteen more skips, not six.
    EXPECT_EQ(TickAndSeePosts(18), (std::vector<int>{1, 18}));
}

TEST_F(TimerWithThreadSynchronizationTest, ATickWhoseTimerWasRemovedRunsNothing)
{
    CCountingCommand other;
    timer->AddTimer(10, &command);
    timer->AddTimer(10, &other);
    provider.Tick();
    ASSERT_EQ(invoker.Queued(), 2);

    ICommand* removed = &command;
    timer->RemoveTimer(removed, false);
    EXPECT_EQ(removed, &command) << "not deleted without the flag";
    invoker.RunQueued();
    EXPECT_EQ(command.runs.load(), 0);
    EXPECT_EQ(other.runs.load(), 1);
    EXPECT_EQ(TickAndSeePosts(1), (std::vector<int>{1})) << "only the remaining timer ticks";
}

TEST_F(TimerWithThreadSynchronizationTest, DestroyingTheTimerWithTicksQueuedIsSafe)
{
    timer->AddTimer(10, &command);
    provider.Tick();
    ASSERT_EQ(invoker.Queued(), 1);
    timer.reset();
    // The provider keeps no adapter of a destroyed timer...
    trace.clear();
    provider.Tick();
    EXPECT_EQ(invoker.Posts(), 1);
    // ...and a tick still queued on the invoker's thread finds nobody.
    EXPECT_EQ(invoker.RunQueued(), 1);
    EXPECT_EQ(command.runs.load(), 0);
}

TEST_F(TimerWithThreadSynchronizationTest, AddingACommandAgainKeepsOneAdapterWithTheNewPeriod)
{
    timer->AddTimer(10, &command);
    timer->AddTimer(25, &command);
    timer->AddTimer(10, nullptr);
    EXPECT_EQ(trace, "Add(10,?) Add(25,?)");
    EXPECT_EQ(TickAndSeePosts(1), (std::vector<int>{1}));
    EXPECT_EQ(invoker.Queued(), 1) << "one adapter, one tick";
}

TEST_F(TimerWithThreadSynchronizationTest, RemovingWithTheDeleteFlagDeletesTheCommand)
{
    bool deleted = false;
    class CWatched final : public ICommand
    {
    public:
        explicit CWatched(bool& deleted) : m_deleted(deleted) {}
        ~CWatched() override { m_deleted = true; }
        void Execute() override {}

    private:
        bool& m_deleted;
    };
    ICommand* timed = new CWatched(deleted);
    timer->AddTimer(10, timed);
    timer->RemoveTimer(timed, true);
    EXPECT_EQ(timed, nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(trace, "Add(10,?) Remove(?)");

    bool alsoDeleted = false;
    ICommand* untimed = new CWatched(alsoDeleted);
    timer->RemoveTimer(untimed, true);
    EXPECT_EQ(untimed, nullptr);
    EXPECT_TRUE(alsoDeleted);
}

TEST_F(TimerWithThreadSynchronizationTest, ARefusedTickIsNotCountedAsWaiting)
{
    timer->AddTimer(10, &command);
    invoker.SetRefuse(true);
    EXPECT_EQ(TickAndSeePosts(3), (std::vector<int>{1, 2, 3}));
    invoker.SetRefuse(false);
    EXPECT_EQ(TickAndSeePosts(3), (std::vector<int>{1}));
    invoker.RunQueued();
    EXPECT_EQ(command.runs.load(), 1);
}

TEST_F(TimerWithThreadSynchronizationTest, ACommandMayRemoveItsOwnTimerOrDestroyTheTimerFromItsTick)
{
    ICommand* self = &command;
    command.SetAction([&] { timer->RemoveTimer(self, false); });
    timer->AddTimer(10, &command);
    provider.Tick();
    invoker.RunQueued();
    EXPECT_EQ(command.runs.load(), 1);
    EXPECT_EQ(TickAndSeePosts(2), (std::vector<int>{}));

    CCountingCommand destroyer([&] { timer.reset(); });
    timer->AddTimer(10, &destroyer);
    provider.Tick();
    invoker.RunQueued();
    EXPECT_EQ(destroyer.runs.load(), 1);
    EXPECT_EQ(timer, nullptr);
}
