/*
 * Works a knob that shows one frame of an image strip for its parameter's value, using drags,
 * clicks, the wheel and keys, and checks the value, the log of captures, the edit panel and the
 * frame on screen. The knob's control maps the value to a position, either continuous or one of a
 * number of steps; gestures move the position and the frame follows it. Setting the number of
 * frames also sets the number of steps, so the fixture resets the steps afterwards. The log gives
 * values in thousandths, between a "capture" and a "release" for a gesture that holds the
 * parameter.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CParamLog;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;
namespace AppKit = Platform::AppKit;

namespace
{
// A vertical strip of flat frames, 20 x 20 each, in the colours given top first.
std::unique_ptr<Orvak::Graphics::ISharedImage> Strip(const std::vector<CRGBColor>& frames)
{
    // Each 20 rows take the next colour: y from 0 to 19 is frame 0, y from 20 to 39 is frame 1.
    return OrvakTest::MakeImage(C2DSize(20, 20 * static_cast<int>(frames.size())),
                                [frames](int, int y) { return frames[static_cast<size_t>(y / 20)]; });
}

const std::vector<CRGBColor> kNormal = {CRGBColor(255, 0, 0), CRGBColor(0, 255, 0), CRGBColor(0, 0, 255),
                                        CRGBColor(255, 255, 0)};
// The same hues at half strength, index for index, so a single pixel tells both the frame and
// whether the knob is pushed.
const std::vector<CRGBColor> kPushed = {CRGBColor(128, 0, 0), CRGBColor(0, 128, 0), CRGBColor(0, 0, 128),
                                        CRGBColor(128, 128, 0)};

// A 20 x 20 knob at (10, 100) on a parameter 0 .. 1 defaulting to 0.5, at 0, continuous unless a
// test makes it stepped; a 4-frame normal strip and a pushed strip.
class ImageParamKnobTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        gain.GetInfo().SetInfo(CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, 0.5F, "Gain", "dB", nullptr, nullptr, 1));
        gain.SetValue(0.0F);
        // The count has to be known before UpdateSize, which makes the knob one frame large: 80
        // rows in 4 frames give 20.
        knob.GetKnobGraphics().SetImagesCount(4);
        knob.GetKnobGraphics().SetStateImage(PushableWidget::eNormal, *normal);
        knob.GetKnobGraphics().SetStateImage(PushableWidget::eFocused, *normal);
        knob.GetKnobGraphics().SetStateImage(PushableWidget::eMouseOver, *normal);
        knob.GetKnobGraphics().SetStateImage(PushableWidget::ePushed, *pushed);
        knob.GetKnobGraphics().UpdateSize();
        // Must follow SetImagesCount, which would otherwise leave the knob on four positions.
        Continuous();
        Place(knob, {10, 100});
        // The key tests send their keys to the window and rely on the knob having the focus.
        knob.SetFocus(true);
        // Clears what the set-up logged, so the tests can compare whole logs.
        log.Take();
    }
    void TearDown() override
    {
        // The knob outlives this call as a fixture member, so it is detached before the base class
        // tears down.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    void Continuous() { knob.GetControl().ResetStepsCount(); }
    float Value() const { return gain.GetValue(); }
    uint32_t Shown()
    {
        // Draws what is pending first, then reads the pixel at the knob's centre.
        Driver::Pump();
        return Driver::PixelAt(m_window, 20, 110);
    }
    // From the knob's centre.
    void Press(unsigned modifiers = 0, int button = 0) { Driver::MouseDown(m_window, 20, 110, button, modifiers, 1); }
    // The distance counts from the press point, not from the last drag event: DragUp(30) followed
    // by DragUp(60) is 60 pixels in all. Up means a smaller y.
    void DragUp(int pixels, unsigned modifiers = 0) { Driver::MouseDrag(m_window, 20, 110 - pixels, 0, modifiers); }

    // The parameter and the strips are declared before the knob that is given them, so they are
    // still there when it is destroyed.
    CCaptureParam gain;
    CParamLog log{gain};
    std::unique_ptr<Orvak::Graphics::ISharedImage> normal = Strip(kNormal);
    std::unique_ptr<Orvak::Graphics::ISharedImage> pushed = Strip(kPushed);
    CGUIImageParamKnob knob{gain};
};
} // namespace

TEST_F(ImageParamKnobTest, ADragOfThePixelRangeCoversTheRangeAndShiftATenth)
{
    EXPECT_EQ(knob.GetSize(), C2DSize(20, 20));
    Press();
    EXPECT_TRUE(knob.GetState().IsPushed());
    // Sixty pixels cover the range, so 30 make 0.5. With Shift the same 60 pixels make a tenth of
    // that, 0.1.
    DragUp(30);
    EXPECT_FLOAT_EQ(Value(), 0.5F);
    DragUp(60);
    EXPECT_FLOAT_EQ(Value(), 1.0F);
    Driver::MouseUp(m_window, 20, 50);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"capture", "500", "1000", "release"}));
    EXPECT_FALSE(knob.GetState().IsPushed());

    gain.SetValue(0.0F);
    Press(AppKit::NSShiftKeyMask);
    DragUp(60, AppKit::NSShiftKeyMask);
    EXPECT_NEAR(Value(), 0.1F, 1e-6F);
    Driver::MouseUp(m_window, 20, 50, 0, AppKit::NSShiftKeyMask);
}

TEST_F(ImageParamKnobTest, ShiftMidDragChangesTheSpeedFromThereWithoutAJump)
{
    Press();
    DragUp(30);
    ASSERT_FLOAT_EQ(Value(), 0.5F);
    DragUp(30, AppKit::NSShiftKeyMask);
    EXPECT_FLOAT_EQ(Value(), 0.5F) << "no jump where Shift went down";
    // From the point where Shift went down, 30 more pixels count a tenth: 30 / 600 = 0.05 on top
    // of 0.5.
    DragUp(60, AppKit::NSShiftKeyMask);
    EXPECT_NEAR(Value(), 0.55F, 1e-6F);
    DragUp(60);
    EXPECT_NEAR(Value(), 0.55F, 1e-6F) << "no jump where Shift came up";
    // At full speed again, the 12 pixels since Shift came up add 12 / 60 = 0.2 to 0.55.
    DragUp(72);
    EXPECT_NEAR(Value(), 0.75F, 1e-6F);
    Driver::MouseUp(m_window, 20, 38);
}

TEST_F(ImageParamKnobTest, PastTheEndTheValueWaitsForThePointerToComeBack)
{
    Press();
    // Ninety pixels would be 1.5 and are held at 1. The surplus is remembered: at 54 pixels the
    // value is 54 / 60 = 0.9, whereas counting back from the stop would give 1 - 36 / 60 = 0.4.
    DragUp(90);
    EXPECT_FLOAT_EQ(Value(), 1.0F);
    DragUp(61);
    EXPECT_FLOAT_EQ(Value(), 1.0F);
    DragUp(60);
    EXPECT_FLOAT_EQ(Value(), 1.0F);
    DragUp(54);
    EXPECT_FLOAT_EQ(Value(), 0.9F);
    Driver::MouseUp(m_window, 20, 56);
}

TEST_F(ImageParamKnobTest, AltClickAndRightPressSetTheDefault)
{
    // Collects each state the knob passes through, so that even a brief push during the Alt-click
    // would be noticed.
    struct SStateLog
    {
        void OnChange() { values.push_back(state->GetValue()); }
        CPushableWidgetState* state;
        std::vector<int> values;
    } stateLog{&knob.GetState(), {}};
    Orvak::Core::TCommand<SStateLog> listener(&stateLog, &SStateLog::OnChange);
    knob.GetState().GetValueChangedEventProvider().AddListener(listener);

    Press(AppKit::NSAlternateKeyMask);
    // The press alone makes the whole gesture, release included, which is why the drag after it
    // has nothing to move.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"capture", "500", "release"}));
    DragUp(30, AppKit::NSAlternateKeyMask);
    EXPECT_FLOAT_EQ(Value(), 0.5F) << "no drag after Alt-click";
    Driver::MouseUp(m_window, 20, 80, 0, AppKit::NSAlternateKeyMask);
    for (int state : stateLog.values)
        EXPECT_NE(state, PushableWidget::ePushed);

    gain.SetValue(1.0F);
    log.Take();
    Press(0, 1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"capture", "500"}));
    EXPECT_TRUE(gain.IsCaptured()) << "held until the right button comes up";
    Driver::MouseUp(m_window, 20, 110, 1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"release"}));
    // The listener is a local while the knob lives on until the fixture ends, so it has to be
    // unhooked here.
    knob.GetState().GetValueChangedEventProvider().RemoveListener(listener);
}

TEST_F(ImageParamKnobTest, WheelArrowsAndSignsStepThroughThePositions)
{
    struct SCase
    {
        const char* gesture;
        int steps;      // the mapping's positions; -1 continuous
        float from;
        float to;
    };
    const auto wheel = [this](float delta) { Driver::Wheel(m_window, 20, 110, delta); };
    // Five positions lie 0.25 apart, and Shift makes a step a tenth of that, 0.025. The page keys
    // go five steps, so PageUp from 0 reaches 1 and stops there. Without positions a step is 1/60,
    // one pixel of the drag. A wheel turn of 0.4 is too small to leave its position, a single
    // position has nowhere to go, and an infinite turn leaves the value alone.
    const SCase cases[] = {
        {"wheel", 5, 0.0F, 0.25F},     {"Up", 5, 0.0F, 0.25F},         {"+", 5, 0.0F, 0.25F},
        {"PageUp", 5, 0.0F, 1.0F},     {"Up", -1, 0.0F, 1.0F / 60.0F}, {"PageDown", -1, 0.5F, 0.5F - 5.0F / 60.0F},
        {"Shift+Up", 5, 0.0F, 0.025F}, {"wheel 0.4", 5, 0.5F, 0.5F},   {"Up", 1, 0.0F, 0.0F},
        {"wheel", 1, 0.0F, 0.0F},      {"-", 5, 0.5F, 0.25F},          {"Left", 5, 0.5F, 0.25F},
        {"wheel inf", 5, 0.5F, 0.5F},  {"wheel inf", -1, 0.5F, 0.5F},
    };
    for (const SCase& c : cases)
    {
        // The number of steps stays on the knob from one case to the next, so each case sets its
        // own.
        if (c.steps < 0)
            Continuous();
        else
            knob.GetControl().SetStepsCount(c.steps);
        gain.SetValue(c.from);
        log.Take();
        const std::string gesture = c.gesture;
        if (gesture == "wheel")
            wheel(1.0F);
        else if (gesture == "wheel 0.4")
            wheel(0.4F);
        else if (gesture == "wheel inf")
            wheel(INFINITY);
        else if (gesture == "+" || gesture == "-")
            Driver::Key(m_window, SKey::Character(static_cast<char32_t>(gesture[0])));
        else if (gesture == "Shift+Up")
        {
            Continuous();
            knob.GetControl().SetStepsCount(5);
            Driver::Key(m_window, SKey::Named("Up"), AppKit::NSShiftKeyMask);
        }
        else
            Driver::Key(m_window, SKey::Named(c.gesture));
        EXPECT_NEAR(Value(), c.to, 1e-5F) << c.gesture << " on " << c.steps;
        const std::vector<std::string> entries = log.Take();
        // Holds for the cases that change nothing too: the gesture still opens and closes its
        // capture.
        ASSERT_FALSE(entries.empty()) << c.gesture << " on " << c.steps;
        EXPECT_EQ(entries.front(), "capture") << c.gesture << " on " << c.steps;
        EXPECT_EQ(entries.back(), "release") << c.gesture << " on " << c.steps;
        EXPECT_FALSE(gain.IsCaptured());
    }
}

TEST_F(ImageParamKnobTest, OnAReversedMappingPlusRaisesTheValueWhileUpLowersIt)
{
    knob.GetControl().SetStepsCount(5);
    knob.GetControl().SetReversed(true);
    gain.SetValue(0.5F);
    // Plus acts on the value, 0.5 to 0.75, while Up raises the position, which on a reversed
    // mapping takes the value back down.
    Driver::Key(m_window, SKey::Character('+'));
    EXPECT_FLOAT_EQ(Value(), 0.75F);
    Driver::Key(m_window, SKey::Named("Up"));
    EXPECT_FLOAT_EQ(Value(), 0.5F);
    // Puts the value at its default of 0.5, so the minus after it starts from a known place.
    Driver::Key(m_window, SKey::Character('d'));
    Driver::Key(m_window, SKey::Character('-'));
    EXPECT_FLOAT_EQ(Value(), 0.25F);
}

TEST_F(ImageParamKnobTest, AShiftWheelStepIsFineAndTheKnobThenKeepsItsOwnPositions)
{
    // Four frames make four positions; Shift widens them to 31 for the wheel's step only.
    knob.GetControl().SetStepsCount(4);
    Driver::Wheel(m_window, 20, 110, 1.0F, AppKit::NSShiftKeyMask);
    // Three gaps between four positions become thirty with Shift, so one step is 1/30, logged as
    // 33 thousandths.
    EXPECT_NEAR(Value(), 1.0F / 30.0F, 1e-6F);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"capture", "33", "release"}));
    // Shift is still held, yet a value from elsewhere shows on the four positions: 0.49 is nearest
    // to 1/3 (frame 1), not to the fine position 15/30 (frame 2).
    gain.SetValue(0.49F);
    EXPECT_EQ(Shown(), OrvakTest::Argb(kNormal[1]));
    // Lets go of the Shift that the wheel event left held.
    Driver::SetModifiers(m_window, 0);
}

TEST_F(ImageParamKnobTest, ReleasingShiftEndsAKeyGestureWhileTheKeyIsStillDown)
{
    // Only the key's press is sent, so the capture stays open until something ends it.
    Driver::KeyDown(m_window, SKey::Named("Up"), AppKit::NSShiftKeyMask);
    EXPECT_TRUE(gain.IsCaptured());
    Driver::SetModifiers(m_window, 0);
    EXPECT_FALSE(gain.IsCaptured()) << "released with Shift";
    // A fine step is a tenth of 1/60, about 0.00167, which the log rounds to 2 thousandths.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"capture", "2", "release"}));
    // The late key release must not release the parameter a second time.
    Driver::KeyUp(m_window, SKey::Named("Up"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
}

TEST_F(ImageParamKnobTest, TheLettersDAndEWorkInEitherCase)
{
    struct SCase
    {
        char32_t key;
        bool opensThePanel; // else resets to the default
    };
    // The panel holds the parameter while it is open: a new one shows as a new capture.
    for (const SCase& c : {SCase{U'd', false}, SCase{U'D', false}, SCase{U'E', true}, SCase{U'e', true}})
    {
        SCOPED_TRACE(static_cast<char>(c.key));
        // Starts away from the default of 0.5, so that a reset shows and an opened panel can be
        // seen to leave the value alone.
        gain.SetValue(1.0F);
        log.Take();
        Driver::Key(m_window, SKey::Character(c.key));
        const std::vector<std::string> entries = log.Take();
        if (c.opensThePanel)
        {
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.front(), "capture");
            EXPECT_NE(knob.GetKeyboardControl().GetDialog(), nullptr);
            // The test's own window and the panel.
            EXPECT_EQ(Driver::Windows().size(), 2u);
            EXPECT_FLOAT_EQ(Value(), 1.0F);
            // The panel takes the keys while it is open.
            Driver::Key(Driver::KeyWindow(), SKey::Named("Escape"));
            // The panel has to be gone before the next letter, or opening another would not show
            // as a new capture.
            Driver::Pump();
            ASSERT_EQ(Driver::Windows().size(), 1u);
        }
        else
            EXPECT_EQ(entries, std::vector<std::string>{"500"});
    }
}

TEST_F(ImageParamKnobTest, EditKeyTwiceReplacesThePanel)
{
    Driver::Key(m_window, SKey::Character('e'));
    CGUISysParamFineEditDialog* first = knob.GetKeyboardControl().GetDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCreated());
    // Opened from the keyboard, the panel goes to the knob's own corner; a double click puts it at
    // the pointer instead.
    EXPECT_EQ(first->GetPosition(), Orvak::GUI::GetLightWidgetScreenPosition(knob));
    // Sent to the knob's window although the panel is open. The pointer to the first panel is not
    // used from here on, since that panel is replaced.
    Driver::Key(m_window, SKey::Character('e'));
    Driver::Pump();
    EXPECT_NE(knob.GetKeyboardControl().GetDialog(), nullptr);
    EXPECT_EQ(Driver::Windows().size(), 2u) << "the first panel is gone";
}

TEST_F(ImageParamKnobTest, ADoubleClickOpensThePanelAtThePointer)
{
    Driver::MouseDown(m_window, 25, 112, 0, 0, 1);
    Driver::MouseUp(m_window, 25, 112);
    // The last argument is the click count; the 2 is what makes this press a double click.
    Driver::MouseDown(m_window, 25, 112, 0, 0, 2);
    Driver::MouseUp(m_window, 25, 112);
    CGUISysParamFineEditDialog* dialog = knob.GetMouseControl().GetDialog();
    ASSERT_NE(dialog, nullptr);
    // The pointer in the knob's coordinates, 25 - 10 and 112 - 100; the call below turns the point
    // into screen coordinates in place.
    Orvak::Core::C2DPoint expected(15, 12);
    Orvak::GUI::ConvertLightWidgetPointToScreen(knob, expected);
    EXPECT_EQ(dialog->GetPosition(), expected);
}

TEST_F(ImageParamKnobTest, TheFrameIsTheNearestToThePosition)
{
    knob.GetKnobGraphics().SetImagesCount(2);
    struct SCase
    {
        float value;
        int frame;
    };
    // With two frames the value is rounded to 0 or 1, so the change comes at exactly 0.5.
    for (const SCase& c : {SCase{0.0F, 0}, SCase{0.49F, 0}, SCase{0.5F, 1}, SCase{1.0F, 1}})
    {
        Continuous();
        gain.SetValue(c.value);
        EXPECT_EQ(knob.GetKnobGraphics().GetFrame(), c.frame) << c.value;
    }
    // A count of 0 is raised to 1, which keeps the frame index at 0.
    knob.GetKnobGraphics().SetImagesCount(0);
    EXPECT_EQ(knob.GetKnobGraphics().GetImagesCount(), 1);
    EXPECT_EQ(knob.GetKnobGraphics().GetFrame(), 0) << "within the strip";
    // The value is still 1.0 from the last case, so the four-frame strip shows its last frame
    // without a new value being set.
    knob.GetKnobGraphics().SetImagesCount(4);
    EXPECT_EQ(knob.GetKnobGraphics().GetFrame(), 3) << "the frame follows the new count at once";
}

TEST_F(ImageParamKnobTest, SixtyFourFramesMakeSixtyFourPositions)
{
    knob.GetKnobGraphics().SetImagesCount(64);
    EXPECT_FLOAT_EQ(knob.GetControl().GetVisibleStepsCount(), 64.0F);
    Press();
    // Seventeen pixels of 60 come to 17.85 of the 63 gaps between positions, so a drag that did
    // not settle on a position would fail the check below.
    DragUp(17);
    Driver::MouseUp(m_window, 20, 93);
    const float steps = Value() * 63.0F;
    EXPECT_NEAR(steps, std::round(steps), 1e-3F) << "on a position";
    EXPECT_EQ(knob.GetKnobGraphics().GetFrame(), static_cast<int>(std::lround(steps)));
}

TEST_F(ImageParamKnobTest, AHorizontalStripOfTwentyFramesGivesAFrameSizedKnob)
{
    auto strip = OrvakTest::MakeImage(C2DSize(640, 32));
    CGUIImageParamKnob wide(gain);
    wide.GetKnobGraphics().SetImagesCount(20);
    // Here 0 stands for a horizontal strip. Each frame is 640 / 20 = 32 wide and keeps the full
    // height of 32; the orientation and count are set before UpdateSize works out the size.
    wide.GetKnobGraphics().SetImageOrientation(0);
    wide.GetKnobGraphics().SetStateImage(PushableWidget::eNormal, *strip);
    wide.GetKnobGraphics().UpdateSize();
    EXPECT_EQ(wide.GetSize(), C2DSize(32, 32));
}

TEST_F(ImageParamKnobTest, HoverOverTheSameStripDoesNotRedraw)
{
    // Done before the log starts, so the redraw from losing the focus is not counted.
    knob.SetFocus(false);
    OrvakTest::CRedrawLog redraws(knob.GetGraphics());
    Driver::MouseMove(m_window, 200, 150);
    Driver::MouseMove(m_window, 20, 110);
    Driver::MouseMove(m_window, 21, 111);
    // The state does change, but normal and mouse over were given the same strip, so there is
    // nothing new to draw.
    EXPECT_EQ(knob.GetState().GetValue(), PushableWidget::eMouseOver);
    EXPECT_TRUE(redraws.Areas().empty());
    EXPECT_TRUE(knob.IsAutoFocus());
}

TEST_F(ImageParamKnobTest, PictureFollowsTheDragFrameByFrameAndShowsThePushedStrip)
{
    EXPECT_EQ(Shown(), OrvakTest::Argb(kNormal[0]));
    Press();
    EXPECT_EQ(Shown(), OrvakTest::Argb(kPushed[0]));
    for (int frame = 1; frame < 4; ++frame)
    {
        // Twenty pixels are a third of the range, exactly one of the three gaps between four
        // frames.
        DragUp(20 * frame);
        EXPECT_EQ(Shown(), OrvakTest::Argb(kPushed[static_cast<size_t>(frame)])) << frame;
        EXPECT_EQ(Driver::PixelAt(m_window, 11, 101), OrvakTest::Argb(kPushed[static_cast<size_t>(frame)]))
            << "the corner";
    }
    Driver::MouseUp(m_window, 20, 50);
    // Released where the last drag ended: the frame stays at 3 and just the strip changes back.
    EXPECT_EQ(Shown(), OrvakTest::Argb(kNormal[3]));
}
