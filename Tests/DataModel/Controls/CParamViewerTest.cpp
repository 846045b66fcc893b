/*
 * Checks how viewers and controls translate between a parameter's value and a position from 0 to
 * 1. A control writes a position into the shared CCaptureParam and reads it back from there, so
 * the tests assert on both ends. Changes of value, range and capture travel the other way, from
 * the parameter to its viewers, and CEventCounter counts the resulting events; Take returns the
 * count and starts again from zero. Counters are created after the setup calls whose events should
 * not count. The later tests move a viewer to a second parameter and check that its listening and
 * its hold go along.
 */
#include "Support/EventCounter.h"
#include "Support/ListenerGrave.h"

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Orvak::DataModel::Controls;
using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

namespace
{
// Assigns over the info object that the parameter hands out instead of replacing the object, so a
// reference taken earlier reads the new range.
void Describe(CCaptureParam& param, int type, float min, float max, float defaultValue)
{
    param.GetInfo() = CParamInfo(type, min, max, defaultValue, "Param", nullptr, nullptr, nullptr, 1);
}

// Integer parameter from 0 to 10 with default 4: 11 natural positions, a tenth of the position
// range apart.
struct ParamControlTest : ::testing::Test
{
    ParamControlTest() { Describe(param, kParamTypeInteger, 0.0f, 10.0f, 4.0f); }

    CCaptureParam param;
};
} // namespace

TEST(CParamControl, FineModeMultipliesThePositionsWhereTheParameterAllows)
{
    struct Case
    {
        const char* name;
        int type;
        float max;
        int storedCount; // 0 keeps the natural count
        float zoom;
        bool zoomPositions;
        bool fineMode;   // after SetFineMode(true)
        int fineCount;   // GetStepsCount in fine mode
        int configEvents;
    };
    // Fine mode turns n positions into (n - 1) * 10 + 1, so both ends stay and each gap is split
    // in ten: 11 gives 101, 5 gives 41. Zoom 2 without zoomed positions first doubles the gaps: 11
    // becomes 21, which exceeds the natural 11 and rules fine mode out, while 5 becomes 9, still
    // within 11, and then 81. A continuous parameter without positions accepts the mode but keeps
    // -1, so its configuration does not change and no event is due.
    const Case cases[] = {
        {"integer", kParamTypeInteger, 10.0f, 0, 1.0f, true, true, 101, 1},
        {"fewer positions", kParamTypeInteger, 10.0f, 5, 1.0f, true, true, 41, 1},
        {"boolean", kParamTypeBoolean, 1.0f, 0, 1.0f, true, false, 2, 0},
        {"trigger", kParamTypeTrigger, 1.0f, 0, 1.0f, true, false, 2, 0},
        {"zoomed count beyond the natural one", kParamTypeInteger, 10.0f, 0, 2.0f, false, false, 21, 0},
        {"zoomed count within it", kParamTypeInteger, 10.0f, 5, 2.0f, false, true, 81, 1},
        {"continuous", kParamTypeContinuous, 1.0f, 0, 1.0f, true, true, -1, 0},
        {"continuous with positions", kParamTypeContinuous, 1.0f, 6, 1.0f, true, true, 51, 1},
        // The fine count would not fit an int.
        {"huge range", kParamTypeInteger, 1e9f, 0, 1.0f, true, false, 1000000000, 0},
    };
    for (const Case& c : cases)
    {
        CCaptureParam param;
        Describe(param, c.type, 0.0f, c.max, 0.0f);
        CParamControl control(param);
        if (c.storedCount)
            control.SetStepsCount(c.storedCount);
        control.SetZoomPositions(c.zoomPositions);
        control.SetZoom(c.zoom);
        // Taken after zoom and stored count are in place, as the count that leaving fine mode has
        // to restore.
        const int coarseCount = control.GetStepsCount();
        // Attached after the configuration calls above, so the count covers the switch of fine
        // mode alone.
        CEventCounter configChanged(control.GetConfigChangedEventProvider());

        control.SetFineMode(true);
        EXPECT_EQ(control.IsFineMode(), c.fineMode) << c.name;
        EXPECT_EQ(control.GetStepsCount(), c.fineCount) << c.name;
        EXPECT_EQ(configChanged.Take(), c.configEvents) << c.name;

        control.SetFineMode(false);
        EXPECT_FALSE(control.IsFineMode()) << c.name;
        EXPECT_EQ(control.GetStepsCount(), coarseCount) << c.name;
        // The expectation on leaving is no event, even where entering raised one.
        EXPECT_EQ(configChanged.Take(), 0) << c.name;
    }
}

TEST_F(ParamControlTest, FineRatioIsAtLeastOneAndReappliesFineMode)
{
    CParamControl control(param);
    EXPECT_EQ(control.GetFineRatio(), 10);
    EXPECT_EQ(control.GetKeyStepFactor(), 5.0f);
    // Zero and negative ratios are raised to 1. With ratio 1 fine mode adds nothing: (11 - 1) * 1
    // + 1 is still 11.
    control.SetFineRatio(0);
    EXPECT_EQ(control.GetFineRatio(), 1);
    control.SetFineRatio(-4);
    EXPECT_EQ(control.GetFineRatio(), 1);

    control.SetFineMode(true);
    EXPECT_EQ(control.GetStepsCount(), 11);
    // Changing the ratio while fine mode is on recomputes the count without another SetFineMode
    // call: (11 - 1) * 4 + 1 = 41.
    control.SetFineRatio(4);
    EXPECT_TRUE(control.IsFineMode());
    EXPECT_EQ(control.GetStepsCount(), 41);
    EXPECT_EQ(control.GetVisibleStepsCount(), 41.0f);
    control.SetFineMode(false);
    EXPECT_EQ(control.GetStepsCount(), 11);
}

TEST_F(ParamControlTest, FinePositionsReachTheValuesInBetween)
{
    Describe(param, kParamTypeContinuous, 0.0f, 1.0f, 0.0f);
    CParamControl control(param);
    // Three positions lie at 0, 0.5 and 1, so 0.3 snaps to 0.5 (0.3 * 2 = 0.6, rounded to 1). Fine
    // mode gives 21 positions 0.05 apart, and 0.3 is then the sixth step exactly.
    control.SetStepsCount(3);
    control.SetPosition(0.3f);
    EXPECT_EQ(param.GetValue(), 0.5f);
    control.SetFineMode(true);
    EXPECT_EQ(control.GetStepsCount(), 21);
    control.SetPosition(0.3f);
    EXPECT_FLOAT_EQ(param.GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.3f);
}

TEST_F(ParamControlTest, PositionsAreClampedAndComeBackThroughTheParameter)
{
    struct Case
    {
        float position;
        float value;
    };
    // Positions outside 0 to 1 are clamped, infinity included, and NaN ends at the low end. In
    // between, the value is rounded to an integer: 0.34 * 10 = 3.4 gives 3.
    const Case cases[] = {
        {1.7f, 10.0f},
        {-0.2f, 0.0f},
        {0.34f, 3.0f},
        {0.5f, 5.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 10.0f},
    };
    CParamControl control(param);
    for (const Case& c : cases)
    {
        // No case expects 7, so a SetPosition that did nothing would show up as a failure.
        param.SetValue(7.0f);
        control.SetPosition(c.position);
        EXPECT_EQ(param.GetValue(), c.value) << c.position;
        // The position is read back from the stored value, not from what was passed in: after 0.34
        // it is 0.3.
        EXPECT_FLOAT_EQ(control.GetPosition(), c.value / 10.0f) << c.position;
    }
    control.ResetToDefault();
    EXPECT_EQ(param.GetValue(), 4.0f);
}

TEST_F(ParamControlTest, DisabledControlIgnoresPositionsButStillCaptures)
{
    CParamControl control(param);
    CEventCounter enabledChanged(control.GetEnabledChangedEventProvider());
    control.SetEnabled(false);
    // Repeating the same state is no change, hence the single event.
    control.SetEnabled(false);
    EXPECT_EQ(enabledChanged.Take(), 1);
    EXPECT_FALSE(control.IsEnabled());

    param.SetValue(7.0f);
    control.SetPosition(0.0f);
    // Disabled, the control drops both the position and the reset, so the value is neither 0 nor
    // the default 4.
    control.ResetToDefault();
    EXPECT_EQ(param.GetValue(), 7.0f);

    CEventCounter started(control.GetCaptureEventProvider());
    CEventCounter released(control.GetReleaseEventProvider());
    control.Capture();
    // A second Capture by the same control, and a second Release, raise no further event.
    control.Capture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    control.Release();
    control.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);

    control.SetEnabled(true);
    control.SetPosition(0.0f);
    EXPECT_EQ(param.GetValue(), 0.0f);
}

// A viewer has two captures: its own, and a mirror that reports the parameter's state whoever
// captured it. Here the control's hold shows in the viewer's mirror but not in the viewer's own
// capture.
TEST_F(ParamControlTest, MirrorFollowsTheParameterWhoeverHoldsIt)
{
    CParamViewer viewer(param);
    CParamControl control(param);
    CEventCounter mirrorCaptured(viewer.GetParamCapture().GetCaptureEventProvider());
    CEventCounter ownCaptured(viewer.GetCaptureEventProvider());

    control.Capture();
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(mirrorCaptured.Take(), 1);
    EXPECT_EQ(ownCaptured.Take(), 0);
    control.Release();
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());

    // Capturing the mirror directly leaves the parameter itself free.
    control.CaptureParamMirror();
    EXPECT_TRUE(control.GetParamCapture().IsCaptured());
    EXPECT_FALSE(param.IsCaptured());
    control.GetParamCapture().Release();
    control.CaptureParamMirrorAlt();
    EXPECT_TRUE(control.GetParamCapture().IsCaptured());
}

TEST_F(ParamControlTest, PositionFollowsValueAndMappingOnlyOnRealChanges)
{
    Describe(param, kParamTypeContinuous, 0.0f, 1.0f, 0.0f);
    param.SetValue(0.25f);
    CParamViewer viewer(param);
    CEventCounter moved(viewer.GetPositionChangedEventProvider());
    EXPECT_EQ(viewer.GetPosition(), 0.25f);

    viewer.SetZoomOffset(0.5f);
    // Zoom 2 at offset 0.5 shows the middle half of the range, 0.25 to 0.75. The value 0.25
    // therefore moves from position 0.25 to 0, and 0.75 lies at 1. The offset alone has no effect
    // at zoom 1, so together with the step to 0.75 two moves are counted.
    viewer.SetZoom(2.0f);
    EXPECT_EQ(viewer.GetPosition(), 0.0f);
    param.SetValue(0.75f);
    EXPECT_EQ(viewer.GetPosition(), 1.0f);
    param.SetValue(0.9f); // beyond the zoomed window: clamped to the same position
    EXPECT_EQ(moved.Take(), 2);

    viewer.SetReversed(true);
    EXPECT_EQ(viewer.GetPosition(), 0.0f);
    EXPECT_EQ(moved.Take(), 1);

    // A change of the description's range moves the position as well.
    viewer.SetZoom(1.0f);
    // Discards the move caused by resetting the zoom.
    moved.Take();
    // The value 0.9 on a range up to 1.8 is half-way, which reversing leaves at 0.5.
    param.GetInfo().SetMax(1.8f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    EXPECT_EQ(moved.Take(), 1);
}

TEST_F(ParamControlTest, ConnectMovesTheViewerToTheOtherParameterAndItsDescription)
{
    CCaptureParam other;
    Describe(other, kParamTypeInteger, 0.0f, 4.0f, 0.0f);
    other.SetValue(1.0f);
    // Captured before the viewer connects, so Connect has to pick up a hold that already exists
    // and cannot wait for the next capture event.
    other.Capture();
    param.SetValue(10.0f);
    CParamViewer viewer(param);
    CEventCounter infoChanged(viewer.GetParamInfoChangedEventProvider());
    EXPECT_EQ(viewer.GetPosition(), 1.0f);
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());

    viewer.Connect(other);
    EXPECT_EQ(&viewer.GetParam(), &other);
    EXPECT_EQ(&viewer.GetParamInfo(), &other.GetInfo());
    EXPECT_EQ(infoChanged.Take(), 1);
    EXPECT_EQ(viewer.GetStepsCount(), 5);
    EXPECT_EQ(viewer.GetPosition(), 0.25f);
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());

    // The old parameter changes its value and goes through a capture and release. Neither may
    // reach the viewer, whose mirror still shows the hold on the other one.
    param.SetValue(0.0f);
    param.Capture();
    param.Release();
    EXPECT_EQ(viewer.GetPosition(), 0.25f);
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    other.SetValue(4.0f);
    EXPECT_EQ(viewer.GetPosition(), 1.0f);
}

// Connect on a capturing control releases the old parameter and captures the new one, so the
// control stays captured throughout. Destroying the control ends the hold.
TEST_F(ParamControlTest, ControlHoldMovesWithItAndEndsWithIt)
{
    CCaptureParam other;
    Describe(other, kParamTypeInteger, 0.0f, 4.0f, 0.0f);
    auto control = std::make_unique<CParamControl>(param);
    control->SetFineMode(true);
    control->Capture();

    control->Connect(other);
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_TRUE(other.IsCaptured());
    EXPECT_TRUE(control->IsCaptured());
    EXPECT_TRUE(control->GetParamCapture().IsCaptured());
    EXPECT_EQ(&control->GetParam(), &other);
    // Fine mode weighed again on the new range.
    EXPECT_TRUE(control->IsFineMode());
    // The range 0 to 4 has 5 positions, and (5 - 1) * 10 + 1 = 41.
    EXPECT_EQ(control->GetStepsCount(), 41);
    control->SetPosition(1.0f);
    EXPECT_EQ(other.GetValue(), 4.0f);
    EXPECT_EQ(param.GetValue(), 0.0f);

    control.reset();
    EXPECT_FALSE(other.IsCaptured());
}

TEST_F(ParamControlTest, DestroyedViewersHearNothing)
{
    CCaptureParam other;
    OrvakTest::CListenerGrave grave;
    // Both listeners start on param and move to the other parameter before they are destroyed. The
    // loop below then raises events on both, so a registration left behind on either one would be
    // hit.
    grave.Emplace<CParamViewer>(param).Connect(other);
    grave.Emplace<CParamControl>(param).Connect(other);
    grave.Bury();
    for (CCaptureParam* p : {&param, &other})
    {
        p->GetInfo().SetMax(20.0f);
        p->SetValue(3.0f);
        p->Capture();
        p->Release();
    }
    EXPECT_EQ(grave.Hits(), 0);
}
