/*
 * Draws a ruler onto a surface that records its calls instead of painting, then checks the
 * recorded labels, redraw requests and sizes. The fixture's Draw turns the call log back into
 * labels with a value, corner and size, which the layout tests compare with hand-worked tables.
 * Tests alter the shared parameter info, configuration or ruler first and draw afterwards, so
 * settings carry over between the cases of one test but not between tests. The last two tests
 * build their own axis and ruler and read the raw label texts from the same surface.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRulerGraphics.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CTextDrawer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Controls::CParamViewerConfig;
using Orvak::DataModel::Objects::CParamInfo;
using OrvakTest::CRecordingSurface;
using OrvakTest::SSurfaceCall;

namespace
{
// A label as drawn: its value and the corner its text box starts at.
struct SLabel
{
    float value;
    C2DPoint corner;
    C2DSize size;
};

// Every label measures 20 x 10 pixels.
struct RulerGraphicsTest : ::testing::Test
{
    // Clears the log before drawing, so the labels come from this draw alone, then replays the
    // calls in order while tracking the origin that each text is drawn at.
    std::vector<SLabel> Draw(C2DSize size)
    {
        ruler.SetSize(size);
        surface.Clear();
        ruler.Draw(surface, nullptr);
        std::vector<SLabel> labels;
        C2DPoint origin;
        for (const SSurfaceCall& call : surface.Calls())
        {
            // Translations are relative, so they are summed: moves of 10 and then 20 put the next
            // text at 30. No other operation shifts the tracked origin.
            if (call.operation == "Translate")
                origin = C2DPoint(origin.x + call.destination.x, origin.y + call.destination.y);
            // The corner is the tracked origin; only width and height are taken from the call's
            // rectangle. strtof stops at the first character that is not part of the number, so a
            // unit after the value is ignored.
            if (call.operation == "DrawText")
                labels.push_back({std::strtof(call.text.c_str(), nullptr), origin,
                                  C2DSize(call.rectangle.width, call.rectangle.height)});
        }
        return labels;
    }
    static std::vector<float> Values(const std::vector<SLabel>& labels)
    {
        std::vector<float> values;
        for (const SLabel& label : labels)
            values.push_back(label.value);
        return values;
    }
    static std::vector<int> Xs(const std::vector<SLabel>& labels)
    {
        std::vector<int> xs;
        for (const SLabel& label : labels)
            xs.push_back(label.corner.x);
        return xs;
    }

    // Members are constructed in declaration order, and info, config and ruler each feed the next,
    // so these lines must keep their order.
    OrvakTest::CStubTextMetrics metrics{20.0, 8.0, 2.0};
    CParamInfo info = OrvakTest::Axis(0.0f, 1.0f, 0.0f);
    CParamViewerConfig config{info};
    CGUIRulerGraphics ruler{config};
    CRecordingSurface surface;
};
} // namespace

TEST_F(RulerGraphicsTest, LabelsStartAtTheOriginAndGoOutwards)
{
    config.SetStepsCount(5);
    struct Case
    {
        float defaultValue;
        std::vector<float> values;
    };
    // Five steps over 0 to 1 lie 0.25 apart. From a default of 0.5 the ruler goes up through 0.75
    // to 1, then returns to draw 0.25 and 0. Quarters are exact in binary, which lets the values
    // be compared with plain equality.
    const Case cases[] = {
        {0.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {0.5f, {0.5f, 0.75f, 1.0f, 0.25f, 0.0f}},
        {1.0f, {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        info.SetDefault(c.defaultValue);
        EXPECT_EQ(Values(Draw({101, 10})), c.values) << c.defaultValue;
        // rfind with position 0 matches only at the start, so this must be the first operation of
        // the draw.
        EXPECT_EQ(surface.Operations().rfind("SetTransparentBackground", 0), 0u);
    }
}

TEST_F(RulerGraphicsTest, LabelsKeepTheMarginFreeAndCentreOnTheirPositions)
{
    config.SetStepsCount(5);
    struct Case
    {
        int vertical;
        int margin;
        bool centered;
        std::vector<C2DPoint> corners;  // in the order drawn: positions 0, 0.25, ... 1
    };
    // Horizontally, x is margin + position * (width - 1 - 2 * margin): with margin 10, position
    // 0.25 gives 10 + 0.25 * 80 = 30, and centring takes off half the label's width, giving 20.
    // Vertically, y runs upwards from the bottom: without a margin, position 0.25 gives 101 - 25 =
    // 76, or 71 when centred. The x of 19 is 40 - 1 - 20.
    const Case cases[] = {
        {0, 10, false, {{10, 0}, {30, 0}, {50, 0}, {70, 0}, {90, 0}}},
        {0, 10, true, {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}}},
        {0, 0, false, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        // Vertical, right-aligned in 40 pixels: position 0 starts below the last row.
        {1, 0, false, {{19, 101}, {19, 76}, {19, 51}, {19, 26}, {19, 1}}},
        {1, 0, true, {{19, 96}, {19, 71}, {19, 46}, {19, 21}, {19, -4}}},
        {1, 10, false, {{19, 91}, {19, 71}, {19, 51}, {19, 31}, {19, 11}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vertical) + " margin " + std::to_string(c.margin) +
                     (c.centered ? " centred" : ""));
        ruler.SetVertical(c.vertical);
        ruler.SetMargin(c.margin);
        ruler.SetCenteredText(c.centered);
        const std::vector<SLabel> labels = Draw(c.vertical != 0 ? C2DSize(40, 101) : C2DSize(101, 10));
        // Must stop here on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(labels.size(), c.corners.size());
        for (size_t i = 0; i < labels.size(); ++i)
        {
            EXPECT_EQ(labels[i].corner, c.corners[i]) << "label " << i;
            EXPECT_EQ(labels[i].size, C2DSize(20, 10));
        }
    }
}

TEST_F(RulerGraphicsTest, FewerThanTwoPositionsDrawNoLabel)
{
    struct Case
    {
        const char* name;
        int steps;
        C2DSize size;
    };
    // A steps count of -1 makes the axis continuous, where the pixel width sets the number of
    // positions: one pixel gives one, no width gives none.
    const Case cases[] = {
        {"one position", 1, {101, 10}},
        {"continuous, one pixel wide", -1, {1, 10}},
        {"continuous, no width", -1, {0, 10}},
    };
    for (const Case& c : cases)
    {
        config.SetStepsCount(c.steps);
        EXPECT_TRUE(Draw(c.size).empty()) << c.name;
        // Not even the origin may be moved when there is nothing to label.
        EXPECT_TRUE(surface.Calls("Translate").empty()) << c.name;
    }
}

TEST_F(RulerGraphicsTest, HugeCountsAndFarValuesEndWithFewLabels)
{
    // A continuous axis gives a label a pixel; a huge count no more than a few a pixel.
    config.SetStepsCount(-1);
    EXPECT_EQ(Draw({30, 10}).size(), 30u);
    config.SetStepsCount(100000000);
    const std::vector<SLabel> labels = Draw({30, 10});
    EXPECT_GT(labels.size(), 30u);
    // For 30 pixels the upper bound is 4 * 30 + 2 = 122 labels, however large the count.
    EXPECT_LE(labels.size(), 4u * 30u + 2u);
    // Sizes and margins of any number keep the corners' arithmetic defined.
    config.SetStepsCount(3);
    // Twice this margin is 4000000000, beyond a 32-bit int. Only the number of labels is checked
    // here, not where they land.
    ruler.SetMargin(2000000000);
    ruler.SetVertical(1);
    EXPECT_EQ(Draw({2147483647, 2147483647}).size(), 3u);
    ruler.SetMargin(-2000000000);
    EXPECT_EQ(Draw({10, 10}).size(), 3u);
}

TEST_F(RulerGraphicsTest, SettersRedrawOnAChangeAndTheFontAlways)
{
    // Sized before the log is attached, so that the resize is not among the logged redraws.
    ruler.SetSize({60, 10});
    OrvakTest::CRedrawLog redraws(ruler);
    const std::vector<C2DRectangle> whole = {{0, 0, 60, 10}};
    // Each value has to differ from the ruler's initial one, or the first call would be no change
    // and log no redraw.
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"vertical", [&] { ruler.SetVertical(1); }},
        {"margin", [&] { ruler.SetMargin(4); }},
        {"centred", [&] { ruler.SetCenteredText(false); }},
        {"text colour", [&] { ruler.SetTextColor({9, 9, 9}); }},
    };
    for (const auto& [name, set] : setters)
    {
        set();
        // Take also empties the log, so the second check sees only what the repeated call caused.
        EXPECT_EQ(redraws.Take(), whole) << name;
        set();
        EXPECT_TRUE(redraws.Take().empty()) << name << " set again";
    }
    const Orvak::Graphics::IFont& font = Orvak::Graphics::CFont::GetDefaultFont();
    ruler.SetFont(font);
    ruler.SetFont(font);
    EXPECT_EQ(redraws.Take().size(), 2u);
    // The ruler itself is not touched: a change to its configuration has to reach it and redraw it
    // whole.
    config.SetZoom(2.0f);
    EXPECT_EQ(redraws.Take(), whole);

    // One line of text high, the width kept.
    ruler.FitHeightToText();
    EXPECT_EQ(ruler.GetSize(), C2DSize(60, 10));
    // The height was already 10 before the first fit, so only this taller size shows that fitting
    // really shrinks the ruler.
    ruler.SetSize({60, 50});
    ruler.FitHeightToText();
    EXPECT_EQ(ruler.GetSize(), C2DSize(60, 10));
}

TEST_F(RulerGraphicsTest, LabelsFollowTheParametersOwnText)
{
    // The default 0 is the top of the range, so all further labels lie below it: four steps over
    // 60 dB are 20 dB apart, from 0 down to -60.
    CParamInfo decibels(Orvak::DataModel::Objects::kParamTypeContinuous, -60.0f, 0.0f, 0.0f, "Level", "dB",
                        nullptr, nullptr, 1);
    CParamViewerConfig levels{decibels};
    levels.SetStepsCount(4);
    CGUIRulerGraphics levelRuler{levels};
    levelRuler.SetSize({101, 10});
    // Drawn directly because the fixture's Draw uses its own ruler and keeps only the numbers,
    // while the unit and decimals matter here.
    levelRuler.Draw(surface, nullptr);
    std::vector<std::string> texts;
    for (const SSurfaceCall& call : surface.Calls("DrawText"))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.00 dB", "-20.00 dB", "-40.00 dB", "-60.00 dB"}));
}

TEST_F(RulerGraphicsTest, AZeroReachedFromAboveReadsAsZero)
{
    // The backward pass comes down to 0 in float steps; an integer axis rounds what it reaches.
    CParamInfo bins(Orvak::DataModel::Objects::kParamTypeInteger, 0.0f, 238.0f, 119.0f, nullptr, nullptr, nullptr,
                    nullptr, 1);
    // Eleven steps over 0 to 238 are 23.8 apart. From the default 119, six labels go up to 238 and
    // five come down through 95.2, 71.4, 47.6 and 23.8 to 0, which is therefore drawn last.
    CParamViewerConfig axis{bins};
    axis.SetStepsCount(11);
    CGUIRulerGraphics binRuler{axis};
    binRuler.SetSize({600, 16});
    binRuler.Draw(surface, nullptr);
    std::vector<std::string> texts;
    for (const SSurfaceCall& call : surface.Calls("DrawText"))
        texts.push_back(call.text);
    // The count also shows that the final step to 0 was not lost to float error, and it keeps
    // back() off an empty list.
    ASSERT_EQ(texts.size(), 11u);
    // The text has to begin with the digit itself, so a tiny negative remainder printed as "-0"
    // fails.
    EXPECT_EQ(texts.back().rfind("0", 0), 0u) << texts.back();
}
