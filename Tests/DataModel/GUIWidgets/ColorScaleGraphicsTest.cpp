/*
 * Checks the colours and geometry of a scale that fills a small strip bitmap and stretches it over
 * its rectangle. The parameter info gives the range, the viewer config gives the number of
 * positions and the log scale, and the graphics object turns both into strip colours. Draw, the
 * fixture's helper, lets the scale draw into a recording surface and reads the colours back from
 * the recorded strip. The last test draws into a real bitmap instead and compares its pixels with
 * the strip.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CColorScaleGraphics.h"
#include "Orvak/Graphics/IBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Controls::CParamViewerConfig;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CRecordingSurface;
using OrvakTest::SSurfaceCall;

namespace
{
// A scale over values from 0 to 100, black to white by default.
struct ColorScaleGraphicsTest : ::testing::Test
{
    // The strip's colours that the drawing stretched, in order along the strip.
    std::vector<uint32_t> Draw(C2DSize size)
    {
        scale.SetSize(size);
        // Drops the calls of earlier draws, so the first stretch found below belongs to this one.
        surface.Clear();
        scale.Draw(surface, nullptr);
        const std::vector<SSurfaceCall> stretches = surface.Calls("DrawBitmapStretched");
        // No stretch means the scale drew no strip, which the tests see as an empty list.
        if (stretches.empty())
            return {};
        const SSurfaceCall& stretch = stretches[0];
        EXPECT_EQ(stretch.rectangle2, C2DRectangle(0, 0, size.width, size.height));
        const auto* strip = static_cast<const Orvak::Graphics::IBitmap*>(stretch.image);
        const auto* pixels = static_cast<const uint32_t*>(strip->GetConstData());
        const int stride = strip->GetSize().width;
        // A vertical strip is one pixel wide and its colours lie one row apart, so the index
        // advances by the bitmap's width. A strip of a single pixel is read as horizontal, which
        // gives the same colour.
        const bool vertical = stretch.rectangle.width == 1 && stretch.rectangle.height > 1;
        const int count = vertical ? stretch.rectangle.height : stretch.rectangle.width;
        std::vector<uint32_t> colors;
        for (int i = 0; i < count; ++i)
            colors.push_back(pixels[vertical ? i * stride : i]);
        return colors;
    }

    // Declared in order of use: the config is built on the info and the scale on the config.
    CParamInfo info = OrvakTest::Axis(0.0f, 100.0f, 0.0f);
    CParamViewerConfig config{info};
    CColorScaleGraphics scale{config};
    CRecordingSurface surface;
};
} // namespace

TEST_F(ColorScaleGraphicsTest, AContinuousAxisHasAColourAPixelLinearInTheValue)
{
    // 101 pixels: pixel 50 shows the value 50, half-way grey (127.5 truncated).
    std::vector<uint32_t> colors = Draw({101, 8});
    ASSERT_EQ(colors.size(), 101u);
    EXPECT_EQ(colors[50], 0xFF7F7F7Fu);
    EXPECT_EQ(surface.Operations(), "ClipToRect DrawBitmapStretched");
    EXPECT_EQ(surface.Calls("ClipToRect")[0].rectangle, C2DRectangle(0, 0, 101, 8));

    colors = Draw({200, 8});
    ASSERT_EQ(colors.size(), 200u);
    EXPECT_EQ(colors.front(), 0xFF000000u);
    EXPECT_EQ(colors.back(), 0xFFFFFFFFu);
    // The colours are greys, so the lowest byte stands for all three channels. It may repeat, as
    // neighbours can round to the same grey, but never falls.
    for (size_t i = 1; i < colors.size(); ++i)
        EXPECT_GE(colors[i] & 0xFF, colors[i - 1] & 0xFF) << i;

    // Vertical: the top of the strip is the high end.
    scale.SetVertical(1);
    colors = Draw({8, 50});
    ASSERT_EQ(colors.size(), 50u);
    EXPECT_EQ(surface.Calls("DrawBitmapStretched")[0].rectangle, C2DRectangle(0, 0, 1, 50));
    EXPECT_EQ(colors.front(), 0xFFFFFFFFu);
    EXPECT_EQ(colors.back(), 0xFF000000u);
}

TEST_F(ColorScaleGraphicsTest, PositionsGiveBandsAndTheRangeGivesTheColours)
{
    struct Case
    {
        const char* name;
        int steps;
        float min;
        float max;
        std::vector<uint32_t> colors;
    };
    // Five positions lie at quarters of the range, and 255 times the quarter is truncated: 63.75
    // gives 0x3F, 127.5 gives 0x7F and 191.25 gives 0xBF. With min equal to max there is no range
    // to divide by, and the low colour is expected throughout.
    const Case cases[] = {
        {"five positions", 5, 0.0f, 100.0f, {0xFF000000u, 0xFF3F3F3Fu, 0xFF7F7F7Fu, 0xFFBFBFBFu, 0xFFFFFFFFu}},
        {"an empty range is all low", 3, 40.0f, 40.0f, {0xFF000000u, 0xFF000000u, 0xFF000000u}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        info.SetMin(c.min);
        info.SetMax(c.max);
        config.SetStepsCount(c.steps);
        EXPECT_EQ(Draw({60, 8}), c.colors);
        EXPECT_EQ(surface.Calls("DrawBitmapStretched")[0].rectangle,
                  C2DRectangle(0, 0, static_cast<int>(c.colors.size()), 1));
    }

    // Hue, saturation and value between the colours, the hue without wrapping round: blue to red
    // passes through green.
    info.SetMin(0.0f);
    info.SetMax(100.0f);
    scale.SetLowColor({0, 0, 255});
    scale.SetHighColor({255, 0, 0});
    // The step count is still 3 from the last case, so there are three bands. Blue has hue 240 and
    // red 0, and the middle one is hue 120, which is green.
    EXPECT_EQ(Draw({60, 8}), (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}));
}

TEST_F(ColorScaleGraphicsTest, CountsAreBoundedAndAStripTooLargeDrawsNothing)
{
    // A huge count gives no more than a few colours a pixel.
    config.SetStepsCount(100000000);
    // The bound is four colours for each of the 50 pixels, plus one.
    EXPECT_LE(Draw({50, 8}).size(), 201u);
    // One position stretches what the strip holds; no strip yet, nothing.
    CColorScaleGraphics fresh{config};
    // The count is set before this scale draws for the first time, so it has no strip left from an
    // earlier drawing to stretch.
    config.SetStepsCount(1);
    fresh.SetSize({50, 8});
    surface.Clear();
    fresh.Draw(surface, nullptr);
    EXPECT_TRUE(surface.Calls("DrawBitmapStretched").empty());
    // A strip beyond what a bitmap may hold is not made, and nothing is drawn.
    config.SetStepsCount(-1);
    // A width of 134217728 pixels on a continuous axis would need as many colours. The clipping
    // still takes place, but no stretch follows.
    Draw({1 << 27, 8});
    EXPECT_EQ(surface.Operations(), "ClipToRect");
    // The failure does not last: a normal size draws again.
    EXPECT_FALSE(Draw({40, 8}).empty());
}

TEST_F(ColorScaleGraphicsTest, ColoursAlwaysRedrawTheOrientationOnlyOnAChange)
{
    // The size is set before the log is attached, so that its redraw is not recorded.
    scale.SetSize({30, 6});
    OrvakTest::CRedrawLog redraws(scale);
    const std::vector<C2DRectangle> whole = {{0, 0, 30, 6}};
    // Black is already the low colour, and white the high one, yet both calls redraw.
    // SetVertical(0) below also keeps the current state but redraws nothing.
    scale.SetLowColor({0, 0, 0});
    EXPECT_EQ(redraws.Take(), whole);
    scale.SetHighColor({255, 255, 255});
    EXPECT_EQ(redraws.Take(), whole);
    scale.SetVertical(0);
    EXPECT_TRUE(redraws.Take().empty());
    scale.SetVertical(1);
    EXPECT_EQ(redraws.Take(), whole);
    // A change in the config reaches the scale without a call on the scale itself.
    config.SetLogScale(true);
    EXPECT_EQ(redraws.Take(), whole);
    EXPECT_FALSE(scale.IsTransparent());
}

TEST_F(ColorScaleGraphicsTest, PictureOfFiveBands)
{
    // Five colours over 50 pixels: bands of 10, each centre in its own colour up to the smoothing
    // of the stretch.
    config.SetStepsCount(5);
    scale.SetLowColor({0, 0, 255});
    scale.SetHighColor({0, 255, 0});
    scale.SetSize({50, 4});
    OrvakTest::CSurfaceBitmap bitmap(32, 50, 4);
    scale.Draw(bitmap.Surface(), nullptr);
    // A second drawing into a recording surface yields the strip's exact colours as the reference
    // for the stretched picture. They are copied out, because the recording ends with the lambda.
    const std::vector<uint32_t> colors = [&] {
        CRecordingSurface recording;
        scale.Draw(recording, nullptr);
        const auto* strip =
            static_cast<const Orvak::Graphics::IBitmap*>(recording.Calls("DrawBitmapStretched")[0].image);
        const auto* pixels = static_cast<const uint32_t*>(strip->GetConstData());
        return std::vector<uint32_t>(pixels, pixels + 5);
    }();
    for (int band = 0; band < 5; ++band)
    {
        const uint32_t color = colors[static_cast<size_t>(band)];
        for (int y = 0; y < 4; ++y)
        {
            // Samples the centre of each band, x = 5, 15, 25, 35 and 45, as far as possible from
            // the blended edges. The tolerance of 8 per channel covers what smoothing remains.
            const CRGBColor pixel = bitmap.Pixel(band * 10 + 5, y);
            EXPECT_NEAR(pixel.red, (color >> 16) & 0xFF, 8) << "band " << band << ", row " << y;
            EXPECT_NEAR(pixel.green, (color >> 8) & 0xFF, 8) << "band " << band << ", row " << y;
            EXPECT_NEAR(pixel.blue, color & 0xFF, 8) << "band " << band << ", row " << y;
        }
        EXPECT_EQ(bitmap.Alpha(band * 10 + 5, 2), 255);
    }
    // Half-way from blue, hue 240, to green, hue 120, lies hue 180, which is cyan.
    EXPECT_EQ(colors[2], 0xFF00FFFFu);
    EXPECT_TRUE(bitmap.GuardsIntact());
}
