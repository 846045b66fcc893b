/*
 * Checks a curve that records a parameter over time: a timer tick stores the parameter's value
 * with the clock reading, and evaluating the curve at a time in seconds, zero or below,
 * interpolates between the stored samples. Times older than the history give the parameter's
 * default. The samples sit in a ring whose size follows from the duration and the refresh period.
 * The clock and timer are moved by hand, so the tests decide exactly when a sample is taken.
 */
#include "Support/EventCounter.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::kNsPerMs;

namespace
{
constexpr float kDefault = 0.25f;

class HistoryCurveTest : public OrvakTest::CManualTimeTest
{
protected:
    HistoryCurveTest()
    {
        // The range is wide enough for the largest value fed in below, 1027 in the ring test.
        source.GetInfo().SetMax(100000.0f);
        source.GetInfo().SetDefault(kDefault);
        source.GetInfo().SetName("Level");
        source.GetInfo().SetUnit("dB");
    }

    // The parameter takes value, then the clock moves on by ms and the timer ticks.
    void TickAfter(int ms, float value)
    {
        source.SetValue(value);
        CManualTimeTest::TickAfter(ms);
    }

    CCaptureParam source;
};
} // namespace

TEST_F(HistoryCurveTest, DescribesTimeAlongXAndTheParameterAlongY)
{
    CCurveFromParamOverTime curve(&source, &timer);
    EXPECT_EQ(curve.GetRefreshTime(), 50);
    EXPECT_FALSE(curve.IsCaptured());
    EXPECT_FALSE(curve.IsPaused());
    EXPECT_STREQ(curve.GetInfo().GetName(), "");
    EXPECT_STREQ(curve.GetInfo().GetComment(), "");
    EXPECT_STREQ(curve.GetInfo().GetYInfo().GetName(), "Level");
    EXPECT_STREQ(curve.GetInfo().GetYInfo().GetUnit(), "dB");
    EXPECT_EQ(curve.GetInfo().GetYInfo().GetMax(), 100000.0f);
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetMin(), -10.0f);

    CEventCounter infoChanged(curve.GetInfo().GetInfoChangedEventProvider());
    CEventCounter valueChanged(curve.GetValueChangedEventProvider());
    // The duration is given in milliseconds and shown in seconds: 2500 becomes a minimum of -2.5.
    // That is one change of the description and none of the value.
    curve.SetDuration(2500);
    const IConstParamInfo& time = curve.GetInfo().GetXInfo();
    EXPECT_EQ(time.GetType(), kParamTypeContinuous);
    EXPECT_EQ(time.GetMin(), -2.5f);
    EXPECT_EQ(time.GetMax(), 0.0f);
    EXPECT_EQ(time.GetDefault(), 0.0f);
    EXPECT_STREQ(time.GetName(), "time");
    EXPECT_STREQ(time.GetUnit(), "s");
    EXPECT_STREQ(time.GetComment(), "");
    EXPECT_EQ(infoChanged.GetCount(), 1);
    EXPECT_EQ(valueChanged.GetCount(), 0);

    // No history runs backwards.
    curve.SetDuration(-300);
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetMin(), 0.0f);
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetMax(), 0.0f);
}

// In these cases the ring has the smallest power of two of slots that holds duration divided by
// period: 10000 / 50 = 200 samples need 256 slots. A period of 0 counts as 1 ms, and a duration of
// 0 still leaves one slot.
TEST_F(HistoryCurveTest, HistoryHoldsTheDurationAtThePeriodInAPowerOfTwoRing)
{
    struct Case
    {
        int durationMs;
        int refreshMs;
        int ringSize;
    };
    const Case cases[] = {
        {10000, 50, 256},  // 200 samples
        {2500, 50, 64},    // 50
        {2500, 100, 32},   // 25
        {1000, 3, 512},    // 333
        {1000, 0, 1024},   // a period of 1 ms: 1000
        {0, 50, 1},        // a single slot
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.durationMs) + " ms at " + std::to_string(c.refreshMs) + " ms");
        CCurveFromParamOverTime curve(&source, &timer);
        curve.SetRefreshTime(c.refreshMs);
        curve.SetDuration(c.durationMs);
        // Samples 10 ms apart, valued 1, 2, 3 ..., a few more than the ring holds.
        const int newest = c.ringSize + 3;
        for (int i = 1; i <= newest; ++i)
            TickAfter(10, static_cast<float>(i));

        const Orvak::Math::IFunction& history = curve.GetValue();
        EXPECT_EQ(history.Evaluate(0.0f), static_cast<float>(newest));
        // A full ring of n samples spans n - 1 gaps. With 64 slots the newest value is 67, the
        // oldest is 4 and its age is 63 * 0.01 = 0.63 s. The ring and not the duration limits what
        // can be read back.
        const float oldestAge = 0.01f * static_cast<float>(c.ringSize - 1);
        EXPECT_EQ(history.Evaluate(-oldestAge - 0.005f), kDefault) << "older than the ring";
        // A single slot has no neighbour to interpolate with.
        if (c.ringSize > 1)
        {
            // Halfway between the two oldest samples: with 64 slots these are 4 and 5, and 67 - 64
            // + 1.5 = 4.5.
            EXPECT_NEAR(history.Evaluate(-oldestAge + 0.005f), static_cast<float>(newest - c.ringSize) + 1.5f, 0.01f);
        }
    }
}

TEST_F(HistoryCurveTest, ShowsTheDefaultUntilTwoSamplesExist)
{
    CCurveFromParamOverTime curve(&source, &timer);
    // Every round ends with two samples stored, so the defaults expected at the start of the next
    // round show that changing the period or the duration empties the history.
    const std::function<void()> resets[] = {
        [] {},
        [&] { curve.SetRefreshTime(100); },
        [&] { curve.SetDuration(5000); },
    };
    for (const auto& reset : resets)
    {
        reset();
        const Orvak::Math::IFunction& history = curve.GetValue();
        for (const float x : {-1.0f, 0.0f, 1.0f})
            EXPECT_EQ(history.Evaluate(x), kDefault);

        TickAfter(50, 7.0f);
        EXPECT_EQ(history.Evaluate(0.0f), 7.0f);
        // Times after the newest sample hold its value.
        EXPECT_EQ(history.Evaluate(0.5f), 7.0f);
        EXPECT_EQ(history.Evaluate(-0.01f), kDefault);

        TickAfter(50, 9.0f);
        EXPECT_EQ(history.Evaluate(0.0f), 9.0f);
        // Halfway between 7 and 9, stored 50 ms apart. The next line looks 60 ms back, past the
        // older sample, and gets the default.
        EXPECT_NEAR(history.Evaluate(-0.025f), 8.0f, 1e-3f);
        EXPECT_EQ(history.Evaluate(-0.06f), kDefault);
    }
}

TEST_F(HistoryCurveTest, EveryTickNotifiesButOneClockReadingStoresOneSample)
{
    CCurveFromParamOverTime curve(&source, &timer);
    CEventCounter valueChanged(curve.GetValueChangedEventProvider());
    TickAfter(50, 3.0f);
    // The clock has not moved since the last tick, so the 4 is not stored, but listeners are still
    // told.
    TickAfter(0, 4.0f);
    EXPECT_EQ(valueChanged.GetCount(), 2);
    EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 3.0f);
}

TEST_F(HistoryCurveTest, PeriodsBelowTwoMillisecondsAreOne)
{
    CCurveFromParamOverTime curve(&source, &timer);
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {20, 20}};
    for (const auto& [asked, kept] : cases)
    {
        timer.calls.clear();
        curve.SetRefreshTime(asked);
        EXPECT_EQ(curve.GetRefreshTime(), kept);
        // The registration is removed and added again with the adjusted period, even when that
        // period is the one already in use, as for 0 followed by 1.
        EXPECT_EQ(timer.calls, "Remove(?) Add(" + std::to_string(kept) + ",?)");
    }
}

TEST_F(HistoryCurveTest, PauseSkipsSamplesWhileTheClockGoesOn)
{
    CCurveFromParamOverTime curve(&source, &timer);
    CEventCounter valueChanged(curve.GetValueChangedEventProvider());
    TickAfter(50, 2.0f);
    curve.SetPaused(true);
    EXPECT_TRUE(curve.IsPaused());
    // These 20 ticks move the clock on by one second, but the 500 is neither stored nor announced.
    for (int i = 0; i < 20; ++i)
        TickAfter(50, 500.0f);
    EXPECT_EQ(valueChanged.Take(), 1);
    EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 2.0f);

    curve.SetPaused(false);
    TickAfter(50, 6.0f);
    EXPECT_EQ(valueChanged.Take(), 1);
    // Samples at 0.05 s and 1.1 s: a straight segment across the pause.
    EXPECT_NEAR(curve.GetValue().Evaluate(-0.525f), 4.0f, 1e-3f);
}

TEST_F(HistoryCurveTest, ConnectingAnotherParameterKeepsTheRecordedSamples)
{
    CCurveFromParamOverTime curve(&source, &timer);
    TickAfter(50, 100.0f);
    TickAfter(50, 200.0f);

    CCaptureParam other;
    other.GetInfo().SetMax(10.0f);
    other.GetInfo().SetDefault(0.5f);
    other.GetInfo().SetName("Other");
    CEventCounter valueChanged(curve.GetValueChangedEventProvider());
    curve.Connect(other);
    EXPECT_EQ(valueChanged.Take(), 0);
    EXPECT_STREQ(curve.GetInfo().GetYInfo().GetName(), "Other");
    // The old samples stay as recorded, although 150 lies above the new parameter's maximum of 10.
    // Only the default outside the history changes, to 0.5.
    EXPECT_NEAR(curve.GetValue().Evaluate(-0.025f), 150.0f, 1e-2f);
    EXPECT_EQ(curve.GetValue().Evaluate(-1.0f), 0.5f);

    // TickAfter would write to the fixture's source, so this parameter, the clock and the timer
    // are driven directly.
    other.SetValue(3.0f);
    clock.Advance(50 * kNsPerMs);
    timer.Tick();
    EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 3.0f);

    curve.Disconnect();
    EXPECT_EQ(valueChanged.Take(), 1) << "the tick before; disconnecting is silent";
    // Without a source the default falls to 0, while the samples and the copied y axis description
    // stay.
    EXPECT_EQ(curve.GetValue().Evaluate(-1.0f), 0.0f);
    other.SetValue(8.0f);
    clock.Advance(50 * kNsPerMs);
    timer.Tick();
    EXPECT_EQ(valueChanged.Take(), 0);
    EXPECT_EQ(curve.GetValue().Evaluate(0.0f), 3.0f);
    EXPECT_STREQ(curve.GetInfo().GetYInfo().GetName(), "Other");
}

TEST_F(HistoryCurveTest, WithoutSourceOrBeyondItsLifeNothingIsSampled)
{
    CCurveFromParamOverTime unconnected(nullptr, &timer);
    CEventCounter valueChanged(unconnected.GetValueChangedEventProvider());
    TickAfter(50, 1.0f);
    EXPECT_EQ(valueChanged.GetCount(), 0);
    EXPECT_EQ(unconnected.GetValue().Evaluate(0.0f), 0.0f);

    {
        CCurveFromParamOverTime curve(&source, &timer);
        // Forgets the calls made by construction, leaving only what the destructor does.
        timer.calls.clear();
    }
    EXPECT_EQ(timer.calls, "Remove(?)");
    // This tick would reach the destroyed curve if it were still registered.
    TickAfter(50, 2.0f);
}
