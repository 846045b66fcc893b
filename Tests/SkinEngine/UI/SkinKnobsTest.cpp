/*
 * Loads small skins holding knobs, sliders and meters and checks the size, step count, frame,
 * parameter value or drawn colour that results. A test makes its pictures with Picture and lists
 * in m_asked the model names it wants before it calls Load, then reaches the widgets through Named
 * and the parameters through Param or ConstParam. Values go both ways: a drag or a written widget
 * value must arrive at the parameter, and a parameter set by the test must move the widget.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Orvak/DataModel/GUIWidgets/CSkinLinearParamSlider.h"

#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
using SkinKnobs = OrvakTest::SkinControlsTest;

// A continuous parameter 0 .. 10 and an integer one of five values.
const std::string kKnobModel = R"(<PARAM id="p" max="10"/><PARAM id="i" type="integer" max="4"/>)";

// The frame size is the strip's length divided by images_count, 2560 / 64 = 40, along the strip's
// orientation. The step count is positions_count where given, otherwise the number of images.
TEST_F(SkinKnobs, KnobFramesComeFromTheStripAndGiveItsPositions)
{
    Picture("tall.png", 40, 2560);
    Picture("wide.png", 2560, 40);
    Picture("two.png", 40, 80);
    struct SCase
    {
        const char* attributes;
        C2DSize size;
        int positions;
    };
    // The two.png case gives no images_count and still gets 40 by 40 with 2 positions, so two
    // images are the default: 80 / 2 = 40. The last case has no picture, hence no size, yet
    // images_count still sets its 64 positions.
    const SCase cases[] = {
        {R"(image="tall.png" images_count="64")", {40, 40}, 64},
        {R"(image="tall.png" images_count="64" positions_count="5")", {40, 40}, 5},
        {R"(image="wide.png" images_count="64" image_orientation="horizontal")", {40, 40}, 64},
        {R"(image="two.png")", {40, 40}, 2},
        // A strip cannot hold less than one frame: the whole picture, and the knob keeps its positions.
        {R"(image="two.png" images_count="0")", {40, 80}, 2},
        {R"(image="two.png" images_count="-3")", {40, 80}, 2},
        {R"(image="two.png" images_count="-3" positions_count="4")", {40, 80}, 4},
        {R"(images_count="64")", {0, 0}, 64},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // An ASSERT, because the lookup below needs a loaded skin; a failed load ends the whole
        // test, remaining cases included.
        ASSERT_TRUE(Load(std::string(R"(<IMAGE_PARAM_KNOB name="k" param_id="p" )") + c.attributes + "/>", kKnobModel))
            << m_report;
        auto& knob = Named<CGUIImageParamKnob>("k");
        EXPECT_EQ(knob.GetSize(), c.size);
        EXPECT_EQ(knob.GetControl().GetStepsCount(), c.positions);
    }

    // Five positions over 64 frames: the frame of a position p is int(p * 63 + 0.5).
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id="p" image="tall.png" images_count="64"
                         positions_count="5"/>)",
                     kKnobModel));
    auto& knob = Named<CGUIImageParamKnob>("k");
    // On the range 0 .. 10 this is 0.75, exactly the fourth of the five positions 0, 0.25, 0.5,
    // 0.75 and 1, so snapping does not alter it. The frame is int(0.75 * 63 + 0.5) = int(47.75) =
    // 47, counted from 0.
    Param("p").SetValue(7.5f);
    EXPECT_FLOAT_EQ(knob.GetControl().GetPosition(), 0.75f);
    EXPECT_EQ(knob.GetKnobGraphics().GetFrame(), 47);
}

TEST_F(SkinKnobs, KnobDragsAlongItsOrientationAndItsValueMovesIt)
{
    Picture("knob.png", 40, 120);
    // The second knob gets a parameter of its own, so dragging one knob leaves the other's result
    // alone.
    const std::string model = kKnobModel + R"(<PARAM id="q" max="10"/>)";
    m_asked = {"v.value", "v.pushed"};
    ASSERT_TRUE(Load(R"(<ROW><IMAGE_PARAM_KNOB name="v" id="v" param_id="p" image="knob.png" images_count="3"
                              orientation="Horizontal"/>
                         <IMAGE_PARAM_KNOB name="h" param_id="q" image="knob.png" images_count="3"
                              orientation="horizontal" pixel_range="120"/></ROW>)",
                     model))
        << m_report;
    // Both parameters start at 0, so the values read after the drags come from the drags alone.
    Param("p").SetValue(0.0f);
    Param("q").SetValue(0.0f);

    const C2DPoint v = CentreOf("v");
    Press(v);
    EXPECT_EQ(ConstParam("v.pushed").GetValue(), 1.0f);
    DragTo({v.x + 60, v.y});
    EXPECT_EQ(Param("p").GetValue(), 0.0f) << "a capital H is no keyword: the knob still drags vertically";
    // Only y changes from the last point, and upwards raises the value: 60 pixels are enough for
    // the whole range from 0 to 10.
    DragTo({v.x + 60, v.y - 60});
    ReleaseAt({v.x + 60, v.y - 60});
    EXPECT_EQ(Param("p").GetValue(), 10.0f);
    EXPECT_EQ(ConstParam("v.pushed").GetValue(), 0.0f);

    // Twice the pixels for the whole range: the same drag goes half the way.
    const C2DPoint h = CentreOf("h");
    // With pixel_range 120, 60 pixels to the right are 60 / 120 of the range, which is 5 of 10.
    Press(h);
    DragTo({h.x + 60, h.y});
    ReleaseAt({h.x + 60, h.y});
    EXPECT_EQ(Param("q").GetValue(), 5.0f);

    // The knob's own value, written through the model, moves it to mid travel and sets its parameter.
    Param("v.value").SetValue(0.5f);
    EXPECT_FLOAT_EQ(Named<CGUIImageParamKnob>("v").GetControl().GetPosition(), 0.5f);
    // Three images have the frames 0 to 2, so mid travel shows int(0.5 * 2 + 0.5) = 1.
    EXPECT_EQ(Named<CGUIImageParamKnob>("v").GetKnobGraphics().GetFrame(), 1);
    EXPECT_FLOAT_EQ(Param("p").GetValue(), 5.0f);
}

// Along its travel the slider is the bar plus what the thumb sticks out at both ends, 5 + 100 + 6
// = 111. Across it, the size must hold both pictures, here the thumb's 20. A given width or height
// replaces only its own dimension.
TEST_F(SkinKnobs, SliderIsSizedByBarAndThumbUnlessTold)
{
    Picture("bar.png", 100, 10);
    Picture("thumb.png", 12, 20);
    Picture("vbar.png", 10, 100);
    Picture("vthumb.png", 20, 12);
    struct SCase
    {
        const char* attributes;
        C2DSize size;
    };
    // Margins shorten the thumb's travel: 5 and 6 take back just what stuck out, leaving the bar's
    // 100. A negative margin counts as none, while a negative width gives 0. Without an
    // orientation the slider is vertical, and without a thumb it has the bar's size.
    const SCase cases[] = {
        // The thumb's centre (5, 9) travels the whole bar: 5 pixels stick out before, 6 after.
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png")", {111, 20}},
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" width="150")", {150, 20}},
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" height="30")", {111, 30}},
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" width="-50")", {0, 20}},
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" margin_before="5" margin_after="6")",
         {100, 20}},
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" margin_before="-9")", {111, 20}},
        // The thumb's top edge on the bar's centre line: 20 below it, 4 of the bar above.
        {R"(orientation="horizontal" image="bar.png" thumb_image="thumb.png" thumb_v_center="0")", {111, 24}},
        {R"(image="vbar.png" thumb_image="vthumb.png")", {20, 111}},
        {R"(image="vbar.png")", {10, 100}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string(R"(<IMAGE_PARAM_SLIDER name="s" param_id="p" )") + c.attributes + "/>",
                         kKnobModel))
            << m_report;
        EXPECT_EQ(Named("s").GetSize(), c.size);
    }
}

// Without positions_count a slider asks its parameter: the integer one, 0 .. 4, gives five steps.
// A given positions_count goes before that. The knob takes its three images as steps although its
// parameter is continuous.
TEST_F(SkinKnobs, SliderTakesTheParametersPositionsAndAKnobItsFrames)
{
    Picture("knob.png", 40, 120);
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_SLIDER name="s" param_id="p"/><IMAGE_PARAM_SLIDER name="si" param_id="i"/>
                        <IMAGE_PARAM_SLIDER name="s3" param_id="i" positions_count="3"/>
                        <IMAGE_PARAM_KNOB name="k" param_id="p" image="knob.png" images_count="3"/>)",
                     kKnobModel))
        << m_report;
    // A negative count stands for a slider without steps; the test relies on the sign, not on a
    // particular number.
    EXPECT_LT(Named<CSkinLinearParamSlider>("s").GetControl().GetStepsCount(), 0);
    EXPECT_EQ(Named<CSkinLinearParamSlider>("si").GetControl().GetStepsCount(), 5);
    EXPECT_EQ(Named<CSkinLinearParamSlider>("s3").GetControl().GetStepsCount(), 3);
    EXPECT_EQ(Named<CGUIImageParamKnob>("k").GetControl().GetStepsCount(), 3);
}

// Only the exact word "true" makes a meter take the mouse; "yes" leaves it insensitive, as does a
// missing attribute.
TEST_F(SkinKnobs, MetersFollowTheirParameterAndTakeNoMouseUnlessAsked)
{
    Picture("meter.png", 20, 60);
    m_asked = {"m.value"};
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_METER name="m" id="m" param_id="p" image="meter.png" images_count="3"/>
                        <IMAGE_PARAM_METER name="yes" param_id="p" image="meter.png" mouse_sensitive="yes"/>
                        <IMAGE_PARAM_METER name="true" param_id="p" image="meter.png" mouse_sensitive="true"/>
                        <IMAGE_PARAM_LINEAR_METER name="l" param_id="p"/>)",
                     kKnobModel))
        << m_report;
    EXPECT_EQ(Named("m").GetSize(), C2DSize(20, 20));
    EXPECT_FALSE(Named("m").IsMouseSensitive());
    EXPECT_FALSE(Named("yes").IsMouseSensitive());
    EXPECT_TRUE(Named("true").IsMouseSensitive());
    EXPECT_FALSE(Named("l").IsMouseSensitive());

    EXPECT_FALSE(IsWritable("m.value")) << "a meter's value cannot be written through the model";
    // The top of the range reads as 1 in the meter's value and shows the last of the three frames,
    // int(1 * 2 + 0.5) = 2.
    Param("p").SetValue(10.0f);
    EXPECT_EQ(ConstParam("m.value").GetValue(), 1.0f);
    EXPECT_EQ(Named<CGUIImageParamMeter>("m").GetMeterGraphics().GetFrame(), 2);
}

// A full bar shows its selected picture over the whole length, and its own picture where it has none.
TEST_F(SkinKnobs, LinearMeterWithoutSelectedPictureDrawsNoSelectedPart)
{
    // Each picture has its own colour, so a single pixel tells which of them was drawn at that
    // place.
    Picture("bar.png", 100, 10, 0xFF0000);
    Picture("full.png", 100, 10, 0x00FF00);
    Picture("thumb.png", 12, 20, 0x0000FF);
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_LINEAR_METER name="plain" param_id="p" orientation="horizontal" image="bar.png"
                            thumb_image="thumb.png"/>
                        <IMAGE_PARAM_LINEAR_METER name="selected" param_id="p" orientation="horizontal"
                            image="bar.png" image_selected="full.png" thumb_image="thumb.png"/>)",
                     kKnobModel))
        << m_report;
    // The full value has to be set before Show, since the pixels are read from the shown window.
    Param("p").SetValue(10.0f);
    Show();
    for (const auto& [name, rgb] : {std::pair<const char*, uint32_t>{"plain", 0xFF0000}, {"selected", 0x00FF00}})
    {
        // A quarter along the bar, far from the thumb at its end.
        const C2DPoint centre = CentreOf(name);
        const uint32_t pixel = Platform::AppKit::Driver::PixelAt(m_hostWindow, centre.x - 25, centre.y);
        // The mask drops the top byte, so only the 0xRRGGBB part is compared.
        EXPECT_EQ(pixel & 0xFFFFFFu, rgb) << name;
    }
}
// Every element still opens, and the skin reports the name it could not publish twice.
TEST_F(SkinKnobs, ATakenPropertyNameFailsTheSkin)
{
    Picture("knob.png", 40, 80);
    m_asked = {"k.value"};
    // Both elements have the id "k" and so both claim the name k.value.
    EXPECT_FALSE(Load(R"(<IMAGE_PARAM_KNOB id="k" param_id="p" image="knob.png"/>
                         <IMAGE_PARAM_SLIDER id="k" param_id="p"/>)",
                      kKnobModel));
    // The quotes belong to the searched text, so a longer name that merely contains k.value does
    // not match.
    EXPECT_NE(m_report.find("'k.value'"), std::string::npos) << m_report;
}
} // namespace
