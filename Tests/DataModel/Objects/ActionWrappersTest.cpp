/*
 * Checks the wrappers that turn member functions of a target into an action with an enabled state
 * and an event for its changes. The direct wrapper calls the member within Execute; the
 * asynchronous one posts the call to an invoker, and it runs when the queue does. Which member
 * pointers are given decides where the enabled state comes from and who announces a change: the
 * wrapper itself or the target's own event.
 */
#include "Orvak/DataModel/Objects/TActionWrapper.h"
#include "Orvak/DataModel/Objects/TConstAsyncActionWrapper.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/IHistoryManager.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Support/EventCounter.h"
#include "Support/FakeThreadInvoker.h"

#include <gtest/gtest.h>

#include <memory>

using Orvak::DataModel::Objects::TActionWrapper;
using Orvak::DataModel::Objects::TConstAsyncActionWrapper;
using Orvak::Serialization::IHistoryManager;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeThreadInvoker;

namespace
{
// A target with every kind of member a wrapper may call.
class CTarget
{
public:
    void Run() { ++runs; }
    bool CanRun() { return canRun; }
    // Notifies on each call, even when the value stays the same.
    void SetCanRun(bool value)
    {
        canRun = value;
        m_changed.Notify();
    }
    // Leaves the announcement to the wrapper, for the case where the target offers no event.
    void SetCanRunQuietly(bool value) { canRun = value; }
    Orvak::Core::IEventProvider& CanRunChanged() { return m_changed; }

    int runs = 0;
    bool canRun = true;

private:
    Orvak::Core::CEventProvider m_changed;
};

// One int of state, for a real undo history.
class CCounterState : public Orvak::Serialization::ISerializable
{
public:
    // The key must be the one that DeSerialize reads, or an undo could not bring the value back.
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteInt("value", value);
    }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override
    {
        return stream.ReadInt("value", value);
    }
    int value = 0;
};
} // namespace

// With only the run member given, the wrapper keeps the enabled state itself, starting at true.
TEST(ActionWrapper, WithoutAnIsEnabledMemberItIsEnabledUntilDisabledAndFiresOncePerChange)
{
    CTarget target;
    TActionWrapper<CTarget> action(target, &CTarget::Run);
    CEventCounter changed(action.GetEnabledChangedEventProvider());
    EXPECT_TRUE(action.IsEnabled());
    action.SetEnabled(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 1);
    action.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 1) << "no change, no event";
    action.Execute();
    EXPECT_EQ(target.runs, 1) << "a disabled wrapper still runs: its state is for whoever shows it";
}

TEST(ActionWrapper, WithAnIsEnabledMemberItFollowsTheTargetAndSetEnabledComparesWithTheLastAnswer)
{
    CTarget target;
    TActionWrapper<CTarget> action(target, &CTarget::Run, &CTarget::CanRun);
    CEventCounter changed(action.GetEnabledChangedEventProvider());
    target.canRun = false;
    // Asking also makes the wrapper remember the answer, here false, and SetEnabled compares with
    // that memory.
    EXPECT_FALSE(action.IsEnabled());
    action.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 0) << "equal to the last answer";
    target.canRun = true;
    action.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 0) << "the target changed unasked: the last answer still counts";
    // Asking again refreshes the remembered answer to true, so the next SetEnabled(false) is a
    // difference and fires.
    EXPECT_TRUE(action.IsEnabled());
    action.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST(ActionWrapper, ASetEnabledMemberIsCalledAndTheTargetsOwnEventAnnouncesTheChange)
{
    struct SCase
    {
        bool withEvent;
        int expectedEvents;
    };
    // One event is expected either way. With the quiet setter the wrapper must fire itself; with
    // the notifying setter it passes the target's event on and must not add a second one.
    for (const SCase& c : {SCase{false, 1}, SCase{true, 1}})
    {
        CTarget target;
        TActionWrapper<CTarget> action(target, &CTarget::Run, nullptr, c.withEvent ? &CTarget::CanRunChanged : nullptr,
                                       c.withEvent ? &CTarget::SetCanRun : &CTarget::SetCanRunQuietly);
        CEventCounter changed(action.GetEnabledChangedEventProvider());
        action.SetEnabled(false);
        EXPECT_FALSE(target.canRun);
        EXPECT_EQ(changed.GetCount(), c.expectedEvents) << "with the target's event: " << c.withEvent;
    }
}

TEST(ActionWrapper, TheListenerLeavesTheTargetsEventWithTheWrapper)
{
    CTarget target;
    auto action = std::make_unique<TActionWrapper<CTarget>>(target, &CTarget::Run, &CTarget::CanRun,
                                                            &CTarget::CanRunChanged);
    {
        // The counter listens to the wrapper's provider, so this block ends before the wrapper is
        // destroyed.
        CEventCounter changed(action->GetEnabledChangedEventProvider());
        target.SetCanRun(false);
        EXPECT_EQ(changed.GetCount(), 1);
    }
    action.reset();
    target.SetCanRun(true);  // would reach a destroyed listener (ASan)
}

TEST(AsyncActionWrapper, TheUndoActionFollowsCanUndoAndPostsUndoEvenWhenItCannotUndo)
{
    CCounterState state;
    Orvak::Serialization::CIncrementalHistoryManager history(&state);
    CFakeThreadInvoker invoker;
    // Declared after the history and the invoker, so it is destroyed first and can still take its
    // listener off the history's event.
    TConstAsyncActionWrapper<IHistoryManager> undo(invoker, history, &IHistoryManager::Undo, &IHistoryManager::CanUndo,
                                                   &IHistoryManager::GetCanUndoChangedEventProvider);
    CEventCounter changed(undo.GetEnabledChangedEventProvider());
    EXPECT_FALSE(undo.IsEnabled());
    // The wrapper does not ask CanUndo before it posts; the undo that then runs finds no step to
    // take.
    undo.Execute();
    EXPECT_EQ(invoker.Posts(), 1) << "posted although nothing can be undone";
    EXPECT_EQ(invoker.RunQueued(), 1);

    // The first record stores 0 as the starting point and the second stores 1, which gives exactly
    // one step back.
    history.Record();
    state.value = 1;
    history.Record();
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 1);
    undo.Execute();
    EXPECT_EQ(state.value, 1) << "nothing runs before the invoker does";
    invoker.RunQueued();
    EXPECT_EQ(state.value, 0);
    // The only step is used up, so CanUndo turns false again and the history's event brings the
    // second change.
    EXPECT_FALSE(undo.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 2);
}

// Posts are not merged: each Execute queues its own call of the member, and with no member to ask,
// the wrapper counts as enabled.
TEST(AsyncActionWrapper, TwoExecutesBeforeTheInvokerRunsRunTheMemberTwice)
{
    CTarget target;
    CFakeThreadInvoker invoker;
    TConstAsyncActionWrapper<CTarget> action(invoker, target, &CTarget::Run);
    EXPECT_TRUE(action.IsEnabled());
    action.Execute();
    action.Execute();
    EXPECT_EQ(target.runs, 0);
    EXPECT_EQ(invoker.RunQueued(), 2);
    EXPECT_EQ(target.runs, 2);
}

// The queued command outlives its wrapper. It is still run, hence the count of 1, but it must
// notice that the wrapper is gone and leave the target alone.
TEST(AsyncActionWrapper, APostStillQueuedWhenTheWrapperGoesRunsNothing)
{
    CTarget target;
    CFakeThreadInvoker invoker;
    auto action = std::make_unique<TConstAsyncActionWrapper<CTarget>>(invoker, target, &CTarget::Run,
                                                                      &CTarget::CanRun, &CTarget::CanRunChanged);
    action->Execute();
    action.reset();
    EXPECT_EQ(invoker.RunQueued(), 1);
    EXPECT_EQ(target.runs, 0);
    target.SetCanRun(false);  // the listener left with the wrapper (ASan)
}
