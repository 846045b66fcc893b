/*
 * Checks the light widgets that show a parameter or a string as text, and the native tooltips that
 * do the same. Each holds a viewer connected to one object: a change of that object reaches the
 * viewer's text, and connecting another object replaces the first. Drawing is checked pixel by
 * pixel in the test window, and tooltips by asking the window which text it has at a point. The
 * fixture supplies a continuous and an integer parameter, so that the number formats can be told
 * apart.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringTooltip.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Platform/AppKit/Driver.h"
#include "Support/CountingCommand.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CCaptureString;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Counts the input events a light widget takes.
struct SEventCount : Orvak::Core::TIArgCommand<const Orvak::GUI::IEvent&>
{
    void Execute(const Orvak::GUI::IEvent&) override { ++count; }
    int count = 0;
};

class TextWidgetsTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        OrvakTest::SetParam(gain, kParamTypeContinuous, 0.0f, 10.0f, 2.5f, "Gain", "dB");
        OrvakTest::SetParam(steps, kParamTypeInteger, 0.0f, 8.0f, 3.0f, "Steps", "st");
    }

    CCaptureParam gain;
    CCaptureParam steps;
};
} // namespace

TEST_F(TextWidgetsTest, AParamTextWidgetFollowsItsParameterAndLetsClicksThrough)
{
    CGUIParamTextWidget text(gain);
    EXPECT_EQ(text.GetTextDrawer().GetTextColor(), Orvak::GUI::GetSystemColor(0));
    // With automatic size the widget measures itself from its text, which is why it is placed
    // without a size and the clicks below are aimed from GetSize.
    text.GetTextDrawer().SetAutoSize(true);
    Place(text, {20, 20});
    EXPECT_STREQ(text.GetViewer().GetValue(), "2.50 dB");

    SEventCount events;
    text.GetEventsProvider().AddListener(events);
    const C2DSize size = text.GetSize();
    ASSERT_GT(size.width, 0);
    Driver::Click(m_window, 20 + size.width / 2, 20 + size.height / 2);
    Driver::Click(m_window, 20 + size.width / 2, 20 + size.height / 2, 1);
    EXPECT_EQ(events.count, 0) << "the widget is not mouse-sensitive";
    // The counter is destroyed before the widget, so it must leave the provider while both still
    // exist.
    text.GetEventsProvider().RemoveListener(events);

    text.SetVisible(false);
    gain.SetValue(7.0f);
    EXPECT_STREQ(text.GetViewer().GetValue(), "7.00 dB") << "hidden, the text still follows";

    // Re-connected, the other parameter shows with the template and number format of now.
    text.GetViewer().GetFormatter().SetContent("{value} of {max}");
    // The explicit format applies to {value} and {max} alike and outweighs the integer type of the
    // new parameter: 3 of 8 shows as "3.00 of 8.00".
    text.GetViewer().GetFormatter().SetFormat("%.2f");
    text.GetViewer().Connect(steps);
    EXPECT_STREQ(text.GetViewer().GetValue(), "3.00 of 8.00");
    steps.SetValue(5.0f);
    EXPECT_STREQ(text.GetViewer().GetValue(), "5.00 of 8.00");
    // A viewer still listening to the first parameter would change its text here.
    gain.SetValue(1.0f);
    EXPECT_STREQ(text.GetViewer().GetValue(), "5.00 of 8.00") << "the old parameter is let go";
}

TEST_F(TextWidgetsTest, AParamTextWidgetDrawsItsTextOnlyInsideItsMeasuredBox)
{
    CGUIParamTextWidget text(gain);
    text.GetTextDrawer().SetAutoSize(true);
    // Without a background only the glyphs leave pixels, so anything not white outside the box
    // must come from the text.
    text.GetTextDrawer().SetTransparent(true);
    const C2DPoint at(40, 30);
    Place(text, at);
    Driver::DisplayAll();
    const C2DSize box = text.GetSize();
    ASSERT_GT(box.width, 10);
    ASSERT_GT(box.height, 5);
    const Orvak::Graphics::CRGBColor ink = Orvak::GUI::GetSystemColor(0);
    // Packs the text colour as an opaque pixel in the order PixelAt reports: alpha in the top
    // byte, then red, green and blue.
    const uint32_t inkPixel = 0xFF000000u | uint32_t{ink.red} << 16 | uint32_t{ink.green} << 8 | ink.blue;
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 300; ++x)
        {
            const uint32_t pixel = Driver::PixelAt(m_window, x, y);
            // The right and bottom edges are exclusive: a box 50 wide at x = 40 covers columns 40
            // to 89.
            const bool in = x >= at.x && x < at.x + box.width && y >= at.y && y < at.y + box.height;
            if (!in && pixel != 0xFFFFFFFFu)
                ++outside;
            // Only pixels wholly covered by a glyph have the exact text colour; smoothed edges are
            // blends and are not counted.
            if (in && pixel == inkPixel)
                ++inside;
        }
    }
    EXPECT_GT(inside, 5) << "full-coverage text pixels in the box";
    EXPECT_EQ(outside, 0) << "nothing drawn outside the box";
    // Writes a picture of the window for viewing by eye only when the variable names a folder; the
    // checks above do not depend on it.
    if (const char* folder = std::getenv("ORVAK_TEST_PICTURES"))
    {
        const std::vector<unsigned char> png = Driver::SnapshotPng(m_window);
        std::ofstream(std::string(folder) + "/param-text.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

TEST_F(TextWidgetsTest, AParamTextWidgetFillsItsBoxWithThePlatformsTextBackground)
{
    // A dark window, so that the text background cannot be taken for the window's own.
    const Orvak::Graphics::CRGBColor window(30, 60, 90);
    m_background.SetColor(window);
    CGUIParamTextWidget text(gain);
    const C2DPoint at(40, 30);
    Place(text, at, {150, 40});
    Driver::DisplayAll();
    const uint32_t paper = OrvakTest::Argb(Orvak::GUI::GetSystemColor(2));
    // If the two colours were equal, the corner checks would pass even with no background drawn.
    ASSERT_NE(paper, OrvakTest::Argb(window));
    // The box is 150 x 40, so its last column is 149 and its last row 39; the four corners show
    // that the fill reaches every edge.
    for (const C2DPoint& corner : {C2DPoint(0, 0), C2DPoint(149, 0), C2DPoint(0, 39), C2DPoint(149, 39)})
        EXPECT_EQ(Driver::PixelAt(m_window, at.x + corner.x, at.y + corner.y), paper)
            << corner.x << ", " << corner.y;
    // One pixel left of the box, at (39, 30), and one right of its last row, at (190, 69), must
    // keep the window's colour.
    EXPECT_EQ(Driver::PixelAt(m_window, at.x - 1, at.y), OrvakTest::Argb(window)) << "beside the box";
    EXPECT_EQ(Driver::PixelAt(m_window, at.x + 150, at.y + 39), OrvakTest::Argb(window)) << "beside the box";
}

TEST_F(TextWidgetsTest, AStringViewerFollowsEveryChangeOfItsString)
{
    CCaptureString title;
    OrvakTest::SetString(title, "one");
    CCaptureString other;
    OrvakTest::SetString(other, "other");
    CGUIStringViewer viewer(title, true);
    EXPECT_TRUE(viewer.GetTextDrawer().IsTransparent());
    EXPECT_TRUE(viewer.IsMouseSensitive()) << "its clicks take the ordinary road";
    Place(viewer, {10, 10}, {100, 20});
    int redraws = 0;
    // Counts the viewer's value-changed events, not actual drawing.
    OrvakTest::CCountingCommand redraw([&] { ++redraws; });
    viewer.GetViewer().GetValueChangedEventProvider().AddListener(redraw);
    // Each text differs from the one before it, so three events are due; the empty string must be
    // passed on like any other.
    for (const char* text : {"two", "", "three"})
    {
        title.SetValue(text);
        EXPECT_STREQ(viewer.GetViewer().GetValue(), text);
    }
    EXPECT_EQ(redraws, 3);
    // Taken off before the viewer is connected to another string, and before the command, which is
    // destroyed first, goes away.
    viewer.GetViewer().GetValueChangedEventProvider().RemoveListener(redraw);

    viewer.GetViewer().Connect(other);
    EXPECT_STREQ(viewer.GetViewer().GetValue(), "other");
}

TEST_F(TextWidgetsTest, TooltipsAnswerTheCurrentTextWhenAsked)
{
    // Tooltips sit on widgets that take the mouse, as a text widget does not.
    CCaptureString label;
    OrvakTest::SetString(label, "label");
    CGUIStringViewer host(label, false);
    // The host covers (10, 10) to (90, 30), so the point (20, 15) asked below lies on it.
    Place(host, {10, 10}, {80, 20});
    CGUISysParamTooltip gainTip(gain);
    ASSERT_TRUE(gainTip.Create(static_cast<Orvak::GUI::ILightWidget&>(host)));
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 15), std::optional<std::string>("2.50 dB"))
        << "\"{text_value} {unit}\": the description's own text of the value";
    gain.SetValue(4.25f);
    // The tooltip is not created again after the change, so the text has to be fetched when the
    // window asks for it.
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 15), std::optional<std::string>("4.25 dB"));
    gainTip.GetViewer().GetFormatter().SetContent("{value} {unit}");
    // {text_value} gave two decimals, while {value} uses the viewer's own number format. 4.25 lies
    // exactly halfway between 4.2 and 4.3, and the tie goes to the even digit, hence "4.2".
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 15), std::optional<std::string>("4.2 dB"))
        << "one decimal for a continuous parameter";

    CGUIStringViewer other(label, false);
    Place(other, {10, 50}, {80, 20});
    {
        // The inner scope ends the tooltip's life while its host lives on, which lets the check
        // after it see the native tooltip disappear.
        CGUISysParamTooltip stepsTip(steps);
        ASSERT_TRUE(stepsTip.Create(static_cast<Orvak::GUI::ILightWidget&>(other)));
        stepsTip.GetViewer().GetFormatter().SetContent("{value} {unit}");
        EXPECT_EQ(Driver::TooltipAt(m_window, 20, 55), std::optional<std::string>("3 st")) << "no decimals";
    }
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 55), std::nullopt) << "the native tooltip goes with the object";

    CCaptureString title;
    OrvakTest::SetString(title, "Left channel");
    CGUISysStringTooltip titleTip(title);
    // The same widget takes a new tooltip once the former one is gone.
    ASSERT_TRUE(titleTip.Create(static_cast<Orvak::GUI::ILightWidget&>(other)));
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 55), std::optional<std::string>("Left channel"));
    title.SetValue("Right channel");
    EXPECT_EQ(Driver::TooltipAt(m_window, 20, 55), std::optional<std::string>("Right channel"));
}
