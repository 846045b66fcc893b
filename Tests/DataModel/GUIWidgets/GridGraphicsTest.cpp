#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CGridGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Controls::CParamViewerConfig;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CRecordingSurface;

namespace
{
constexpr CRGBColor kMain(10, 10, 10);
constexpr CRGBColor kOrigin(200, 0, 0);
constexpr CRGBColor kSubdiv(0, 0, 200);

// Two axes from 0 to 1 whose defaults (the origins) sit in the middle.
struct GridGraphicsTest : ::testing::Test
{
    GridGraphicsTest()
    {
        grid.SetColor(kMain);
        grid.SetOriginColor(kOrigin);
        grid.SetSubdivColor(kSubdiv);
    }
    void Draw(C2DSize size)
    {
        grid.SetSize(size);
        surface.Clear();
        grid.Draw(surface, nullptr);
    }
    // The lines of one colour among the vertical (or horizontal) ones, in drawing order.
    std::vector<int> Lines(bool vertical, const CRGBColor& color) const
    {
        std::vector<int> lines;
        CRGBColor current;
        for (const OrvakTest::SSurfaceCall& call : surface.Calls())
        {
            if (call.operation == "SetColor")
                current = call.color;
            if (call.operation != "DrawLine" || current != color)
                continue;
            const bool isVertical = call.points[0].x == call.points[1].x;
            if (isVertical == vertical)
                lines.push_back(static_cast<int>(vertical ? call.points[0].x : call.points[0].y));
        }
        return lines;
    }

    CParamInfo xInfo = OrvakTest::Axis(0.0f, 1.0f, 0.5f);
    CParamInfo yInfo = OrvakTest::Axis(0.0f, 1.0f, 0.5f);
    CParamViewerConfig xConfig{xInfo};
    CParamViewerConfig yConfig{yInfo};
    CGridGraphics grid{xConfig, yConfig};
    CRecordingSurface surface;
};

std::set<int> Sorted(const std::vector<int>& lines)
{
    return {lines.begin(), lines.end()};
}
} // namespace

TEST_F(GridGraphicsTest, MainLinesCountOutwardsFromTheOrigin)
{
    xConfig.SetStepsCount(11);
    grid.SetYLinesEnabled(false);
    Draw({101, 50});
    EXPECT_EQ(Lines(true, kMain), (std::vector<int>{60, 70, 80, 90, 100, 40, 30, 20, 10, 0}));
    EXPECT_EQ(Lines(true, kOrigin), std::vector<int>{50});
    EXPECT_TRUE(Lines(false, kMain).empty());
    // Every vertical line spans the whole height; the state is restored at the end.
    for (const OrvakTest::SSurfaceCall& line : surface.Calls("DrawLine"))
    {
        EXPECT_EQ(line.points[0].y, 0.0f);
        EXPECT_EQ(line.points[1].y, 50.0f);
    }
    const std::string operations = surface.Operations();
    EXPECT_EQ(operations.rfind("SaveState SetTransparentBackground", 0), 0u) << operations;
    EXPECT_EQ(operations.substr(operations.size() - 12), "RestoreState");
}

TEST_F(GridGraphicsTest, SubdivisionsFillEveryIntervalOnBothAxes)
{
    // 161 pixels showing half of 9 positions (zoom 2) shifted by an eighth: 5 visible positions 40
    // pixels apart, the origin (the middle position) at 140, and intervals cut at both ends.
    for (CParamViewerConfig* config : {&xConfig, &yConfig})
    {
        config->SetStepsCount(9);
        config->SetZoom(2.0f);
        config->SetZoomOffset(0.125f);
    }
    grid.SetXSubdivCount(3);
    grid.SetYSubdivCount(3);
    Draw({161, 161});
    const std::set<int> main = {20, 60, 100};
    const std::set<int> subdivs = {0, 10, 30, 40, 50, 70, 80, 90, 110, 120, 130, 150, 160};
    EXPECT_EQ(Sorted(Lines(true, kMain)), main);
    EXPECT_EQ(Sorted(Lines(true, kSubdiv)), subdivs);
    EXPECT_EQ(Lines(true, kOrigin), std::vector<int>{140});
    // Rows count from the bottom.
    const auto mirrored = [](const std::set<int>& pixels) {
        std::set<int> rows;
        for (int pixel : pixels)
            rows.insert(160 - pixel);
        return rows;
    };
    EXPECT_EQ(Sorted(Lines(false, kMain)), mirrored(main));
    EXPECT_EQ(Sorted(Lines(false, kSubdiv)), mirrored(subdivs));
    EXPECT_EQ(Lines(false, kOrigin), std::vector<int>{20});

    // Each main line follows the subdivisions of its interval toward the origin.
    EXPECT_EQ(Lines(true, kSubdiv).front(), 160);
    const std::vector<CRGBColor> colors = OrvakTest::LineColors(surface);
    const std::vector<int> vertical = OrvakTest::VerticalLines(surface);
    const auto at = std::find(vertical.begin(), vertical.end(), 100) - vertical.begin();
    EXPECT_EQ(std::vector<int>(vertical.begin() + at - 3, vertical.begin() + at + 1),
              (std::vector<int>{110, 120, 130, 100}));
    EXPECT_EQ(colors[static_cast<size_t>(at)], kMain);
}

TEST_F(GridGraphicsTest, TheOriginsFollowTheDefaultsAndTheirOrder)
{
    // Positions grow upwards: a y default at a quarter is the row a quarter from the bottom.
    yInfo.SetDefault(0.25f);
    xInfo.SetDefault(0.75f);
    xConfig.SetStepsCount(5);
    yConfig.SetStepsCount(5);
    Draw({101, 101});
    EXPECT_EQ(Lines(true, kOrigin), std::vector<int>{75});
    EXPECT_EQ(Lines(false, kOrigin), std::vector<int>{75});
    // The paint order: vertical lines, the horizontal origin, horizontal lines, the vertical origin.
    const std::vector<int> vertical = OrvakTest::VerticalLines(surface);
    const std::vector<int> horizontal = OrvakTest::HorizontalLines(surface);
    const std::vector<CRGBColor> colors = OrvakTest::LineColors(surface);
    EXPECT_EQ(vertical.back(), 75);
    EXPECT_EQ(colors.back(), kOrigin);
    EXPECT_EQ(colors[vertical.size() - 1], kOrigin);
    EXPECT_EQ(horizontal.front(), 75);
}

TEST_F(GridGraphicsTest, LinesFollowTheCountAndTheSwitches)
{
    struct Case
    {
        const char* name;
        int steps;
        bool xLines;
        size_t mainLines;
        size_t originLines;
    };
    const Case cases[] = {
        // A continuous axis has a line on every pixel: 9 main lines and the origin on 10 pixels.
        {"continuous", -1, true, 9, 1},
        {"one position: the origin alone", 1, true, 0, 1},
        {"x lines off: not even the origin", 11, false, 0, 0},
    };
    grid.SetYLinesEnabled(false);
    xInfo.SetDefault(0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        xConfig.SetStepsCount(c.steps);
        grid.SetXLinesEnabled(c.xLines);
        Draw({10, 10});
        EXPECT_EQ(Lines(true, kMain).size(), c.mainLines);
        EXPECT_EQ(Lines(true, kOrigin).size(), c.originLines);
    }
    grid.SetXLinesEnabled(true);
    xConfig.SetStepsCount(-1);
    Draw({10, 10});
    std::vector<int> all = OrvakTest::VerticalLines(surface);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A grid without the x axis still draws the y axis's origin, which needs two positions.
    grid.SetXLinesEnabled(false);
    grid.SetYLinesEnabled(true);
    yConfig.SetStepsCount(1);
    Draw({10, 10});
    EXPECT_TRUE(surface.Calls("DrawLine").empty());
}

TEST_F(GridGraphicsTest, AnEmptyDrawerLeavesTheSurfaceAlone)
{
    for (C2DSize size : {C2DSize(0, 10), C2DSize(10, 0), C2DSize(-3, 10)})
    {
        Draw(size);
        EXPECT_TRUE(surface.Calls().empty()) << surface.Operations();
    }
}

TEST_F(GridGraphicsTest, HugeCountsEndWithinAFewLinesAPixel)
{
    // A count far beyond float resolution of the step: the loops end, the lines stay few.
    for (int steps : {100000000, 2147483647})
    {
        xConfig.SetStepsCount(steps);
        yConfig.SetStepsCount(steps);
        grid.SetXSubdivCount(1000000000);
        Draw({50, 20});
        EXPECT_LE(surface.Calls("DrawLine").size(), size_t{(50 + 20) * 5 * 51});
        EXPECT_FALSE(Lines(true, kMain).empty());
    }
    // A default without a position (a log scale over a range through 0) draws no line of its axis.
    xInfo.SetMin(-1.0f);
    xConfig.SetLogScale(true);
    xConfig.SetStepsCount(5);
    yConfig.SetStepsCount(5);
    Draw({50, 20});
    EXPECT_TRUE(OrvakTest::VerticalLines(surface).empty());
    EXPECT_FALSE(OrvakTest::HorizontalLines(surface).empty());
}

TEST_F(GridGraphicsTest, ExtraPixelsAndRedraws)
{
    OrvakTest::CEventCounter extraPixels(grid.GetExtraPixelsEventProvider());
    grid.SetSize({150, 80});
    EXPECT_EQ(extraPixels.Take(), 1);
    xConfig.SetZoom(2.0f);
    EXPECT_EQ(extraPixels.Take(), 1);
    EXPECT_EQ(grid.GetMaxXExtraPixels(), 150.0f);
    yConfig.SetZoom(1.5f);
    EXPECT_EQ(extraPixels.Take(), 1);
    EXPECT_EQ(grid.GetMaxYExtraPixels(), 40.0f);

    OrvakTest::CRedrawLog redraws(grid);
    const std::vector<C2DRectangle> whole = {{0, 0, 150, 80}};
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"color", [&] { grid.SetColor({1, 2, 3}); }},
        {"pen style", [&] { grid.SetPenStyle(1); }},
        {"origin color", [&] { grid.SetOriginColor({4, 5, 6}); }},
        {"origin pen style", [&] { grid.SetOriginPenStyle(2); }},
        {"subdivision color", [&] { grid.SetSubdivColor({7, 8, 9}); }},
        {"subdivision pen style", [&] { grid.SetSubdivPenStyle(3); }},
        {"x subdivisions", [&] { grid.SetXSubdivCount(4); }},
        {"y subdivisions", [&] { grid.SetYSubdivCount(4); }},
        {"x lines", [&] { grid.SetXLinesEnabled(false); }},
        {"y lines", [&] { grid.SetYLinesEnabled(false); }},
        {"an axis setting", [&] { yConfig.SetReversed(true); }},
    };
    for (const auto& [name, set] : setters)
    {
        set();
        EXPECT_EQ(redraws.Take(), whole) << name;
        set();
        EXPECT_TRUE(redraws.Take().empty()) << name << " set again";
    }
}

TEST_F(GridGraphicsTest, PictureOfAGridWithItsOrigins)
{
    // 11 pixels. x: 3 positions, main lines on the edges. y: 5 positions 2.5 rows apart, rounded
    // half up from the bottom (rows 10, 7, origin 5, 2, 0) with one subdivision each (rows 9, 6, 3,
    // 1); rows 4 and 8 stay empty. The horizontal lines cover the vertical ones, and the vertical
    // origin, drawn last, covers them all.
    xConfig.SetStepsCount(3);
    yConfig.SetStepsCount(5);
    grid.SetYSubdivCount(1);
    grid.SetSize({11, 11});
    OrvakTest::CSurfaceBitmap bitmap(32, 11, 11);
    grid.Draw(bitmap.Surface(), nullptr);
    struct Pixel
    {
        int x;
        int y;
        CRGBColor color;
    };
    const Pixel pixels[] = {
        {3, 0, kMain},   {3, 2, kMain},      {3, 7, kMain},      {3, 10, kMain},  {0, 4, kMain},
        {10, 8, kMain},  {3, 1, kSubdiv},    {3, 3, kSubdiv},    {3, 6, kSubdiv}, {0, 9, kSubdiv},
        {3, 5, kOrigin}, {5, 4, kOrigin},    {5, 2, kOrigin},    {5, 10, kOrigin},
        {3, 4, CRGBColor()}, {8, 8, CRGBColor()},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(bitmap.Pixel(p.x, p.y), p.color) << p.x << ", " << p.y;
    EXPECT_TRUE(bitmap.GuardsIntact());
}
