/*
 * Checks a meter that shows a parameter's value as one frame of a vertical image strip, with a
 * second strip for the disabled state. Every frame has its own flat colour, so a single pixel
 * tells both the frame and the strip. SetUp gives the meter its frame count and strips, sizes and
 * places it, and only then starts to count redraw requests. The tests then change the value, the
 * enabled state or the frame count and compare the frame number, the pixel or the count of
 * redraws.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Driver.h"

#include <memory>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::Graphics::CRGBColor;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Eleven frames span the range in ten steps, so the middle value 0 falls exactly on frame 5.
constexpr int kMeterFrames = 11;

// Frame f of the active strip, and of the inactive one.
CRGBColor FrameColor(int frame, bool active)
{
    // Red carries the frame and reaches 20 * 10 = 200 at most, which fits a byte; green and blue
    // tell the strips apart.
    return CRGBColor(static_cast<uint8_t>(20 * frame), active ? 200 : 60, active ? 0 : 150);
}

// A vertical strip of 10 x 10 flat frames.
std::unique_ptr<Orvak::Graphics::ISharedImage> MeterStrip(bool active)
{
    return OrvakTest::MakeImage(C2DSize(10, 10 * kMeterFrames),
                                [active](int, int y) { return FrameColor(y / 10, active); });
}

// An 11-frame meter at (50, 50) on an output from -1 to 1, at 0.
class ImageParamMeterTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        OrvakTest::SetParam(output, kParamTypeContinuous, -1.0F, 1.0F, 0.0F, "Correlation", "");
        // The count and the strips must be set before UpdateSize, which divides the strip's height
        // by the count: 110 / 11 = 10 rows.
        meter.GetMeterGraphics().SetImagesCount(kMeterFrames);
        meter.GetMeterGraphics().SetStateImage(InactiveWidget::eActive, *active);
        meter.GetMeterGraphics().SetStateImage(InactiveWidget::eInactive, *inactive);
        meter.GetMeterGraphics().UpdateSize();
        Place(meter, {50, 50});
        // Added last, so that redraws asked for during the set-up are not counted.
        meter.GetGraphics().GetRedrawEventProvider().AddListener(redrawListener);
    }
    void TearDown() override
    {
        // The listener is declared after the meter and destroyed before it, so it has to be taken
        // off while both exist.
        meter.GetGraphics().GetRedrawEventProvider().RemoveListener(redrawListener);
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    // Pumps first so that a pending redraw is on the screen, then reads the middle of the 10 x 10
    // meter.
    uint32_t Shown()
    {
        Driver::Pump();
        return Driver::PixelAt(m_window, 55, 55);
    }
    void OnRedraw(const C2DRectangle&) { ++redraws; }

    CCaptureParam output;
    // Both strips are declared before the meter and so outlive it.
    std::unique_ptr<Orvak::Graphics::ISharedImage> active = MeterStrip(true);
    std::unique_ptr<Orvak::Graphics::ISharedImage> inactive = MeterStrip(false);
    CGUIImageParamMeter meter{output};
    int redraws = 0;
    Orvak::Core::TArgCommand<ImageParamMeterTest, const C2DRectangle&> redrawListener{
        this, &ImageParamMeterTest::OnRedraw};
};
} // namespace

TEST_F(ImageParamMeterTest, TheValueChoosesTheNearestFrameAndEndFramesBeyondTheRange)
{
    EXPECT_EQ(meter.GetSize(), C2DSize(10, 10));
    struct SCase
    {
        float value;
        int frame;
    };
    // The position is scaled by 10 and rounded: 0.19 gives (0.19 + 1) / 2 = 0.595, then 5.95,
    // hence frame 6. The values 2 and -3 stop at the end frames 10 and 0.
    const SCase cases[] = {{0.0F, 5}, {1.0F, 10}, {2.0F, 10}, {-3.0F, 0}, {-1.0F, 0}, {0.19F, 6}};
    for (const SCase& c : cases)
    {
        output.SetValue(c.value);
        EXPECT_EQ(meter.GetMeterGraphics().GetFrame(), c.frame) << c.value;
        EXPECT_EQ(Shown(), OrvakTest::Argb(FrameColor(c.frame, true))) << c.value;
    }
}

TEST_F(ImageParamMeterTest, DisablingShowsTheInactiveStripAtTheSameFrame)
{
    // (0.4 + 1) / 2 * 10 = 7.
    output.SetValue(0.4F);
    ASSERT_EQ(Shown(), OrvakTest::Argb(FrameColor(7, true)));
    meter.SetEnabled(false);
    EXPECT_EQ(meter.GetInactiveState().GetValue(), InactiveWidget::eInactive);
    EXPECT_EQ(Shown(), OrvakTest::Argb(FrameColor(7, false)));
    meter.SetEnabled(true);
    EXPECT_EQ(Shown(), OrvakTest::Argb(FrameColor(7, true)));
}

TEST_F(ImageParamMeterTest, OnlyAChangedFrameOrStripAsksForARedraw)
{
    // 0.01 gives 5.05, which still rounds to frame 5; 0.2 below gives 6 and so one redraw.
    output.SetValue(0.01F);
    EXPECT_EQ(redraws, 0) << "still frame 5";
    output.SetValue(0.2F);
    EXPECT_EQ(redraws, 1);

    struct SStateLog
    {
        void OnChange() { ++changes; }
        int changes = 0;
    } stateLog;
    // The log and its listener are locals while the meter belongs to the fixture, so the listener
    // is removed again at the end of the test.
    Orvak::Core::TCommand<SStateLog> listener(&stateLog, &SStateLog::OnChange);
    meter.GetInactiveState().GetValueChangedEventProvider().AddListener(listener);
    Driver::MouseMove(m_window, 55, 55);
    meter.SetFocus(true);
    meter.SetFocus(false);
    Driver::Pump();
    EXPECT_EQ(stateLog.changes, 0) << "focus and hover are no change of the inactive state";
    EXPECT_EQ(redraws, 1);
    meter.GetInactiveState().GetValueChangedEventProvider().RemoveListener(listener);
}

TEST_F(ImageParamMeterTest, AClickOnTheMeterReachesTheKnobBelow)
{
    CCaptureParam gain;
    OrvakTest::SetParam(gain, kParamTypeContinuous, 0.0F, 1.0F, 0.0F);
    CGUIImageParamKnob knob(gain);
    auto strip = OrvakTest::MakeImage(C2DSize(20, 40), [](int, int) { return CRGBColor(1, 2, 3); });
    knob.GetKnobGraphics().SetStateImage(PushableWidget::eNormal, *strip);
    knob.GetKnobGraphics().UpdateSize();
    // Takes out the meter placed by SetUp, so that it can be added again after the knob and lie
    // over it at the point of the click.
    m_root.RemoveAllChildren();
    Place(knob, {45, 45});
    Place(meter, {50, 50});
    Driver::MouseDown(m_window, 55, 55, 0, 0, 1);
    EXPECT_TRUE(knob.GetState().IsPushed());
    Driver::MouseUp(m_window, 55, 55);
    // The knob is a local and must leave the root before it is destroyed here.
    m_root.RemoveAllChildren();
}

TEST_F(ImageParamMeterTest, AFramesCountBelowOneCountsAsOneAndSetsTheStepsUnlessKept)
{
    meter.GetMeterGraphics().SetImagesCount(0);
    EXPECT_EQ(meter.GetMeterGraphics().GetImagesCount(), 1);
    EXPECT_EQ(meter.GetViewer().GetStepsCount(), 1);
    // The new count changes the size only through this call: one frame is the whole strip, 110
    // rows.
    meter.GetMeterGraphics().UpdateSize();
    EXPECT_EQ(meter.GetSize(), C2DSize(10, 110));
    EXPECT_EQ(meter.GetMeterGraphics().GetFrame(), 0);

    // Must come before the count is set, as that is the call which would otherwise set the steps
    // to 11.
    meter.GetMeterGraphics().SetKeepSteps(true);
    meter.GetMeterGraphics().SetImagesCount(kMeterFrames);
    EXPECT_EQ(meter.GetViewer().GetStepsCount(), 1);
}
