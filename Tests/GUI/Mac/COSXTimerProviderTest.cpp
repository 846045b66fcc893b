/*
 * Checks COSXTimerProvider on the test thread's loop with a manual clock, so that ticks depend on
 * exact times instead of real waiting. Each test adds commands with a period in milliseconds,
 * moves the clock through Advance, which also turns the loop once, and counts the runs in an
 * STrace. Commands stay the caller's unless RemoveTimer is told to delete them.
 */
#include "GUI/Mac/GUITestSupport.h"

#include "Orvak/GUI/Mac/COSXTimerProvider.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <memory>

using OrvakTest::CTracedCommand;
using OrvakTest::kMs;
using OrvakTest::STrace;
using Orvak::Core::ICommand;
using Orvak::GUI::COSXTimerProvider;
using Platform::Foundation::CManualClock;
using Platform::Foundation::CScopedClockSource;
using Platform::Foundation::CThread;

namespace
{
// Timers on the test thread's own loop, on a clock that only the test moves.
class OSXTimerProvider : public ::testing::Test
{
protected:
    // Moves the clock, then gives every due timer its turn.
    void Advance(int ms)
    {
        m_clock.Advance(static_cast<uint64_t>(ms) * kMs);
        m_self->RunLoop().RunOnce(0);
    }

    const std::shared_ptr<CThread> m_self = CThread::Current();
    CManualClock m_clock{1000 * kMs};
    // Declared after m_clock, so it is destroyed first and the clock outlives its use as the
    // source.
    CScopedClockSource m_scopedClock{m_clock};
};
} // namespace

TEST_F(OSXTimerProvider, AFirstTickComesOnePeriodAfterAddingThenEveryPeriod)
{
    COSXTimerProvider provider(m_self);
    STrace trace;
    CTracedCommand command(trace);
    provider.AddTimer(40, &command);
    // Turning the loop with no time passed shows that adding causes no immediate tick. The timer
    // then stays quiet at 39 and ticks at 40, 80 and 120, which makes three runs.
    Advance(0);
    Advance(39);
    EXPECT_EQ(trace.runs.load(), 0);
    Advance(1);
    EXPECT_EQ(trace.runs.load(), 1);
    Advance(40);
    Advance(40);
    EXPECT_EQ(trace.runs.load(), 3);
    EXPECT_FALSE(trace.ranElsewhere.load());

    // RemoveTimer takes the pointer by reference and may clear it, so it needs a variable of type
    // ICommand*; without the delete flag the variable must come back unchanged.
    ICommand* removed = &command;
    provider.RemoveTimer(removed, false);
    EXPECT_EQ(removed, &command);
    Advance(40);
    EXPECT_EQ(trace.runs.load(), 3);
    EXPECT_FALSE(trace.deleted.load());
}

TEST_F(OSXTimerProvider, AddingACommandAgainReplacesItsTimer)
{
    COSXTimerProvider provider(m_self);
    STrace trace;
    CTracedCommand command(trace);
    provider.AddTimer(40, &command);
    Advance(20);
    // Replaced at 20, so the next tick is due at 120. The steps reach 40, where the old timer
    // would have ticked, then 100, and only then 120; the following tick comes at 220.
    provider.AddTimer(100, &command);
    Advance(20);
    Advance(60);
    EXPECT_EQ(trace.runs.load(), 0) << "the first period is gone";
    Advance(20);
    EXPECT_EQ(trace.runs.load(), 1);
    Advance(100);
    EXPECT_EQ(trace.runs.load(), 2) << "one timer, not two";
}

TEST_F(OSXTimerProvider, RemovingWithTheDeleteFlagDeletesTheCommandWithOrWithoutATimer)
{
    for (const bool hasThread : {true, false})
    {
        COSXTimerProvider provider(hasThread ? m_self : nullptr);
        STrace timed;
        STrace untimed;
        ICommand* timedCommand = new CTracedCommand(timed);
        ICommand* untimedCommand = new CTracedCommand(untimed);
        provider.AddTimer(10, timedCommand);
        provider.RemoveTimer(timedCommand, true);
        // This command was never added, yet the delete flag still applies: deletion must not
        // depend on finding a timer.
        provider.RemoveTimer(untimedCommand, true);
        EXPECT_EQ(timedCommand, nullptr);
        EXPECT_EQ(untimedCommand, nullptr);
        EXPECT_TRUE(timed.deleted.load());
        EXPECT_TRUE(untimed.deleted.load());
        // A null command must be harmless both when removing and when adding.
        ICommand* none = nullptr;
        provider.RemoveTimer(none, true);
        provider.AddTimer(10, nullptr);
        Advance(10);
        EXPECT_EQ(timed.runs + untimed.runs, 0);
    }
}

TEST_F(OSXTimerProvider, WithoutARunLoopNothingTicks)
{
    COSXTimerProvider provider(nullptr);
    STrace trace;
    CTracedCommand command(trace);
    provider.AddTimer(10, &command);
    Advance(100);
    EXPECT_EQ(trace.runs.load(), 0);
}

TEST_F(OSXTimerProvider, ZeroPeriodsTickOnceAndTheDestructorStopsEveryTimer)
{
    STrace once;
    STrace repeating;
    // Declared outside the inner block so that the commands and their traces outlive the provider
    // and can be checked after its destructor.
    CTracedCommand onceCommand(once);
    CTracedCommand repeatingCommand(repeating);
    {
        COSXTimerProvider provider(m_self);
        provider.AddTimer(0, &onceCommand);
        provider.AddTimer(10, &repeatingCommand);
        Advance(10);
        Advance(10);
        EXPECT_EQ(once.runs.load(), 1);
        EXPECT_EQ(repeating.runs.load(), 2);
    }
    // A surviving repeating timer would be due for its third tick here.
    Advance(10);
    EXPECT_EQ(repeating.runs.load(), 2);
    EXPECT_FALSE(repeating.deleted.load()) << "the provider never owns its commands";
}

TEST_F(OSXTimerProvider, ATickMayRemoveItsOwnTimer)
{
    COSXTimerProvider provider(m_self);
    STrace trace;
    ICommand* self = nullptr;
    // The lambda captures self by reference because the command's address is not known until it is
    // built; self is filled in before the first tick can happen. The flag is false, as the command
    // is running and lives on the stack.
    CTracedCommand command(trace, std::this_thread::get_id(), [&] { provider.RemoveTimer(self, false); });
    self = &command;
    provider.AddTimer(10, &command);
    Advance(10);
    // A second period passes to show that the removal made during the tick lasts and the timer is
    // not armed again.
    Advance(10);
    EXPECT_EQ(trace.runs.load(), 1);
}
