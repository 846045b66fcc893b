#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureSurface;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CRecordingSurface;
using OrvakTest::SSurfaceCall;

namespace
{
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A 200 x 100 map of a surface over x, y and z from 0 to 1.
struct SurfaceColorMapDrawerTest : ::testing::Test
{
    SurfaceColorMapDrawerTest()
    {
        Shape([](float x, float y) { return (x + y) * 0.5f; });
        widget.SetSize({200, 100});
    }

    void Shape(std::function<float(float, float)> function) { OrvakTest::SetUnitSurface(surface, std::move(function)); }
    CGUISurfaceColorMapDrawer& drawer() { return widget.GetDrawer(); }
    // The stretches of one drawing.
    std::vector<SSurfaceCall> Draw()
    {
        CRecordingSurface recording;
        drawer().Draw(recording, nullptr);
        std::vector<SSurfaceCall> stretches;
        for (const SSurfaceCall& call : recording.Calls())
        {
            EXPECT_EQ(call.operation, "DrawBitmapStretched");
            stretches.push_back(call);
        }
        return stretches;
    }
    // The offscreen pixel at column x, bitmap row y.
    uint32_t Cell(int x, int y)
    {
        const Orvak::Graphics::CDIBBitmap& bitmap = drawer().GetOffscreenBitmap();
        const auto* pixels = static_cast<const uint32_t*>(const_cast<Orvak::Graphics::CDIBBitmap&>(bitmap).GetData());
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.GetSize().width) + static_cast<size_t>(x)];
    }

    CCaptureSurface surface;
    CGUISurfaceColorMap widget{surface};
};
} // namespace

TEST_F(SurfaceColorMapDrawerTest, AContinuousMapIsAGridOfTheSampleRateStretchedWithYUpwards)
{
    drawer().SetSampleRate(0.5f);
    std::vector<SSurfaceCall> stretches = Draw();
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].rectangle, C2DRectangle(0, 0, 100, 50));
    EXPECT_EQ(stretches[0].rectangle2, C2DRectangle(0, 0, 200, 100));
    EXPECT_GE(drawer().GetOffscreenBitmap().GetSize().width, 200);
    EXPECT_GE(drawer().GetOffscreenBitmap().GetSize().height, 100);
    // Default colours: black at the lowest z (bottom-left), white at the highest (top-right).
    EXPECT_EQ(Cell(0, 49), kBlack);
    EXPECT_EQ(Cell(99, 0), kWhite);

    // z = y: bitmap row 49 holds y position 0, row 0 position 1, greys growing upwards between.
    Shape([](float, float y) { return y; });
    Draw();
    for (int x : {0, 37, 99})
    {
        EXPECT_EQ(Cell(x, 49), kBlack) << x;
        EXPECT_EQ(Cell(x, 0), kWhite) << x;
        for (int row = 1; row < 50; ++row)
            EXPECT_LT(Cell(x, row) & 0xFFu, Cell(x, row - 1) & 0xFFu) << x << ", " << row;
    }
}

TEST_F(SurfaceColorMapDrawerTest, ADiscreteAxisHasACellAPosition)
{
    widget.GetSurfaceViewer().GetXConfig().SetStepsCount(10);
    for (int width : {200, 37, 5})
    {
        widget.SetSize({width, 100});
        std::vector<SSurfaceCall> stretches = Draw();
        ASSERT_EQ(stretches.size(), 1u);
        EXPECT_EQ(stretches[0].rectangle, C2DRectangle(0, 0, 10, 100)) << width;
        EXPECT_EQ(stretches[0].rectangle2, C2DRectangle(0, 0, width, 100));
    }
}

TEST_F(SurfaceColorMapDrawerTest, ValuesBeyondTheRangeOrWithoutAPositionTakeTheEndColours)
{
    drawer().SetLowColor(CRGBColor(0, 0, 255));
    drawer().SetHighColor(CRGBColor(255, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float z;
        uint32_t color;
    };
    for (const Case& c : {Case{1.4f, 0xFFFF0000u}, Case{-0.2f, 0xFF0000FFu}, Case{nan, 0xFF0000FFu},
                          Case{infinity, 0xFF0000FFu}, Case{-infinity, 0xFF0000FFu}})
    {
        Shape([&c](float, float) { return c.z; });
        Draw();
        EXPECT_EQ(Cell(0, 0), c.color) << c.z;
        EXPECT_EQ(Cell(199, 99), c.color) << c.z;
    }
}

TEST_F(SurfaceColorMapDrawerTest, AMapOfOneColumnStretchesTheOldContentAndOfNoneDrawsNothing)
{
    Shape([](float, float) { return 1.0f; });
    Draw();
    ASSERT_EQ(Cell(0, 50), kWhite);
    Shape([](float, float) { return 0.0f; });
    widget.SetSize({1, 100});
    std::vector<SSurfaceCall> stretches = Draw();
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].rectangle, C2DRectangle(0, 0, 1, 100));
    EXPECT_EQ(Cell(0, 50), kWhite);
    EXPECT_EQ(drawer().GetOffscreenBitmap().GetSize(), C2DSize(200, 100));

    drawer().SetSampleRate(0.5f);
    EXPECT_TRUE(Draw().empty());
    drawer().SetSampleRate(-1.0f);
    widget.SetSize({200, 100});
    EXPECT_TRUE(Draw().empty());
    drawer().SetSampleRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(Draw().empty());
}

TEST_F(SurfaceColorMapDrawerTest, AHugeSampleRateDrawsAtMostAFewCellsAPixel)
{
    drawer().SetSampleRate(1.0e6f);
    std::vector<SSurfaceCall> stretches = Draw();
    ASSERT_EQ(stretches.size(), 1u);
    const auto most = [](int pixels) { return static_cast<int>(MaxPositions(pixels)); };
    EXPECT_EQ(stretches[0].rectangle, C2DRectangle(0, 0, most(200), most(100)));
    EXPECT_EQ(drawer().GetOffscreenBitmap().GetSize(), C2DSize(most(200), most(100)));
}

TEST_F(SurfaceColorMapDrawerTest, ZoomAndSizeChangeTheExtraPixels)
{
    OrvakTest::CEventCounter extra(drawer().GetExtraPixelsChangedEventProvider());
    widget.GetSurfaceViewer().GetXConfig().SetZoom(3.0f);
    EXPECT_EQ(drawer().GetXExtraPixels(), 400.0f);
    EXPECT_EQ(drawer().GetYExtraPixels(), 0.0f);
    EXPECT_GE(extra.Take(), 1);
    widget.GetSurfaceViewer().GetYConfig().SetZoom(2.0f);
    EXPECT_EQ(drawer().GetYExtraPixels(), 100.0f);
    EXPECT_GE(extra.Take(), 1);
    widget.SetSize({100, 100});
    EXPECT_EQ(drawer().GetXExtraPixels(), 200.0f);
    EXPECT_EQ(extra.Take(), 1);
}

TEST_F(SurfaceColorMapDrawerTest, SettersFireOnlyOnAChangeAndTheSurfaceRedraws)
{
    OrvakTest::CEventCounter settings(drawer().GetSettingsChangedEventProvider());
    drawer().SetLowColor(CRGBColor(0, 0, 0));
    drawer().SetHighColor(CRGBColor(255, 255, 255));
    drawer().SetSampleRate(1.0f);
    drawer().SetAntiAlias(false);
    EXPECT_EQ(settings.Take(), 0);
    drawer().SetLowColor(CRGBColor(0, 0, 9));
    drawer().SetLowColor(CRGBColor(0, 0, 9));
    drawer().SetHighColor(CRGBColor(9, 0, 0));
    drawer().SetSampleRate(2.0f);
    drawer().SetAntiAlias(true);
    EXPECT_EQ(settings.Take(), 4);

    OrvakTest::CRedrawLog log(drawer());
    Shape([](float x, float) { return x; });
    EXPECT_FALSE(log.Take().empty());
}

TEST_F(SurfaceColorMapDrawerTest, ClicksPassThrough)
{
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_FALSE(drawer().IsTransparent());
    EXPECT_TRUE(drawer().HitTest({3, 3}));
}
