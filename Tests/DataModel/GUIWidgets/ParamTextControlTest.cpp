/*
 * Tests a text widget that shows a parameter's value and changes it when dragged, and how the text
 * gets its colour. Mouse input goes through the simulated window; the colours are read straight
 * from the text drawer. The colour tests first give the drawer a colour that the state table does
 * not hold, so that they can see when the table is applied.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Platform/AppKit/Driver.h"

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::Graphics::CRGBColor;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A 100 x 20 value text at (10, 100) on a parameter -10 .. 10 at -10.
class ParamTextControlTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        OrvakTest::SetParam(gain, kParamTypeContinuous, -10.0F, 10.0F, -10.0F);
        // Without this the widget could shrink to its letters, and the drag test needs the full
        // 100 x 20.
        text.GetTextGraphics().GetTextDrawer().SetAutoSize(false);
        Place(text, {10, 100}, {100, 20});
    }
    void TearDown() override
    {
        // The text is a member of this fixture, so it leaves the root before the base class takes
        // the window apart.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    CRGBColor Color() { return text.GetTextGraphics().GetTextDrawer().GetTextColor(); }

    CCaptureParam gain;
    // Declared after the parameter it refers to, so it is destroyed first.
    CGUIParamTextControl text{gain, true};
};
} // namespace

TEST_F(ParamTextControlTest, ADragAnywhereInTheRectangleCoversHalfTheRangeIn30Pixels)
{
    struct SCase
    {
        bool horizontal;
        int dx;
        int dy;
    };
    // Up and right both raise the value. The range is 20 wide, so 30 pixels add 10 and take it
    // from -10 to 0.
    for (const SCase& c : {SCase{false, 0, -30}, SCase{true, 30, 0}})
    {
        gain.SetValue(-10.0F);
        text.SetHorizontal(c.horizontal);
        // The far right end: beside the letters, still the widget's.
        Driver::MouseDown(m_window, 105, 110, 0, 0, 1);
        EXPECT_TRUE(gain.IsCaptured());
        EXPECT_EQ(text.GetState().GetValue(), PushableWidget::ePushed);
        Driver::MouseDrag(m_window, 105 + c.dx, 110 + c.dy);
        EXPECT_FLOAT_EQ(gain.GetValue(), 0.0F) << c.horizontal;
        Driver::MouseUp(m_window, 105 + c.dx, 110 + c.dy);
        EXPECT_FALSE(gain.IsCaptured());
        // Moves the pointer off the widget, so the next round starts without a hover left over
        // from this one.
        Driver::MouseMove(m_window, 200, 180);
        Driver::Pump();
    }
}

TEST_F(ParamTextControlTest, TheColourIsThePlatformsUntilAStateOrColourChanges)
{
    EXPECT_EQ(Color(), Orvak::GUI::GetSystemColor(0));
    // The platform's text colour is the table's black here; a colour of the drawer's own stands out.
    const CRGBColor platform(1, 2, 3);
    text.GetTextGraphics().GetTextDrawer().SetTextColor(platform);
    OrvakTest::CRedrawLog redraws(text.GetGraphics());
    // Black is already the table's entry for this state, so the call is no change and the drawer
    // keeps its own colour.
    text.GetTextGraphics().SetStateColor(PushableWidget::eMouseOver, CRGBColor(0, 0, 0));
    EXPECT_EQ(Color(), platform) << "an unchanged colour applies nothing";
    EXPECT_TRUE(redraws.Areas().empty());

    const CRGBColor normal(10, 20, 30);
    // The widget is in the normal state, so a changed colour for that state applies at once.
    text.GetTextGraphics().SetStateColor(PushableWidget::eNormal, normal);
    EXPECT_EQ(Color(), normal);
    // Clears the redraw of the real change, so the check below sees only the repeated call.
    redraws.Take();
    text.GetTextGraphics().SetStateColor(PushableWidget::eNormal, normal);
    EXPECT_TRUE(redraws.Areas().empty()) << "the same colour twice";

    const CRGBColor pushed(200, 0, 0);
    // Set while the state is still normal; it reaches the drawer with the change to pushed that
    // follows.
    text.GetTextGraphics().SetStateColor(PushableWidget::ePushed, pushed);
    text.GetState().SetPushed(true);
    EXPECT_EQ(Color(), pushed);
    text.GetTextGraphics().SetStateColor(PushableWidget::eMouseOver, CRGBColor(0, 200, 0));
    EXPECT_EQ(Color(), pushed) << "the hover colour waits for its state";
}

TEST_F(ParamTextControlTest, TheFirstStateChangeAppliesTheTable)
{
    ASSERT_EQ(Color(), Orvak::GUI::GetSystemColor(0));
    // The platform colour is the table's black here; a colour of the drawer's own stands out.
    text.GetTextGraphics().GetTextDrawer().SetTextColor(CRGBColor(1, 2, 3));
    // No state colour was set, so the pushed entry is still black. Seeing it replace the drawer's
    // colour proves that a state change alone applies the table.
    text.GetState().SetPushed(true);
    EXPECT_EQ(Color(), CRGBColor(0, 0, 0));
}
