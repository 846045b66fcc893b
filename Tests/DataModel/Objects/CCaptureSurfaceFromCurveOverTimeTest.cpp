/*
 * Checks a surface that records a curve over time: a tick of the hand-driven timer stores a clone
 * of the connected curve, and the surface is then read at a time in seconds, zero or below, and a
 * position on the curve's x axis. Between two stored curves it interpolates, and where none
 * reaches it falls back to the default of the curve's y axis. The tests also cover which calls
 * notify listeners, which empty the history and how the surface leaves the timer.
 */
#include "Support/EventCounter.h"
#include "Support/ManualTimeTest.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Orvak/Math/CConstantFunction.h"

#include <gtest/gtest.h>

using namespace Orvak::DataModel::Objects;
using Orvak::Math::CConstantFunction;
using OrvakTest::CEventCounter;

namespace
{
constexpr float kYDefault = -6.0f;

CParamInfo Axis(const char* name, float min, float max, float defaultValue)
{
    return CParamInfo(kParamTypeContinuous, min, max, defaultValue, name, "", "", nullptr, 1);
}

class HistorySurfaceTest : public OrvakTest::CManualTimeTest
{
protected:
    // The curve's x axis becomes the surface's y axis and its y axis becomes z, because time takes
    // the surface's x axis.
    HistorySurfaceTest()
    {
        source.GetInfo().SetXInfo(Axis("Frequency", 20.0f, 20000.0f, 1000.0f));
        source.GetInfo().SetYInfo(Axis("Level", -60.0f, 0.0f, kYDefault));
    }

    CCaptureCurve source;
};
} // namespace

TEST_F(HistorySurfaceTest, DescribesTimeAndTheCurvesAxes)
{
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer);
    EXPECT_EQ(surface.GetRefreshTime(), 100);
    EXPECT_FALSE(surface.IsCaptured());
    EXPECT_STREQ(surface.GetInfo().GetXInfo().GetName(), "time");
    EXPECT_STREQ(surface.GetInfo().GetXInfo().GetUnit(), "s");
    EXPECT_EQ(surface.GetInfo().GetXInfo().GetMin(), -10.0f);
    EXPECT_EQ(surface.GetInfo().GetXInfo().GetMax(), 0.0f);
    EXPECT_STREQ(surface.GetInfo().GetYInfo().GetName(), "Frequency");
    EXPECT_EQ(surface.GetInfo().GetYInfo().GetMax(), 20000.0f);
    EXPECT_STREQ(surface.GetInfo().GetZInfo().GetName(), "Level");
    EXPECT_EQ(surface.GetInfo().GetZInfo().GetDefault(), kYDefault);

    // Before any curve: the y-axis default of the curve at every point.
    for (const float y : {-100.0f, 0.0f, 440.0f})
    {
        EXPECT_EQ(surface.GetValue().Evaluate(-1.0f, y), kYDefault);
        EXPECT_EQ(surface.GetValue().Evaluate(0.0f, y), kYDefault);
    }
}

TEST_F(HistorySurfaceTest, RecordsClonesOfTheCurveAndInterpolatesInTime)
{
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer);
    CEventCounter valueChanged(surface.GetValueChangedEventProvider());
    TickAfter(100); // the identity
    EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 2.0f), 2.0f);
    // One stored curve covers no stretch of time, so any earlier moment gives the default.
    EXPECT_EQ(surface.GetValue().Evaluate(-0.05f, 2.0f), kYDefault) << "a single curve";

    source.SetValue(CConstantFunction(5.0f));
    TickAfter(100);
    EXPECT_EQ(valueChanged.Take(), 2);
    // Reading 5 below, not 9, shows that the surface evaluates its stored clone and not the live
    // curve.
    source.SetValue(CConstantFunction(9.0f)); // not sampled yet

    const Orvak::Math::IBinaryFunction& history = surface.GetValue();
    EXPECT_EQ(history.Evaluate(0.0f, 2.0f), 5.0f);
    // The samples lie 100 ms apart, so -0.05 s is halfway between the identity and the constant 5:
    // (2 + 5) / 2 = 3.5, and at y = 4 (4 + 5) / 2 = 4.5.
    EXPECT_NEAR(history.Evaluate(-0.05f, 2.0f), 3.5f, 1e-3f);
    EXPECT_NEAR(history.Evaluate(-0.05f, 4.0f), 4.5f, 1e-3f);
    // The older sample is 0.1 s old, and nothing is extrapolated beyond it.
    EXPECT_EQ(history.Evaluate(-0.15f, 2.0f), kYDefault);
}

TEST_F(HistorySurfaceTest, ResizingAndReconnectingNotify)
{
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer);
    TickAfter(100);
    TickAfter(100);
    CEventCounter valueChanged(surface.GetValueChangedEventProvider());

    surface.SetDuration(2500);
    EXPECT_EQ(valueChanged.Take(), 1);
    EXPECT_EQ(surface.GetInfo().GetXInfo().GetMin(), -2.5f);
    EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 1.0f), kYDefault) << "emptied";

    // A period of 0 is raised to 1 ms, and the change sends no value notification.
    surface.SetRefreshTime(0);
    EXPECT_EQ(surface.GetRefreshTime(), 1);
    EXPECT_EQ(valueChanged.Take(), 0);

    TickAfter(100);
    surface.Disconnect();
    // One notification comes from the tick and one from disconnecting, which drops the default to
    // 0.
    EXPECT_EQ(valueChanged.Take(), 2);
    EXPECT_EQ(surface.GetValue().Evaluate(-1.0f, 1.0f), 0.0f);
    TickAfter(100);
    EXPECT_EQ(valueChanged.Take(), 0) << "no curve to sample";

    CCaptureCurve other;
    other.GetInfo().SetYInfo(Axis("Phase", -1.0f, 1.0f, 0.5f));
    surface.Connect(other);
    EXPECT_EQ(valueChanged.Take(), 1);
    EXPECT_STREQ(surface.GetInfo().GetZInfo().GetName(), "Phase");
    EXPECT_EQ(surface.GetValue().Evaluate(-1.0f, 1.0f), 0.5f);
    EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 3.0f), 3.0f) << "the curve recorded before stays";

    surface.SetPaused(true);
    TickAfter(100);
    EXPECT_EQ(valueChanged.Take(), 0);
    surface.SetPaused(false);
    TickAfter(100);
    EXPECT_EQ(valueChanged.Take(), 1);
}

TEST_F(HistorySurfaceTest, DestroyedSurfaceLeavesTheTimer)
{
    {
        CCaptureSurfaceFromCurveOverTime surface(&source, &timer);
        // Drops the calls logged by construction, so that only the destructor's own call remains.
        timer.calls.clear();
    }
    EXPECT_EQ(timer.calls, "Remove(?)");
    // A registration left behind would make this tick call into the destroyed surface.
    TickAfter(100);
}
