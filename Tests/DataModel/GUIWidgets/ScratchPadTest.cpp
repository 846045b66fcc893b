/*
 * Drives a pad over three parameters with simulated mouse, wheel and key events and checks the
 * values and captures that result. Events enter through the test window, the pad turns them into
 * capture, value and release on x, y or z, and a log per parameter notes these in order, with
 * values in thousandths. Taking a log also empties it, so a test has to take or clear the logs
 * between gestures it wants to tell apart. The fixture clears them after its own setup, so a test
 * begins with nothing logged and the three values at 0.
 */
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <cmath>
#include <climits>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using OrvakTest::CParamLog;
using Platform::AppKit::SKey;
using Log = std::vector<std::string>;
namespace Driver = Platform::AppKit::Driver;
namespace AppKit = Platform::AppKit;

namespace
{
constexpr unsigned kShift = AppKit::NSShiftKeyMask;
constexpr unsigned kAlt = AppKit::NSAlternateKeyMask;

// A 100 x 80 pad at (50, 50) with the focus, on three continuous parameters 0 .. 1 whose defaults
// are x 0.5, y 0.25 and z 0.75, all three at 0; the ranges at their default of 40 pixels.
class ScratchPadTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        Describe(x, 0.5F);
        Describe(y, 0.25F);
        Describe(z, 0.75F);
        Place(pad, {50, 50}, {100, 80});
        pad.SetFocus(true);
        TakeLogs();
    }
    void TearDown() override
    {
        // The pad is a member of this class while m_root is inherited, so the pad is destroyed
        // first and must leave the root before that.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    static void Describe(CCaptureParam& param, float defaultValue)
    {
        param.GetInfo().SetInfo(
            CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, defaultValue, "Axis", "", nullptr, nullptr, 1));
        param.SetValue(0.0F);
    }
    void TakeLogs()
    {
        xLog.Take();
        yLog.Take();
        zLog.Take();
    }
    // Button and modifiers stand in the opposite order in the driver call. The last argument there
    // is the click count, so this is a single press; a double click needs a further press with 2.
    void Press(int px, int py, unsigned modifiers = 0, int button = 0)
    {
        Driver::MouseDown(m_window, px, py, button, modifiers, 1);
    }

    // Members are destroyed in reverse order: the pad first, then the logs, and the parameters
    // they were built on last. Keep the parameters declared ahead of the others.
    CCaptureParam x;
    CCaptureParam y;
    CCaptureParam z;
    CParamLog xLog{x};
    CParamLog yLog{y};
    CParamLog zLog{z};
    CParamScratchPad pad{x, y, z};
};

TEST_F(ScratchPadTest, ADragMovesXAndYFromWhereItStartedAndHoldsThemUntilTheRelease)
{
    x.SetValue(0.5F);
    TakeLogs();
    Press(100, 90);
    EXPECT_EQ(xLog.Take(), Log{"capture"}) << "a click makes nothing jump";
    EXPECT_EQ(yLog.Take(), Log{"capture"});
    // The expected values follow from the whole distance since the press, clamped at the end, with
    // 40 pixels for the full range. At 120 x is 0.5 + 20/40 = 1, at 130 the sum is 1.25 and still
    // shows 1, and at 110 it is 0.5 + 10/40 = 0.75.
    Driver::MouseDrag(m_window, 120, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F);
    EXPECT_FLOAT_EQ(y.GetValue(), 0.25F) << "up increases y";
    Driver::MouseDrag(m_window, 140, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F) << "held at the end";
    Driver::MouseDrag(m_window, 130, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 1.0F) << "until the pointer comes back past where the end was reached";
    Driver::MouseDrag(m_window, 110, 80);
    EXPECT_FLOAT_EQ(x.GetValue(), 0.75F);
    EXPECT_TRUE(x.IsCaptured());
    EXPECT_TRUE(y.IsCaptured());
    Driver::MouseUp(m_window, 110, 80);
    // The moves that left x at 1 add no second 1000, and y has a single 250 because the pointer
    // stays on row 80 after the first move.
    EXPECT_EQ(xLog.Take(), (Log{"1000", "750", "release"}));
    EXPECT_EQ(yLog.Take(), (Log{"250", "release"}));
    EXPECT_TRUE(zLog.Take().empty());
}

TEST_F(ScratchPadTest, ShiftMidDragChangesOnlyTheSpeedOfFurtherMovement)
{
    Press(60, 120);
    Driver::MouseDrag(m_window, 80, 120);
    ASSERT_FLOAT_EQ(x.GetValue(), 0.5F);
    // The same point with Shift added. Rescaling the 20 pixels already covered would drop x from
    // 0.5 to 0.05.
    Driver::MouseDrag(m_window, 80, 120, 0, kShift);
    EXPECT_FLOAT_EQ(x.GetValue(), 0.5F) << "pressing Shift moves nothing";
    // 40 pixels at a tenth of the speed add 40/400 = 0.1.
    Driver::MouseDrag(m_window, 120, 120, 0, kShift);
    EXPECT_NEAR(x.GetValue(), 0.6F, 1e-6F) << "a tenth of the speed";
    Driver::MouseDrag(m_window, 120, 120);
    EXPECT_NEAR(x.GetValue(), 0.6F, 1e-6F) << "releasing Shift moves nothing";
    // Back at full speed, 4 pixels right and 4 up add 4/40 = 0.1 to both axes.
    Driver::MouseDrag(m_window, 124, 116);
    EXPECT_NEAR(x.GetValue(), 0.7F, 1e-6F);
    EXPECT_NEAR(y.GetValue(), 0.1F, 1e-6F);
    Driver::MouseUp(m_window, 124, 116);
}

TEST_F(ScratchPadTest, AltClickAndRightPressSetAllThreeDefaults)
{
    // The Alt press captures, sets and releases before the button comes up, so the drag that
    // follows finds nothing held and logs nothing.
    Press(100, 90, kAlt);
    EXPECT_EQ(xLog.Take(), (Log{"capture", "500", "release"}));
    EXPECT_EQ(yLog.Take(), (Log{"capture", "250", "release"}));
    EXPECT_EQ(zLog.Take(), (Log{"capture", "750", "release"}));
    Driver::MouseDrag(m_window, 120, 70, 0, kAlt);
    Driver::MouseUp(m_window, 120, 70, 0, kAlt);
    EXPECT_TRUE(xLog.Take().empty()) << "no drag after Alt-click";
    EXPECT_TRUE(yLog.Take().empty());

    // Moves the values off their defaults so that the right press has something to change, then
    // drops the entries made on the way.
    x.SetValue(1.0F);
    y.SetValue(1.0F);
    z.SetValue(0.0F);
    TakeLogs();
    Press(100, 90, 0, 1);
    EXPECT_EQ(xLog.Take(), (Log{"capture", "500"}));
    EXPECT_EQ(yLog.Take(), (Log{"capture", "250"}));
    EXPECT_EQ(zLog.Take(), (Log{"capture", "750"}));
    EXPECT_TRUE(x.IsCaptured() && y.IsCaptured() && z.IsCaptured()) << "held until the right button comes up";
    Driver::MouseUp(m_window, 100, 90, 1);
    EXPECT_EQ(xLog.Take(), Log{"release"});
    EXPECT_EQ(yLog.Take(), Log{"release"});
    EXPECT_EQ(zLog.Take(), Log{"release"});
}

TEST_F(ScratchPadTest, WheelAndKeysStepTheirAxis)
{
    struct SCase
    {
        const char* gesture;
        int steps; // the mapping's positions on all three axes; -1 continuous
        char axis;
        float from;
        float to;
    };
    // With n steps the positions lie 1/(n - 1) apart: 0.25 for 5 steps, and five positions of 1/16
    // for a page key on 17. A continuous axis moves by one pixel of its 40, so 1/40, or 1/400 with
    // Shift, and 5/40 for a page key. Wheel amounts lose their fraction towards zero: 0.9 moves
    // nothing and -1.9 moves one step down. Amounts that are not finite move nothing, and neither
    // does an axis with one position.
    const SCase cases[] = {
        {"wheel", 5, 'z', 0.0F, 0.25F},
        {"Up", 5, 'y', 0.0F, 0.25F},
        {"Down", 5, 'y', 0.5F, 0.25F},
        {"Right", 5, 'x', 0.0F, 0.25F},
        {"Left", 5, 'x', 0.5F, 0.25F},
        {"+", 5, 'z', 0.0F, 0.25F},
        {"-", 5, 'z', 0.5F, 0.25F},
        {"PageUp", 17, 'y', 0.0F, 5.0F / 16.0F},
        {"PageDown", -1, 'y', 0.5F, 0.5F - 5.0F / 40.0F},
        {"Up", -1, 'y', 0.0F, 1.0F / 40.0F},
        {"Shift+Up", -1, 'y', 0.0F, 1.0F / 400.0F},
        {"wheel", -1, 'z', 0.0F, 1.0F / 40.0F},
        {"Shift+wheel", -1, 'z', 0.0F, 1.0F / 400.0F},
        {"wheel 0.9", 5, 'z', 0.5F, 0.5F},
        {"wheel -1.9", 5, 'z', 0.5F, 0.25F},
        {"wheel nan", 5, 'z', 0.5F, 0.5F},
        {"wheel inf", -1, 'z', 0.5F, 0.5F},
        {"Up", 1, 'y', 0.0F, 0.0F},
        {"wheel", 1, 'z', 0.0F, 0.0F},
        {"+", 1, 'z', 0.0F, 0.0F},
    };
    for (const SCase& c : cases)
    {
        // Sets the count on the three axes in each round, so that none is left over from the case
        // before.
        for (Orvak::DataModel::Controls::CParamControl* control :
             {&pad.GetXControl(), &pad.GetYControl(), &pad.GetZControl()})
        {
            if (c.steps < 0)
                control->ResetStepsCount();
            else
                control->SetStepsCount(c.steps);
        }
        CCaptureParam& param = c.axis == 'x' ? x : c.axis == 'y' ? y : z;
        CParamLog& log = c.axis == 'x' ? xLog : c.axis == 'y' ? yLog : zLog;
        param.SetValue(c.from);
        TakeLogs();
        const std::string gesture = c.gesture;
        // For a wheel with an amount, the six characters of "wheel " are cut off and std::stof
        // reads the rest, which accepts nan and inf as well as numbers.
        if (gesture.rfind("Shift+wheel", 0) == 0)
            Driver::Wheel(m_window, 100, 90, 1.0F, kShift);
        else if (gesture.rfind("wheel", 0) == 0)
            Driver::Wheel(m_window, 100, 90, gesture == "wheel" ? 1.0F : std::stof(gesture.substr(6)));
        else if (gesture == "+" || gesture == "-")
            Driver::Key(m_window, SKey::Character(static_cast<char32_t>(gesture[0])));
        else if (gesture == "Shift+Up")
            Driver::Key(m_window, SKey::Named("Up"), kShift);
        else
            Driver::Key(m_window, SKey::Named(c.gesture));
        const std::string name = gesture + " on " + std::to_string(c.steps);
        EXPECT_NEAR(param.GetValue(), c.to, 1e-5F) << name;
        const Log entries = log.Take();
        // A gesture that moves nothing still has to capture and release. The test stops below two
        // entries, since front and back of an empty log are undefined and those of a single entry
        // are the same one.
        ASSERT_GE(entries.size(), 2u) << name;
        EXPECT_EQ(entries.front(), "capture") << name;
        EXPECT_EQ(entries.back(), "release") << name;
        EXPECT_FALSE(x.IsCaptured() || y.IsCaptured() || z.IsCaptured()) << name;
    }
}

TEST_F(ScratchPadTest, PlusOnAReversedZRaisesItsValue)
{
    pad.GetZControl().SetStepsCount(5);
    pad.GetZControl().SetReversed(true);
    z.SetValue(0.5F);
    // Plus steps the value and not the position. The position on a reversed axis is 1 - value, so
    // raising z from 0.5 to 0.75 takes it down to 0.25.
    Driver::Key(m_window, SKey::Character('+'));
    EXPECT_FLOAT_EQ(z.GetValue(), 0.75F);
    EXPECT_FLOAT_EQ(pad.GetZControl().GetPosition(), 0.25F) << "the position goes down";
    Driver::Key(m_window, SKey::Character('-'));
    Driver::Key(m_window, SKey::Character('-'));
    EXPECT_FLOAT_EQ(z.GetValue(), 0.25F);
}

TEST_F(ScratchPadTest, TheDefaultKeyResetsAllThreeWithoutCapturing)
{
    x.SetValue(1.0F);
    y.SetValue(1.0F);
    z.SetValue(1.0F);
    TakeLogs();
    // An entry with the value alone shows that this route puts no capture or release around the
    // change, unlike the Alt click and the right press.
    Driver::Key(m_window, SKey::Character('D'));
    EXPECT_EQ(xLog.Take(), Log{"500"});
    EXPECT_EQ(yLog.Take(), Log{"250"});
    EXPECT_EQ(zLog.Take(), Log{"750"});
}

TEST_F(ScratchPadTest, ARangeOfZeroFreezesItsAxisAndTheWidestRangeStillMoves)
{
    pad.SetXPixelRange(0);
    pad.SetYPixelRange(INT_MAX);
    EXPECT_EQ(pad.GetXPixelRange(), 0);
    EXPECT_EQ(pad.GetYPixelRange(), INT_MAX);
    EXPECT_EQ(pad.GetZPixelRange(), 40);
    // A ratio of 0 is stored as 1, which keeps a division by it defined.
    pad.GetXControl().SetFineRatio(0);
    EXPECT_EQ(pad.GetXControl().GetFineRatio(), 1);

    Press(100, 90, kShift);
    // 80 pixels up over INT_MAX at a tenth of the speed come to about 3.7e-9, hence a bound on
    // both sides. INT_MAX times ten does not fit an int, so a product that wrapped could stop the
    // movement or turn it round.
    Driver::MouseDrag(m_window, 140, 10, 0, kShift);
    Driver::MouseUp(m_window, 140, 10, 0, kShift);
    EXPECT_EQ(x.GetValue(), 0.0F);
    EXPECT_GT(y.GetValue(), 0.0F);
    EXPECT_LT(y.GetValue(), 1e-7F);
    // A key step on a continuous axis is one pixel of its range, and a range of 0 has no such
    // pixel.
    Driver::Key(m_window, SKey::Named("Right"));
    EXPECT_EQ(x.GetValue(), 0.0F) << "no key step on a frozen continuous axis";
    EXPECT_FALSE(x.IsCaptured());
}

TEST_F(ScratchPadTest, TheEditPanelOpensOnZOnlyWhileEnabled)
{
    Press(70, 60);
    Driver::MouseUp(m_window, 70, 60);
    // The click count of 2 makes this the second press of a double click, whose first click is the
    // pair above.
    Driver::MouseDown(m_window, 70, 60, 0, 0, 2);
    Driver::MouseUp(m_window, 70, 60);
    CGUISysParamFineEditDialog* dialog = pad.GetMouseControl().GetDialog();
    ASSERT_NE(dialog, nullptr);
    // Window point (70, 60) lies (20, 10) from the pad's corner at (50, 50).
    Orvak::Core::C2DPoint atPointer(20, 10);
    Orvak::GUI::ConvertLightWidgetPointToScreen(pad, atPointer);
    EXPECT_EQ(dialog->GetPosition(), atPointer);

    // The panel has the keyboard; Escape closes it and the keys come back to the pad.
    Driver::Key(m_window, SKey::Named("Escape"));
    Driver::Pump();
    Driver::Key(m_window, SKey::Character('e'));
    ASSERT_NE(pad.GetKeyboardControl().GetDialog(), nullptr);
    // A panel opened by key has no pointer to go by and is expected at the middle of the 100 x 80
    // pad, 50 and 40 from its corner.
    Orvak::Core::C2DPoint atCentre = Orvak::GUI::GetLightWidgetScreenPosition(pad);
    atCentre.x += 50;
    atCentre.y += 40;
    EXPECT_EQ(pad.GetKeyboardControl().GetDialog()->GetPosition(), atCentre);

    // As without a z parameter.
    CParamScratchPad withoutZ(x, y, z);
    // The double click and the key that opened panels above are repeated with fine editing off,
    // and neither control may then hold a dialog.
    withoutZ.SetFineEditEnabled(false);
    Place(withoutZ, {200, 50}, {60, 60});
    withoutZ.SetFocus(true);
    Driver::MouseDown(m_window, 220, 70, 0, 0, 1);
    Driver::MouseUp(m_window, 220, 70);
    Driver::MouseDown(m_window, 220, 70, 0, 0, 2);
    Driver::MouseUp(m_window, 220, 70);
    Driver::Key(m_window, SKey::Character('e'));
    EXPECT_EQ(withoutZ.GetMouseControl().GetDialog(), nullptr);
    EXPECT_EQ(withoutZ.GetKeyboardControl().GetDialog(), nullptr);
    // This pad is local and dies at the end of the test, while m_root lives on into TearDown, so
    // it has to be taken out here.
    m_root.RemoveChild(withoutZ);
}
} // namespace
