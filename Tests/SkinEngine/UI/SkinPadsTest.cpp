/*
 * Loads small skins holding one pad element each, moves the pad with the pointer or through the
 * model, and reads the result back from parameters, widget or parse report. SetUp ties each pad
 * element to the handler function that opens it, so that a test can reach the opened widget by its
 * name attribute. The usual order is Load with the shared parameter model, then Show, then a
 * starting value, then the gesture. Tests that check only warnings, sizes or ranges stop after
 * Load. Skin properties such as "j.x_enabled" are named in m_asked before Load and reached
 * afterwards like ordinary parameters.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Orvak/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
namespace Driver = Platform::AppKit::Driver;
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;

// The pads, with a note of the widget each named one opened.
class SkinPads : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        // The element name picks the handler function whose widget is noted; Named and CentreOf
        // then look a pad up by its name attribute, which is why the tests that need the widget
        // write name="pad", "j", "s" or "z".
        OpenNamed({
            {"XY_PARAM_PAD", &Handler::OnXYParamPadOpen},
            {"XY_ZOOM_SELECT_PAD", &Handler::OnXYZoomSelectPadOpen},
            {"XYZ_IMAGE_PARAM_JOYSTICK", &Handler::OnXYZImageParamJoystickOpen},
            {"XYZ_PARAM_SCRATCH_PAD", &Handler::OnXYZParamScratchPadOpen},
        });
    }

    C2DPoint Corner(const std::string& name) { return Named(name).GetWindowPosition(); }
};

// "x", "y" and "z" run up to 1, so a value reads as the fraction of the pad's travel. "xz" starts
// at 1 because it serves as a zoom, where 1 means the whole range is in view, and "xo" is the
// offset that goes with it.
const std::string kPadModel = R"(<PARAM id="x" max="1"/><PARAM id="y" max="1"/><PARAM id="z" max="1"/>
                              <PARAM id="xz" min="1" max="8" default="1"/><PARAM id="xo" max="1"/>)";

TEST_F(SkinPads, XYPadFollowsThePointerAndWarnsOnlyWithoutAnyParameter)
{
    // 101 pixels leave 100 steps from the first pixel to the last, so offset 50 is exactly 0.5 and
    // offset 100 exactly 1.
    ASSERT_TRUE(Load(R"(<XY_PARAM_PAD name="pad" x_param_id="x" y_param_id="y" width="101" height="101"/>)", kPadModel))
        << m_report;
    Show();
    const C2DPoint corner = Corner("pad");
    Param("x").SetValue(0.0f);
    // The pointer enters the pad first.
    Driver::MouseMove(m_hostWindow, corner.x + 10, corner.y + 10);
    Driver::MouseMove(m_hostWindow, corner.x + 50, corner.y + 50);
    EXPECT_FLOAT_EQ(Param("x").GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Param("y").GetValue(), 0.5f);
    // The pointer goes to the top right corner: the column gives x = 1, and y grows upwards, so
    // row 0 gives y = 1 as well.
    Driver::MouseMove(m_hostWindow, corner.x + 100, corner.y);
    EXPECT_FLOAT_EQ(Param("x").GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Param("y").GetValue(), 1.0f) << "row 0 is the top";

    struct SCase
    {
        const char* attributes;
        bool warns;
    };
    // One bound axis is enough to silence the warning, whichever it is; only the pad with neither
    // is reported.
    const SCase cases[] = {
        {R"(y_param_id="y")", false},
        {R"(x_param_id="x")", false},
        {"", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Emptied so that a warning found below can only come from this case's load.
        m_report.clear();
        ASSERT_TRUE(Load(std::string("<XY_PARAM_PAD name=\"pad\" ") + c.attributes + "/>", kPadModel)) << m_report;
        // Only this phrase is searched for, so other messages in the report do not disturb the
        // case.
        EXPECT_EQ(m_report.find("XY_PARAM_PAD, not connected to any parameter (x or y)") != std::string::npos,
                  c.warns)
            << m_report;
    }
}

// The three-axis pads warn, by element name, only when no axis has its parameter.
TEST_F(SkinPads, ThreeAxisPadsWarnOnlyWithoutAnyParameter)
{
    struct SCase
    {
        const char* element;
        const char* attributes;
        bool warns;
    };
    const SCase cases[] = {
        {"XYZ_IMAGE_PARAM_JOYSTICK", "", true},
        {"XYZ_IMAGE_PARAM_JOYSTICK", R"(z_param_id="z")", false},
        {"XYZ_IMAGE_PARAM_JOYSTICK", R"(y_param_id="y")", false},
        {"XYZ_PARAM_SCRATCH_PAD", "", true},
        {"XYZ_PARAM_SCRATCH_PAD", R"(z_param_id="z")", false},
        {"XYZ_PARAM_SCRATCH_PAD", R"(x_param_id="x")", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        m_report.clear();
        ASSERT_TRUE(Load(std::string("<") + c.element + " " + c.attributes + "/>", kPadModel)) << m_report;
        const std::string warning =
            std::string("\n- warning: ") + c.element + ", not connected to any parameter (x, y or z)";
        // The whole report is compared, heading included: a second warning would fail the case,
        // and a pad with one bound axis must leave the report empty.
        EXPECT_EQ(m_report, c.warns ? "There were warnings while parsing the skin:" + warning : "");
    }
}

TEST_F(SkinPads, SizesBelowZeroOtherThanUnsetBecomeZero)
{
    struct SCase
    {
        const char* element;
        const char* attributes;
        int width;
    };
    // A width of -5 ends as 0 on each of the four pads. The last row leaves the height out and
    // checks that a valid width of 30 passes through unchanged.
    const SCase cases[] = {
        {"XY_PARAM_PAD", R"(width="-5" height="20")", 0},
        {"XY_ZOOM_SELECT_PAD", R"(width="-5" height="20")", 0},
        {"XYZ_IMAGE_PARAM_JOYSTICK", R"(width="-5" height="20")", 0},
        {"XYZ_PARAM_SCRATCH_PAD", R"(width="-5" height="20")", 0},
        {"XYZ_PARAM_SCRATCH_PAD", R"(width="30")", 30},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        ASSERT_TRUE(Load(std::string("<ROW><") + c.element + R"( name="pad" x_param_id="x" )" + c.attributes +
                             "/></ROW>",
                         kPadModel))
            << m_report;
        EXPECT_EQ(Named("pad").GetSize().width, c.width);
        // The graphics keep a size of their own, so the corrected width has to reach them as well
        // as the widget.
        EXPECT_EQ(Named("pad").GetGraphics().GetSize().width, c.width);
    }
}

TEST_F(SkinPads, JoystickThumbTravelsWithinItsMargins)
{
    Picture("thumb.png", 10, 10);
    m_asked = {"j.x_enabled", "j.pushed"};
    ASSERT_TRUE(Load(R"(<XYZ_IMAGE_PARAM_JOYSTICK name="j" id="j" x_param_id="x" y_param_id="y" thumb_image="thumb.png"
                            width="120" height="80" h_margin="10" v_margin="10"/>)",
                     kPadModel))
        << m_report;
    auto& joystick = Named<CGUIImageParamJoystick>("j");
    // The margins are taken off both sides: 120 - 2 * 10 = 100 pixels across and 80 - 2 * 10 = 60
    // down.
    EXPECT_EQ(joystick.GetMouseControl().GetXPixelRange(), 100.0f);
    EXPECT_EQ(joystick.GetMouseControl().GetYPixelRange(), 60.0f);
    Param("x").SetValue(0.5f);
    Param("y").SetValue(0.0f);
    // The position is the thumb's top left corner, and 5 is half of its 10 pixels, so the checks
    // are on its centre. For x = 0.5 that is 10 + 0.5 * 100 = 60; for y = 0 it is the bottom of
    // the travel, 80 - 10 = 70.
    const C2DPoint thumb = joystick.GetThumbGraphics().GetThumbPosition();
    EXPECT_EQ(thumb.x + 5, 60);
    EXPECT_EQ(thumb.y + 5, 70);
    // Without its parameter the z axis is off, and so is the fine-edit dialog.
    EXPECT_FALSE(joystick.GetZControl().IsEnabled());
    EXPECT_FALSE(joystick.GetMouseControl().IsFineEditEnabled());
    EXPECT_FALSE(joystick.GetKeyboardControl().IsFineEditEnabled());
    EXPECT_TRUE(joystick.GetXControl().IsEnabled());
}

TEST_F(SkinPads, JoystickAxisSwitchedOffByTheSkinComesBackThroughItsProperty)
{
    Picture("thumb.png", 10, 10);
    m_asked = {"j.x_enabled"};
    ASSERT_TRUE(Load(R"(<XYZ_IMAGE_PARAM_JOYSTICK name="j" id="j" x_param_id="x" y_param_id="y" z_param_id="z"
                            x_enabled="false" thumb_image="thumb.png" width="120" height="80"/>)",
                     kPadModel))
        << m_report;
    Show();
    auto& joystick = Named<CGUIImageParamJoystick>("j");
    // With "z" bound the fine-edit dialog is available, even though the x axis starts switched
    // off.
    EXPECT_TRUE(joystick.GetMouseControl().IsFineEditEnabled());
    Param("x").SetValue(0.0f);
    Param("y").SetValue(0.5f);
    // The thumb is looked up on each call, since it moves with the parameters. The press lands on
    // its centre and the drag goes 60 pixels right at constant height, so only x can be expected
    // to change.
    const auto drag = [&] {
        const C2DPoint corner = Corner("j");
        const C2DPoint thumb = joystick.GetThumbGraphics().GetThumbPosition();
        const C2DPoint at{corner.x + thumb.x + 5, corner.y + thumb.y + 5};
        Press(at);
        DragTo({at.x + 60, at.y});
        ReleaseAt({at.x + 60, at.y});
    };
    drag();
    // The axis is off, so the drag leaves x at 0 and the second drag starts from the same place as
    // the first.
    EXPECT_EQ(Param("x").GetValue(), 0.0f);
    Param("j.x_enabled").SetValue(1.0f);
    EXPECT_TRUE(joystick.GetXControl().IsEnabled());
    drag();
    // 60 pixels are about half of a pad 120 wide; the bound is loose so that the exact travel of
    // the thumb does not matter here.
    EXPECT_GT(Param("x").GetValue(), 0.4f);
}

TEST_F(SkinPads, ScratchPadPixelRangeSetsTheDragForTheWholeRange)
{
    struct SCase
    {
        const char* range;
        float x; // after a 100-pixel drag from 0
    };
    // The drag is divided by the range: 100 / 200 = 0.5. With -1, as with no attribute, 100 pixels
    // cover the whole range and x stops at 1. A range of 0 is a setting of its own, under which
    // dragging does not move x.
    const SCase cases[] = {{"200", 0.5f}, {"-1", 1.0f}, {"0", 0.0f}, {"", 1.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.range);
        // The empty case leaves the attribute out altogether instead of writing it with an empty
        // value.
        const std::string range = *c.range != '\0' ? std::string("x_pixel_range=\"") + c.range + "\"" : "";
        ASSERT_TRUE(Load(R"(<XYZ_PARAM_SCRATCH_PAD name="s" x_param_id="x" y_param_id="y" width="200" height="100" )" +
                             range + "/>",
                         kPadModel))
            << m_report;
        Show();
        Param("x").SetValue(0.0f);
        // The press itself must not move x: it lands in the middle of the pad, yet the expected
        // values count only the distance dragged from there.
        const C2DPoint centre = CentreOf("s");
        Press(centre);
        DragTo({centre.x + 100, centre.y});
        ReleaseAt({centre.x + 100, centre.y});
        EXPECT_FLOAT_EQ(Param("x").GetValue(), c.x);
        // Without z the pad opens no fine-edit dialog, its z control still enabled.
        auto& pad = Named<CParamScratchPad>("s");
        EXPECT_FALSE(pad.GetMouseControl().IsFineEditEnabled());
        EXPECT_TRUE(pad.GetZControl().IsEnabled());
    }
}

TEST_F(SkinPads, ScratchPadPixelRangeProperty)
{
    m_asked = {"s.x_pixel_range", "s.y_pixel_range"};
    ASSERT_TRUE(Load(R"(<XYZ_PARAM_SCRATCH_PAD name="s" id="s" x_param_id="x" z_param_id="z" y_pixel_range="90"/>)",
                     kPadModel))
        << m_report;
    auto& pad = Named<CParamScratchPad>("s");
    // Binding "z" is what allows the dialog; the missing y parameter does not prevent it.
    EXPECT_TRUE(pad.GetMouseControl().IsFineEditEnabled());
    // The x range was not written in the skin, so the property reads the default of 40, beside the
    // 90 written for y.
    EXPECT_EQ(ConstParam("s.x_pixel_range").GetValue(), 40.0f);
    EXPECT_EQ(ConstParam("s.y_pixel_range").GetValue(), 90.0f);
    // The fraction is cut off, not rounded: 75.9 becomes 75, and the mouse control receives the
    // cut value.
    Param("s.x_pixel_range").SetValue(75.9f);
    EXPECT_EQ(pad.GetXPixelRange(), 75);
    EXPECT_EQ(pad.GetMouseControl().GetXPixelRange(), 75.0f);
}

// What the model may write to a pixel range, up to 2^31, a skin may write too; past the int's end the
// range is the int's end, and it reads back as such.
TEST_F(SkinPads, ScratchPadPixelRangesTakeWhatTheirParametersTake)
{
    m_asked = {"s.y_pixel_range"};
    const struct
    {
        const char* range;
        int pixels;
    } cases[] = {
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"1000001", 1000001},
        {"0", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        ASSERT_TRUE(Load(std::string(R"(<XYZ_PARAM_SCRATCH_PAD name="s" id="s" y_param_id="y" y_pixel_range=")") +
                             c.range + "\"/>",
                         kPadModel))
            << m_report;
        auto& pad = Named<CParamScratchPad>("s");
        EXPECT_EQ(pad.GetYPixelRange(), c.pixels);
        EXPECT_EQ(pad.GetMouseControl().GetYPixelRange(), static_cast<float>(c.pixels));
        // A float has 24 significant bits, so INT_MAX turns into 2147483648 here and the first two
        // rows compare against the same number. 1000001 is below 2^24 and stays exact.
        EXPECT_EQ(ConstParam("s.y_pixel_range").GetValue(), static_cast<float>(c.pixels));
    }
}

TEST_F(SkinPads, ZoomPadSelectionWritesOnlyTheBoundZoomAndOffset)
{
    ASSERT_TRUE(Load(R"(<XY_ZOOM_SELECT_PAD name="z" x_zoom_param_id="xz" x_offset_param_id="xo" width="200"
                            height="100"/>)",
                     kPadModel))
        << m_report;
    // The y axis has neither zoom nor offset here, and the pad still counts as connected through
    // x.
    EXPECT_EQ(m_report.find("not connected"), std::string::npos) << m_report;
    Show();
    // Zoom 1 with offset 0 shows the whole range, so selecting a part of it has to raise both.
    Param("xz").SetValue(1.0f);
    Param("xo").SetValue(0.0f);
    const C2DPoint corner = Corner("z");
    // The selection runs from pixel 100 to 150 of 200, a quarter of the width starting in the
    // middle. The checks below fix only the direction of the change, not the exact zoom and
    // offset.
    Press({corner.x + 100, corner.y + 20});
    DragTo({corner.x + 150, corner.y + 80});
    ReleaseAt({corner.x + 150, corner.y + 80});
    EXPECT_GT(Param("xz").GetValue(), 1.0f);
    EXPECT_GT(Param("xo").GetValue(), 0.0f);
    auto& pad = Named<CGUIXYZoomSelector>("z");
    // Addresses are compared: the two unbound y controls share one parameter object, so the
    // vertical part of the drag reaches no parameter of the model.
    EXPECT_EQ(&pad.GetYZoomControl().GetParam(), &pad.GetYOffsetControl().GetParam()) << "both on the placeholder";
}
} // namespace
