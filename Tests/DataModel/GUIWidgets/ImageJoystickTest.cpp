/*
 * Drives a joystick with an image for a thumb through simulated mouse and key events, and checks
 * the parameter values, the logged captures, the redrawn areas and the pixels. The x and y
 * parameters place the thumb, y growing upwards; drags and keys write to the parameters, which
 * moves the thumb in turn. Margins shrink the distance the thumb's hot spot travels, and that
 * distance in pixels is also what a drag needs to cross the whole range. Window coordinates are
 * the joystick's own plus 50, its position in the window.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using OrvakTest::CParamLog;
using Platform::AppKit::SKey;
using Log = std::vector<std::string>;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A 100 x 60 joystick at (50, 50) with a flat 20 x 20 normal thumb and no margins, on three
// continuous parameters 0 .. 1, all at 0.5.
class ImageJoystickTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        for (CCaptureParam* param : {&x, &y, &z})
        {
            param->GetInfo().SetInfo(
                CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, 0.5F, "Axis", "", nullptr, nullptr, 1));
            param->SetValue(0.5F);
        }
        // Pushed and disabled get no image here; the drag pictures below still expect this thumb
        // colour while the button is down.
        joystick.GetThumbGraphics().SetThumbImage(PushableWidget::eNormal, *thumb, nullptr);
        joystick.GetThumbGraphics().SetThumbImage(PushableWidget::eFocused, *thumb, nullptr);
        joystick.GetThumbGraphics().SetThumbImage(PushableWidget::eMouseOver, *thumb, nullptr);
        Place(joystick, {50, 50}, {100, 60});
        // Drops whatever the set-up itself logged, so each test starts from empty logs.
        xLog.Take();
        yLog.Take();
    }
    void TearDown() override
    {
        // The joystick is a fixture member that outlives this call, so it is detached before the
        // base class tears down.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    // The hot spot in the joystick's coordinates.
    C2DPoint HotSpot()
    {
        // Half of the 20 x 20 thumb is added to its corner. At the starting values the corner is
        // (40, 20) and the hot spot (50, 30).
        const C2DPoint corner = joystick.GetThumbGraphics().GetThumbPosition();
        return {corner.x + 10, corner.y + 10};
    }
    Orvak::Graphics::CRGBColor Pixel(int px, int py) { return OrvakTest::ColorOf(Driver::PixelAt(m_window, px, py)); }
    char Seen(int px, int py)
    {
        // Pending redraws have to be drawn before the pixel is read; Pixel alone does not pump.
        Driver::Pump();
        return OrvakTest::Band(Pixel(px, py));
    }

    // The parameters and the thumb image come before the joystick that is given them, so they are
    // destroyed after it. No test here moves z.
    CCaptureParam x;
    CCaptureParam y;
    CCaptureParam z;
    CParamLog xLog{x};
    CParamLog yLog{y};
    std::unique_ptr<Orvak::Graphics::ISharedImage> thumb = OrvakTest::FlatImage({20, 20}, OrvakTest::kThumbColor);
    CGUIImageParamJoystick joystick{x, y, z};
};

TEST_F(ImageJoystickTest, TheHotSpotTravelsOverTheRectangleInsetByTheMargins)
{
    struct SCase
    {
        float x;
        float y;
        int margin;
        C2DPoint hotSpot;
    };
    // The hot spot is at margin + x * (100 - 2 * margin) across and margin + (1 - y) * (60 - 2 *
    // margin) down. For 0.25, 0.25 and margin 10 that is 10 + 0.25 * 80 = 30 and 10 + 0.75 * 40 =
    // 40. A margin of 80 leaves no travel, so the hot spot rests at the margin whatever the
    // values.
    const SCase cases[] = {
        {0.5F, 0.5F, 0, {50, 30}}, {0.5F, 1.0F, 0, {50, 0}},  {0.5F, 0.0F, 0, {50, 60}},
        {0.0F, 0.5F, 0, {0, 30}},  {1.0F, 0.5F, 0, {100, 30}}, {0.0F, 1.0F, 10, {10, 10}},
        {1.0F, 0.0F, 10, {90, 50}}, {0.25F, 0.25F, 10, {30, 40}}, {1.0F, 0.0F, 80, {80, 80}},
    };
    for (const SCase& c : cases)
    {
        joystick.GetThumbGraphics().SetMarginX(c.margin);
        joystick.GetThumbGraphics().SetMarginY(c.margin);
        x.SetValue(c.x);
        y.SetValue(c.y);
        EXPECT_EQ(HotSpot(), c.hotSpot) << c.x << ", " << c.y << " margin " << c.margin;
    }
}

TEST_F(ImageJoystickTest, ThePixelRangesAreTheTravelWhateverTheSizeAndMargins)
{
    struct SCase
    {
        C2DSize size;
        int marginX;
        int marginY;
        int xRange;
        int yRange;
    };
    // Travel is the size less twice the margin, never below 0: 200 - 20 = 180, but 100 - 120 gives
    // 0. INT_MAX guards the arithmetic, because a doubled margin that wrapped round to -2 would
    // yield 102.
    const SCase cases[] = {
        {{100, 60}, 10, 0, 80, 60}, {{200, 100}, 10, 5, 180, 90}, {{100, 60}, 60, 40, 0, 0},
        {{100, 60}, INT_MAX, 0, 0, 60},
    };
    for (const SCase& c : cases)
    {
        joystick.SetSize(c.size);
        joystick.GetThumbGraphics().SetMarginX(c.marginX);
        joystick.GetThumbGraphics().SetMarginY(c.marginY);
        EXPECT_EQ(joystick.GetMouseControl().GetXPixelRange(), static_cast<float>(c.xRange)) << c.size;
        EXPECT_EQ(joystick.GetMouseControl().GetYPixelRange(), static_cast<float>(c.yRange)) << c.size;
        EXPECT_EQ(joystick.GetThumbGraphics().GetTravel(), C2DSize(c.xRange, c.yRange));
    }
}

TEST_F(ImageJoystickTest, ADragOfTheTravelCrossesTheWholeRange)
{
    joystick.GetThumbGraphics().SetMarginX(10);
    x.SetValue(0.0F);
    ASSERT_EQ(HotSpot(), C2DPoint(10, 30));
    // Pressed right on the hot spot, 50 + 10 and 50 + 30. The travel is 100 - 20 = 80 pixels, so
    // 40 pixels make half the range and 80 the whole.
    Driver::MouseDown(m_window, 60, 80, 0, 0, 1);
    Driver::MouseDrag(m_window, 100, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 0.5F);
    Driver::MouseDrag(m_window, 140, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F);
    Driver::MouseUp(m_window, 140, 80);
    // The first "0" comes from the SetValue above; the press itself captures but writes no value.
    EXPECT_EQ(xLog.Take(), (Log{"0", "capture", "500", "1000", "release"}));
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F) << "the thumb stays where it was let go";

    // Margins wider than the drawing: the axis is frozen, not reversed.
    joystick.GetThumbGraphics().SetMarginX(70);
    // The thumb is asked for its place because the press must hit it: two margins of 70 leave no
    // travel and put the hot spot at 70.
    const C2DPoint at = HotSpot();
    Driver::MouseDown(m_window, 50 + at.x, 50 + at.y, 0, 0, 1);
    Driver::MouseDrag(m_window, 50 + at.x - 20, 50 + at.y);
    Driver::MouseUp(m_window, 50 + at.x - 20, 50 + at.y);
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F);
}

TEST_F(ImageJoystickTest, AValueChangedElsewhereRedrawsTheOldAndTheNewThumbOnly)
{
    OrvakTest::CRedrawLog redraws(joystick.GetGraphics());
    x.SetValue(1.0F);
    // Old area first, then new, each the size of the thumb. At x = 1 the hot spot is at 100 and
    // the area runs from 90 to 110, so it is not cut at the joystick's edge.
    EXPECT_EQ(redraws.Take(), (std::vector<C2DRectangle>{{40, 20, 20, 20}, {90, 20, 20, 20}}));
    y.SetValue(0.0F);
    EXPECT_EQ(redraws.Take(), (std::vector<C2DRectangle>{{90, 20, 20, 20}, {90, 50, 20, 20}}));

    // After a margin change the next move erases the thumb from where it now is.
    joystick.GetThumbGraphics().SetMarginX(10);
    // Discards the redraw caused by the margin itself. The thumb's corner is now at 90 - 10 = 80,
    // which the next move has to erase.
    redraws.Take();
    x.SetValue(0.0F);
    EXPECT_EQ(redraws.Take(), (std::vector<C2DRectangle>{{80, 50, 20, 20}, {0, 50, 20, 20}}));
}

TEST_F(ImageJoystickTest, OnlyTheThumbTakesTheMouse)
{
    // The thumb covers window pixels 90 to 109 by 70 to 89, so this press misses it.
    Driver::MouseDown(m_window, 60, 60, 0, 0, 1);
    Driver::MouseDrag(m_window, 90, 40);
    Driver::MouseUp(m_window, 90, 40);
    EXPECT_TRUE(xLog.Take().empty()) << "a click beside the thumb starts no drag";
    EXPECT_FLOAT_EQ(x.GetValue(), 0.5F);

    // Caught 9 pixels off the hot spot, the thumb does not jump to the pointer: 10 pixels of 100
    // add 0.1.
    Driver::MouseDown(m_window, 91, 71, 0, 0, 1);
    Driver::MouseDrag(m_window, 101, 71);
    Driver::MouseUp(m_window, 101, 71);
    EXPECT_FLOAT_EQ(x.GetValue(), 0.6F) << "the thumb's corner pixel is the thumb";
}

TEST_F(ImageJoystickTest, WithoutAThumbImageNothingIsDrawnOrGrabbedButTheKeysWork)
{
    CGUIImageParamJoystick bare(x, y, z);
    Place(bare, {160, 50}, {100, 60});
    EXPECT_EQ(bare.GetThumbGraphics().GetLastThumbRect().width, 0);
    // The middle of the joystick, where a thumb would be at these values.
    Driver::MouseDown(m_window, 210, 80, 0, 0, 1);
    Driver::MouseDrag(m_window, 230, 70);
    Driver::MouseUp(m_window, 230, 70);
    EXPECT_TRUE(xLog.Take().empty());
    EXPECT_EQ(OrvakTest::Bands(100, [this](int i) { return Pixel(160 + i, 80); }), std::string(100, 'w'));

    // Keys need the focus, not a thumb. One press moves one pixel of the travel, 1/60 upwards and
    // 1/100 sideways.
    bare.SetFocus(true);
    Driver::Key(m_window, SKey::Named("Up"));
    EXPECT_NEAR(y.GetValue(), 0.5F + 1.0F / 60.0F, 1e-6F) << "one pixel of the travel";
    Driver::Key(m_window, SKey::Named("Left"));
    EXPECT_NEAR(x.GetValue(), 0.49F, 1e-6F);
    // This joystick ends with the test body, before TearDown empties the root, so it is removed
    // here.
    m_root.RemoveChild(bare);
}

TEST_F(ImageJoystickTest, PictureTheThumbShowsTheImageOfItsStateAtOnce)
{
    // A thumb of another colour for each state: disabled, normal, focused, mouse over, pushed.
    const Orvak::Graphics::CRGBColor colors[] = {{120, 120, 120}, {20, 180, 60}, {200, 40, 40}, {40, 40, 200},
                                                 {220, 200, 20}};
    std::vector<std::unique_ptr<Orvak::Graphics::ISharedImage>> thumbs;
    for (int state = 0; state < PushableWidget::kStateCount; ++state)
    {
        thumbs.push_back(OrvakTest::FlatImage({20, 20}, colors[state]));
        joystick.GetThumbGraphics().SetThumbImage(state, *thumbs.back(), nullptr);
    }
    // Starts with the pointer off the joystick, so that the first state is the normal one.
    Driver::MouseMove(m_window, 5, 5);
    struct SCase
    {
        const char* change;
        std::function<void()> make;
        int state;
    };
    // Each change alone, pumped as a running editor would be: only what it invalidates is drawn.
    const SCase cases[] = {
        {"nothing", [] {}, PushableWidget::eNormal},
        {"focus", [this] { joystick.SetFocus(true); }, PushableWidget::eFocused},
        {"mouse over the thumb", [this] { Driver::MouseMove(m_window, 100, 80); }, PushableWidget::eMouseOver},
        {"pushed", [this] { joystick.GetState().SetPushed(true); }, PushableWidget::ePushed},
        {"disabled", [this] { joystick.SetEnabled(false); }, PushableWidget::eDisabled},
        {"enabled", [this] { joystick.SetEnabled(true); }, PushableWidget::ePushed},
        {"let go", [this] { joystick.GetState().SetPushed(false); }, PushableWidget::eMouseOver},
        {"mouse away", [this] { Driver::MouseMove(m_window, 5, 5); }, PushableWidget::eFocused},
    };
    // The changes add up from case to case, which shows the ranking: disabled over pushed, over
    // mouse over, over focused. Enabling returns to pushed since that was never undone, and moving
    // the mouse away uncovers the focus.
    for (const SCase& c : cases)
    {
        c.make();
        Driver::Pump();
        EXPECT_EQ(joystick.GetState().GetValue(), c.state) << c.change;
        EXPECT_EQ(Driver::PixelAt(m_window, 100, 80), OrvakTest::Argb(colors[c.state])) << c.change;
        EXPECT_EQ(Driver::PixelAt(m_window, 90, 70), OrvakTest::Argb(colors[c.state])) << c.change << ", corner";
    }
}

TEST_F(ImageJoystickTest, PictureTheThumbSitsOnItsHotSpotAndFollowsTheDrag)
{
    const auto row = [this](int py) {
        return OrvakTest::Bands(100, [this, py](int i) { return Pixel(50 + i, py); });
    };
    Driver::Pump();
    EXPECT_EQ(row(80), OrvakTest::Runs({{'w', 40}, {'t', 20}, {'w', 40}}));
    EXPECT_EQ(Seen(90, 69), 'w');
    EXPECT_EQ(Seen(90, 70), 't');
    EXPECT_EQ(Seen(109, 89), 't');
    EXPECT_EQ(Seen(109, 90), 'w');

    Driver::MouseDown(m_window, 100, 80, 0, 0, 1);
    // The press was on the hot spot, so the thumb stays centred on the pointer. These points keep
    // the whole thumb inside the joystick, which the expected runs rely on.
    for (const C2DPoint& to : {C2DPoint(113, 80), C2DPoint(127, 71), C2DPoint(81, 95)})
    {
        Driver::MouseDrag(m_window, to.x, to.y);
        Driver::Pump();
        // For a pointer at 113 the thumb starts at 113 - 10 - 50 = 53, with 80 - 53 = 27
        // background pixels after it.
        const int left = to.x - 10 - 50;
        EXPECT_EQ(row(to.y), OrvakTest::Runs({{'w', left}, {'t', 20}, {'w', 80 - left}})) << to.x << ", " << to.y;
        EXPECT_EQ(Seen(to.x - 10, to.y - 10), 't') << "the corner";
        EXPECT_EQ(Seen(to.x - 10, to.y - 11), 'w');
    }
    Driver::MouseUp(m_window, 81, 95);
}
} // namespace
