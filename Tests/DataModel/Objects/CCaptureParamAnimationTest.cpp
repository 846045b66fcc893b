/*
 * Exercises an animation that stands in front of a target parameter: setting the animation stores
 * the wanted value at once, and timer ticks then move the target there in equal steps. Time is
 * moved by hand, so a glide advances when a test ticks. At rest the animation follows changes that
 * others make to the target; during a glide it keeps its own value and writes over theirs. With
 * the initial settings a glide takes five ticks of 50 ms, which explains many of the expected
 * numbers.
 */
#include "Support/EventCounter.h"
#include "Support/FakeTimerProvider.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureParamAnimation.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeTimerProvider;

namespace
{
// An animation in front of a target parameter "Mix" on 0..1, on time that only the test moves.
class AnimationTest : public OrvakTest::CManualTimeTest
{
protected:
    AnimationTest()
    {
        // m_animation is built before this body runs, so it is already attached and has to pick up
        // both the description and the 0.25 by following the target.
        m_target.GetInfo().SetInfo(
            CParamInfo(kParamTypeContinuous, 0.0f, 1.0f, 0.5f, "Mix", "%", nullptr, nullptr, 0));
        m_target.SetValue(0.25f);
    }

    void Tick(int milliseconds = 50) { TickAfter(milliseconds); }

    // Ticks every 50 ms until a tick writes nothing more; answers the number of ticks that wrote.
    int TickUntilAtRest()
    {
        CEventCounter writes(m_target.GetValueSetEventProvider());
        int ticks = 0;
        // The cap ends the loop even if a glide never came to rest. The last tick, which wrote
        // nothing, is not counted.
        for (int i = 0; i < 20; ++i)
        {
            Tick();
            if (writes.Take() == 0)
                break;
            ++ticks;
        }
        return ticks;
    }

    CCaptureParam m_target;
    // Declared after m_target, so it is destroyed first, while the target it is attached to still
    // exists.
    CCaptureParamAnimation m_animation{&timer, &m_target};
};
} // namespace

TEST_F(AnimationTest, StartsWhereTheTargetIsWithItsDescription)
{
    EXPECT_EQ(m_animation.GetValue(), 0.25f);
    EXPECT_STREQ(m_animation.GetInfo().GetName(), "Mix");
    EXPECT_EQ(m_animation.GetInfo().GetMax(), 1.0f);
    EXPECT_TRUE(m_animation.IsEnabled());
    EXPECT_EQ(m_animation.GetRefreshTime(), 50);

    m_target.GetInfo().SetUnit("dB");
    EXPECT_STREQ(m_animation.GetInfo().GetUnit(), "dB");
}

TEST_F(AnimationTest, SettingTheValueGlidesTheTargetThere)
{
    CEventCounter changed(m_animation.GetValueChangedEventProvider());
    m_animation.SetValue(0.75f);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(m_animation.GetValue(), 0.75f);
    EXPECT_EQ(m_target.GetValue(), 0.25f);
    Tick();
    // A fifth of the way: (0.75 - 0.25) / 5 = 0.1 for each tick, so four more writes remain.
    EXPECT_NEAR(m_target.GetValue(), 0.35f, 1e-6f);
    // The animation keeps the value asked for while the target moves.
    EXPECT_EQ(m_animation.GetValue(), 0.75f);
    EXPECT_EQ(TickUntilAtRest(), 4);
    EXPECT_EQ(m_target.GetValue(), 0.75f);
    EXPECT_EQ(m_animation.GetValue(), 0.75f);
    EXPECT_EQ(changed.Take(), 0);
}

TEST_F(AnimationTest, AnOutOfRangeValueAnimatesToTheBoundAndFiresEachTime)
{
    CEventCounter changed(m_animation.GetValueChangedEventProvider());
    m_animation.SetValue(3.0f);
    EXPECT_EQ(m_animation.GetValue(), 1.0f);
    EXPECT_EQ(TickUntilAtRest(), 5);
    EXPECT_EQ(m_target.GetValue(), 1.0f);
    // The stored value is the clamped one, so the same value given again counts as new.
    m_animation.SetValue(3.0f);
    EXPECT_EQ(changed.Take(), 2);
    // In range, the same value twice is one change.
    m_animation.SetValue(0.5f);
    m_animation.SetValue(0.5f);
    EXPECT_EQ(changed.Take(), 1);

    m_animation.SetValue(-2.0f);
    EXPECT_EQ(m_animation.GetValue(), 0.0f);
    // NaN compares false with both bounds, so where it lands depends on how a clamp is written;
    // the upper bound is the result to keep.
    m_animation.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m_animation.GetValue(), 1.0f);
}

TEST_F(AnimationTest, DisabledItMovesAtOnceAndEnabledAgainItGlides)
{
    CEventCounter enabledChanged(m_animation.GetEnabledChangedEventProvider());
    m_animation.SetEnabled(false);
    m_animation.SetEnabled(false);
    EXPECT_EQ(enabledChanged.Take(), 1);
    m_animation.SetValue(0.9f);
    EXPECT_EQ(m_target.GetValue(), 0.9f);

    // A duration set while disabled waits for the next enabling.
    m_animation.SetDuration(100);
    m_animation.SetValue(0.1f);
    EXPECT_EQ(m_target.GetValue(), 0.1f);
    m_animation.SetEnabled(true);
    EXPECT_EQ(enabledChanged.Take(), 1);
    m_animation.SetValue(0.6f);
    EXPECT_EQ(m_target.GetValue(), 0.1f);
    // 100 ms at a refresh time of 50 ms makes two steps, where the initial duration took five.
    EXPECT_EQ(TickUntilAtRest(), 2);
    EXPECT_EQ(m_target.GetValue(), 0.6f);
}

TEST_F(AnimationTest, AnotherWritersChangeAtRestIsAdoptedWithoutMovement)
{
    CEventCounter changed(m_animation.GetValueChangedEventProvider());
    CEventCounter writes(m_target.GetValueSetEventProvider());
    m_target.SetValue(0.8f);
    EXPECT_EQ(m_animation.GetValue(), 0.8f);
    EXPECT_EQ(changed.Take(), 1);
    Tick();
    Tick();
    // The one write is the test's own; the animation took over 0.8 without writing it back.
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(m_target.GetValue(), 0.8f);
}

TEST_F(AnimationTest, AnotherWritersChangeDuringAGlideIsNotAdopted)
{
    m_animation.SetValue(1.0f);
    Tick();
    m_target.SetValue(0.0f);
    EXPECT_EQ(m_animation.GetValue(), 1.0f);
    // The next step overwrites it.
    Tick();
    // Steps are counted from the start of the glide, not from where the target stands now: 0.25 +
    // 2 * 0.75 / 5 = 0.55.
    EXPECT_NEAR(m_target.GetValue(), 0.55f, 1e-6f);

    // Unless it is the animation's own value: the glide ends there.
    m_target.SetValue(1.0f);
    EXPECT_EQ(TickUntilAtRest(), 0);
    EXPECT_EQ(m_target.GetValue(), 1.0f);
    // At rest again, changes are adopted.
    m_target.SetValue(0.3f);
    EXPECT_EQ(m_animation.GetValue(), 0.3f);
}

TEST_F(AnimationTest, CaptureHoldsTheTargetUntilTheGlideEnds)
{
    CEventCounter started(m_animation.GetCaptureEventProvider());
    CEventCounter released(m_animation.GetReleaseEventProvider());
    m_animation.Capture();
    m_animation.Capture();
    EXPECT_EQ(started.Take(), 1);
    EXPECT_TRUE(m_target.IsCaptured());
    m_animation.SetValue(1.0f);
    Tick();
    m_animation.Release();
    m_animation.Release();
    EXPECT_EQ(released.Take(), 1);
    EXPECT_FALSE(m_animation.IsCaptured());
    // The animation's own capture has ended, but the target stays held until the last step, so the
    // rest of the glide still runs inside one capture.
    EXPECT_TRUE(m_target.IsCaptured());
    TickUntilAtRest();
    EXPECT_FALSE(m_target.IsCaptured());
}

TEST_F(AnimationTest, PausedItLeavesTheTargetAloneAndResumedItGlides)
{
    m_animation.SetPaused(true);
    m_animation.SetValue(0.75f);
    EXPECT_EQ(TickUntilAtRest(), 0);
    EXPECT_EQ(m_target.GetValue(), 0.25f);
    m_animation.SetPaused(false);
    // Ticks during the pause used up none of the glide, so it still takes its five steps.
    EXPECT_EQ(TickUntilAtRest(), 5);
    EXPECT_EQ(m_target.GetValue(), 0.75f);
}

TEST_F(AnimationTest, RefreshTimeReregistersTheGlidesTick)
{
    // Drops what was logged during construction. Setting the refresh time it already has must not
    // touch the timer, while a new one replaces the registration even with no glide under way.
    timer.calls.clear();
    m_animation.SetRefreshTime(50);
    EXPECT_EQ(timer.calls, "");
    m_animation.SetRefreshTime(25);
    EXPECT_EQ(timer.calls, "Remove(?) Add(25,?)");
    EXPECT_EQ(m_animation.GetRefreshTime(), 25);
}

TEST_F(AnimationTest, ConnectDisconnectAndDestructionLeaveNothingBehind)
{
    CCaptureParam other;
    other.GetInfo().SetMax(10.0f);
    other.SetValue(4.0f);
    m_animation.SetValue(1.0f);
    Tick();
    // Called in mid-glide: the animation gives up its way to 1.0 and takes over the new target's
    // value and description.
    m_animation.Connect(other);
    EXPECT_EQ(m_animation.GetValue(), 4.0f);
    EXPECT_EQ(m_animation.GetInfo().GetMax(), 10.0f);
    // The old target moves no more and is no longer followed.
    const float left = m_target.GetValue();
    TickUntilAtRest();
    EXPECT_EQ(m_target.GetValue(), left);
    m_target.SetValue(0.0f);
    EXPECT_EQ(m_animation.GetValue(), 4.0f);

    m_animation.Disconnect();
    m_animation.SetValue(6.0f);
    TickUntilAtRest();
    EXPECT_EQ(other.GetValue(), 4.0f);

    {
        auto animation = std::make_unique<CCaptureParamAnimation>(&timer, &other);
        animation->SetValue(9.0f);
        Tick();
        animation.reset();
    }
    // Under the sanitizers a tick or listener left behind would be a use after free here.
    const float reached = other.GetValue();
    Tick();
    // After the tick, these two calls raise the value and the description events, two more places
    // where a destroyed animation could still be registered.
    other.SetValue(1.0f);
    other.GetInfo().SetName("after");
    // A value above 4.0 proves that the glide towards 9.0 was under way when the animation was
    // destroyed.
    EXPECT_GT(reached, 4.0f);
}

TEST(Animation, WithoutATargetTheValueClampsToTheEmptyDescription)
{
    CFakeTimerProvider timers;
    CCaptureParamAnimation animation(&timers, nullptr);
    CEventCounter changed(animation.GetValueChangedEventProvider());
    // The empty description turns 0.5 into 0.0, and the set still raises one event. The tick at
    // the end must cope with having no target to write to.
    animation.SetValue(0.5f);
    EXPECT_EQ(animation.GetValue(), 0.0f);
    EXPECT_EQ(changed.Take(), 1);
    timers.Tick();
}
