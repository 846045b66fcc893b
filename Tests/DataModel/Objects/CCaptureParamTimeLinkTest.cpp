/*
 * Checks how a target parameter follows a source parameter over time through a link between them.
 * A change of the source starts a glide, each timer tick then writes one step to the target, and
 * the last step lands exactly on the end value. A capture of the source holds the target at once,
 * while a release waits for a running glide to end. Time moves only when a test moves it, so the
 * tests can assert exact numbers of ticks and writes. Most of them share the fixture's pair on
 * 0..1, with steps of 50 ms over a glide of 250 ms.
 */
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"
#include "Support/FakeTimerProvider.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Platform/Foundation/MonotonicClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeTimerProvider;
using Platform::Foundation::CManualClock;
using Platform::Foundation::CScopedClockSource;

namespace
{
// A source and a target on 0..1 joined by an enabled time link, on time that only the test moves.
class TimeLinkTest : public OrvakTest::CManualTimeTest
{
protected:
    TimeLinkTest()
    {
        for (CCaptureParam* param : {&m_source, &m_target})
        {
            param->GetInfo().SetMax(1.0f);
            param->GetInfo().SetMin(0.0f);
        }
        m_link.SetEnabled(true);
    }

    // Returns the target's value after each tick, so the size of the result is the number of ticks
    // the glide still needed, and it is empty when the link is already at rest. maxTicks keeps a
    // glide that never ends from hanging the test; a caller that expects more than 20 ticks must
    // raise it.
    std::vector<float> TickUntilAtRest(int milliseconds, int maxTicks = 20)
    {
        std::vector<float> values;
        for (int i = 0; i < maxTicks && m_link.IsInTransition(); ++i)
        {
            TickAfter(milliseconds);
            values.push_back(m_target.GetValue());
        }
        return values;
    }

    CCaptureParam m_source;
    CCaptureParam m_target;
    // Declared after both parameters, so it is destroyed before them and never outlives the
    // objects whose addresses it was given.
    CCaptureParamTimeLink m_link{&timer, &m_source, &m_target};
};
} // namespace

TEST_F(TimeLinkTest, GlidesInStepsAndEndsExactlyOnTheSourceValue)
{
    // Counts the set event and not the changed event, because a set is also notified when it
    // stores the value already there. A superfluous write would therefore show up in the count.
    CEventCounter writes(m_target.GetValueSetEventProvider());
    m_source.SetValue(1.0f);
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_TRUE(m_link.IsInTransition());

    // Each tick covers 50 of 250 ms, a fifth of the way, so going from 0 to 1 takes five ticks
    // with steps of 0.2.
    const std::vector<float> values = TickUntilAtRest(50);
    ASSERT_EQ(values.size(), 5u);
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-6f) << "tick " << i;
    // Compared exactly, unlike the steps before it: the end must be the source's value itself, not
    // a rounded result of the interpolation.
    EXPECT_EQ(values[4], 1.0f);
    EXPECT_EQ(writes.Take(), 5);

    // Idle ticks write nothing.
    TickAfter(50);
    TickAfter(50);
    EXPECT_EQ(writes.Take(), 0);
}

TEST_F(TimeLinkTest, TransitionCases)
{
    struct Case
    {
        const char* name;
        int duration;
        float targetStart;
        float sourceValue;
        float targetAfterChange; // before any tick
        int ticksToRest;
        float targetAtRest;
        int writes;
    };
    // Where the duration is not a multiple of the tick, the last tick overshoots and must still
    // land on the end value. With 130 ms the ticks fall at 50, 100 and 150 ms, so the third one
    // ends the glide after three writes.
    const Case cases[] = {
        {"duration 0 moves within the change", 0, 0.0f, 0.6f, 0.6f, 0, 0.6f, 1},
        {"negative duration moves within the change", -5, 0.0f, 0.3f, 0.3f, 0, 0.3f, 1},
        {"beyond the range ends at the maximum", 250, 0.0f, 5.0f, 0.0f, 5, 1.0f, 5},
        {"an uneven duration still ends on the value", 130, 0.0f, 0.7f, 0.0f, 3, 0.7f, 3},
        // 0.7 + 1·(0.1 − 0.7) is not 0.1 in single precision.
        {"a glide downward ends exactly on the value", 250, 0.7f, 0.1f, 0.7f, 5, 0.1f, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCaptureParam source;
        CCaptureParam target;
        // The source gets a wider range than the target, so that 5.0 is stored in it unclamped and
        // the limit at 1.0 comes from the target.
        source.GetInfo().SetMax(10.0f);
        target.GetInfo().SetMax(1.0f);
        CCaptureParamTimeLink link(&timer, &source, &target);
        // Set before the link is enabled and before the writes are counted, so the starting value
        // neither takes part in a glide nor adds to the expected number of writes.
        target.SetValue(c.targetStart);
        link.SetDuration(c.duration);
        link.SetEnabled(true);
        CEventCounter writes(target.GetValueSetEventProvider());
        source.SetValue(c.sourceValue);
        EXPECT_EQ(target.GetValue(), c.targetAfterChange);
        // Counted by hand because TickUntilAtRest follows the fixture's link, not the one made for
        // this case.
        int ticks = 0;
        for (; ticks < 20 && link.IsInTransition(); ++ticks)
            TickAfter(50);
        EXPECT_EQ(ticks, c.ticksToRest);
        EXPECT_EQ(target.GetValue(), c.targetAtRest);
        EXPECT_EQ(writes.Take(), c.writes);
    }
}

TEST_F(TimeLinkTest, EqualValuesStartNothing)
{
    m_target.SetValue(0.5f);
    CEventCounter writes(m_target.GetValueSetEventProvider());
    // The target already holds 0.5, so there is no distance to cover and the link must stay at
    // rest instead of running five ticks that write the same value.
    m_source.SetValue(0.5f);
    EXPECT_FALSE(m_link.IsInTransition());
    TickAfter(50);
    EXPECT_EQ(writes.Take(), 0);
}

TEST_F(TimeLinkTest, AnotherWriterReachingTheEndValueEndsTheTransition)
{
    m_source.SetValue(1.0f);
    TickAfter(50);
    m_target.SetValue(1.0f);
    // Created after the foreign write, so only writes by the link are counted. The next tick finds
    // the target at the end value and finishes without writing it again.
    CEventCounter writes(m_target.GetValueSetEventProvider());
    TickAfter(50);
    EXPECT_FALSE(m_link.IsInTransition());
    EXPECT_EQ(writes.Take(), 0);
}

TEST_F(TimeLinkTest, ASecondChangeRestartsFromWhereTheTargetIs)
{
    m_source.SetValue(1.0f);
    TickAfter(50);
    TickAfter(50);
    EXPECT_NEAR(m_target.GetValue(), 0.4f, 1e-6f);
    m_source.SetValue(0.0f);
    TickAfter(50);
    // The new glide starts at 0.4 and covers a fifth of the way to 0 in its first tick: 0.4 + 0.2
    // * (0 - 0.4) = 0.32.
    EXPECT_NEAR(m_target.GetValue(), 0.32f, 1e-6f);
    // The full duration again, counted from the second change.
    EXPECT_EQ(TickUntilAtRest(50).size(), 4u);
    EXPECT_EQ(m_target.GetValue(), 0.0f);
}

TEST_F(TimeLinkTest, AChangeMadeByTheLastStepStartsAGlideThatRunsOn)
{
    // Something that answers the target's arrival by moving the source again.
    OrvakTest::CCountingCommand bounce([this] {
        // The exact comparison works because a glide ends on 1.0 itself. It also stops the
        // exchange after one round, since the second glide ends on 0.5 and leaves the source
        // alone.
        if (m_target.GetValue() == 1.0f)
            m_source.SetValue(0.5f);
    });
    m_target.GetValueChangedEventProvider().AddListener(bounce);
    m_source.SetValue(1.0f);
    // The source changes while the link is still inside its last step. If that step marked the
    // link as at rest after its write, it would wipe out the new glide and the target would stay
    // at 1.0. Two glides of five ticks fit within the limit of 20.
    TickUntilAtRest(50);
    m_target.GetValueChangedEventProvider().RemoveListener(bounce);
    EXPECT_EQ(m_target.GetValue(), 0.5f);
}

TEST_F(TimeLinkTest, TheTargetIsHeldUntilTheGlideAtTheReleaseEnds)
{
    CEventCounter captured(m_target.GetCaptureEventProvider());
    CEventCounter released(m_target.GetReleaseEventProvider());
    m_source.Capture();
    EXPECT_TRUE(m_target.IsCaptured());
    m_source.SetValue(0.5f);
    TickAfter(50);
    m_source.SetValue(1.0f);
    TickAfter(50);
    // The glide started by the second change has run one tick of five here, so the release must be
    // held back until the target arrives.
    m_source.Release();
    EXPECT_TRUE(m_target.IsCaptured());
    std::vector<float> values = TickUntilAtRest(50);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_FALSE(m_target.IsCaptured());
    EXPECT_EQ(captured.Take(), 1);
    EXPECT_EQ(released.Take(), 1);

    // A capture taken again before the glide ends calls the pending release off.
    m_source.Capture();
    m_source.SetValue(0.0f);
    m_source.Release();
    TickAfter(50);
    m_source.Capture();
    TickUntilAtRest(50);
    EXPECT_TRUE(m_target.IsCaptured());
    // The counter was emptied by the earlier Take, so zero means that the end of this second glide
    // sent no release.
    EXPECT_EQ(released.Take(), 0);
}

TEST_F(TimeLinkTest, AReleaseWithNoGlideRunningLetsGoAtOnce)
{
    // Held without moving (a click), or held until the glide had long ended: nothing to wait for.
    m_source.Capture();
    m_source.Release();
    EXPECT_FALSE(m_target.IsCaptured());

    m_source.Capture();
    m_source.SetValue(1.0f);
    TickUntilAtRest(50);
    EXPECT_TRUE(m_target.IsCaptured());
    m_source.Release();
    EXPECT_FALSE(m_target.IsCaptured());
}

TEST_F(TimeLinkTest, ReleasesOnlyAHoldItTookItself)
{
    // Someone else holds the target; the link is paused while the source is captured, so it
    // takes no hold of its own and must leave the other one's alone.
    m_target.Capture();
    m_link.SetPaused(true);
    m_source.Capture();
    m_source.Release();
    m_link.SetPaused(false);
    // A glide runs to its end here because that is the moment when a postponed release is carried
    // out, and so when a hold of someone else could wrongly be let go.
    m_source.SetValue(1.0f);
    TickUntilAtRest(50);
    EXPECT_TRUE(m_target.IsCaptured());
}

TEST_F(TimeLinkTest, AGlideGoesOnWhenTheLinkIsDisabled)
{
    m_source.SetValue(1.0f);
    TickAfter(50);
    m_link.SetEnabled(false);
    // One of the five steps was made before the link was disabled, so four remain.
    EXPECT_EQ(TickUntilAtRest(50).size(), 4u);
    EXPECT_EQ(m_target.GetValue(), 1.0f);
    // Disabled, source changes start nothing.
    m_source.SetValue(0.0f);
    EXPECT_FALSE(m_link.IsInTransition());
}

TEST_F(TimeLinkTest, RefreshTimeReregistersTheTickOnlyWhenItChanges)
{
    timer.calls.clear();
    EXPECT_EQ(m_link.GetRefreshTime(), 50);
    m_link.SetRefreshTime(50);
    EXPECT_EQ(timer.calls, "");
    m_link.SetRefreshTime(10);
    EXPECT_EQ(timer.calls, "Remove(?) Add(10,?)");
    EXPECT_EQ(m_link.GetRefreshTime(), 10);

    // 10 ms ticks over the same 250 ms glide.
    m_source.SetValue(1.0f);
    // 250 ms in ticks of 10 ms makes 25 ticks, more than the default limit of 20, hence the 40.
    EXPECT_EQ(TickUntilAtRest(10, 40).size(), 25u);
}

TEST(TimeLink, RegistersItsTickForItsWholeLife)
{
    CManualClock clock;
    CScopedClockSource clockScope(clock);
    CFakeTimerProvider timers;
    CCaptureParam source;
    CCaptureParam target;
    source.GetInfo().SetMax(1.0f);
    target.GetInfo().SetMax(1.0f);
    auto link = std::make_unique<CCaptureParamTimeLink>(&timers, &source, &target);
    EXPECT_EQ(timers.calls, "Remove(?) Add(50,?)");
    link->SetEnabled(true);
    source.SetValue(1.0f);
    // The link is destroyed in the middle of a glide, while its tick still had work to do.
    link.reset();
    EXPECT_EQ(timers.calls, "Remove(?) Add(50,?) Remove(?)");
    // Nothing of the link runs any more: neither the tick nor the source's listeners.
    clock.Advance(100000000u);
    timers.Tick();
    source.SetValue(0.0f);
    EXPECT_EQ(target.GetValue(), 0.0f);

    // Without a timer provider only immediate transitions move.
    CCaptureParamTimeLink immediate(nullptr, &source, &target);
    immediate.SetDuration(0);
    immediate.SetEnabled(true);
    source.SetValue(0.25f);
    EXPECT_EQ(target.GetValue(), 0.25f);
}
