/*
 * Draws a viewer of two curves into a recording surface and checks the strokes it makes. A
 * parameter t runs from 0 to 1; one curve gives the horizontal position and the other the vertical
 * one, with 0 at the bottom. The fixture shapes both curves as the identity and fixes the size, so
 * expected points can be worked out by hand. Further tests cover samples that have no position,
 * the bound on the count, the extra pixels from zooming, and which changes ask for a redraw.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CXYCurvesViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::Graphics::CRGBColor;
using OrvakTest::Axis;
using OrvakTest::CRecordingSurface;
using OrvakTest::SSurfaceCall;

namespace
{
// Two curves over x from 0 to 1 and y from 0 to 1: a value is its own position.
struct XYCurvesGraphicsTest : ::testing::Test
{
    XYCurvesGraphicsTest()
    {
        Shape(xCurve, [](float t) { return t; });
        Shape(yCurve, [](float t) { return t; });
        // 11 x 21 pixels leave spans of 10 and 20 between the first and last pixel, so t lands on
        // x = 10t and y = 20 - 20t: t = 0.5 gives (5, 10).
        graphics().SetSize({11, 21});
    }

    // Reshaping a curve that the widget already shows also serves as a change notice, which the
    // redraw test relies on.
    static void Shape(CCaptureCurve& curve, std::function<float(float)> function)
    {
        OrvakTest::SetCurve(curve, Axis(0.0f, 1.0f, 0.0f), Axis(0.0f, 1.0f, 0.0f), std::move(function));
    }
    CXYCurvesGraphics& graphics() { return widget.GetXYCurvesGraphics(); }
    // The drawn strokes of one drawing.
    std::vector<SSurfaceCall> Draw()
    {
        CRecordingSurface surface;
        graphics().Draw(surface, nullptr);
        return OrvakTest::Strokes(surface);
    }

    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
    // The viewer is built on the two curves, so they are declared before it and outlive it.
    CXYCurvesViewer widget{xCurve, yCurve};
};

using Coordinates = std::vector<std::pair<float, float>>;

Coordinates CoordinatesOf(const std::vector<C2DFloatPoint>& points)
{
    Coordinates coordinates;
    for (const C2DFloatPoint& point : points)
        coordinates.emplace_back(point.x, point.y);
    return coordinates;
}
} // namespace

TEST_F(XYCurvesGraphicsTest, ThePositionsCountSamplesTFromZeroToOne)
{
    struct Case
    {
        int count;
        Coordinates points;
    };
    // Fewer than two positions give no step from 0 to 1, so 0, 1 and a negative count draw nothing
    // at all, not even an empty stroke.
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {-5, {}},
        {2, {{0, 20}, {10, 0}}},
        {3, {{0, 20}, {5, 10}, {10, 0}}},
    };
    for (const Case& c : cases)
    {
        graphics().SetPositionsCount(c.count);
        const std::vector<SSurfaceCall> strokes = Draw();
        if (c.points.empty())
        {
            EXPECT_TRUE(strokes.empty()) << "count " << c.count;
            continue;
        }
        ASSERT_EQ(strokes.size(), 1u) << "count " << c.count;
        EXPECT_EQ(strokes[0].operation, "DrawPoints");
        EXPECT_FALSE(strokes[0].precise);
        EXPECT_EQ(CoordinatesOf(strokes[0].points), c.points) << "count " << c.count;
    }
}

TEST_F(XYCurvesGraphicsTest, TheGraphStyleDrawsALineOrDotsAndAntiAliasFractionalPoints)
{
    graphics().SetPositionsCount(5);
    graphics().SetGraphStyle(1);
    std::vector<SSurfaceCall> strokes = Draw();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].operation, "DrawPolyline");
    EXPECT_EQ(strokes[0].points.size(), 5u);

    // Style 7 draws points, as the initial style 0 does, so an unfamiliar number is no error.
    graphics().SetGraphStyle(7);
    strokes = Draw();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].operation, "DrawPoints");

    graphics().SetAntiAlias(true);
    graphics().SetPositionsCount(2);
    strokes = Draw();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_TRUE(strokes[0].precise);
    // Whole-pixel positions stay the same with anti-aliasing; what changes is that the stroke is
    // marked precise.
    EXPECT_EQ(CoordinatesOf(strokes[0].points), (Coordinates{{0.0f, 20.0f}, {10.0f, 0.0f}}));
}

TEST_F(XYCurvesGraphicsTest, OneCurveOnBothAxesLiesOnTheDiagonal)
{
    // The viewer is made while the curve is still the identity, so the drawing below must pick up
    // the new shape.
    CXYCurvesViewer same(xCurve, xCurve);
    Shape(xCurve, [](float t) { return t * t * (3.0f - 2.0f * t); });
    same.GetXYCurvesGraphics().SetSize({101, 101});
    same.GetXYCurvesGraphics().SetPositionsCount(37);
    CRecordingSurface surface;
    same.GetXYCurvesGraphics().Draw(surface, nullptr);
    const std::vector<SSurfaceCall> strokes = OrvakTest::Strokes(surface);
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(strokes[0].points.size(), 37u);
    EXPECT_EQ(CoordinatesOf(strokes[0].points).front(), std::make_pair(0.0f, 100.0f));
    EXPECT_EQ(CoordinatesOf(strokes[0].points).back(), std::make_pair(100.0f, 0.0f));
    // Both axes read the same value v, so x = 100v and y = 100 - 100v. The comparison is exact:
    // the two coordinates must be rounded alike, or a point would fall off the diagonal.
    for (const C2DFloatPoint& point : strokes[0].points)
        EXPECT_EQ(point.x + point.y, 100.0f) << point.x << ", " << point.y;
}

TEST_F(XYCurvesGraphicsTest, SamplesWithoutAPositionAreLeftOutAndBreakTheLine)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Shape(yCurve, [](float t) {
        // With 11 positions t moves in steps of 0.1, so rounding t * 10 gives the sample's index,
        // 0 to 10, despite float error.
        const long sample = std::lround(t * 10.0f);
        if (sample == 3)
            return kNaN;
        if (sample == 7)
            return kInfinity;
        return t;
    });
    graphics().SetPositionsCount(11);
    std::vector<SSurfaceCall> strokes = Draw();
    ASSERT_EQ(strokes.size(), 1u);
    // As points, the 11 samples lose numbers 3 and 7 and the remaining 9 still go out in one
    // stroke.
    EXPECT_EQ(strokes[0].points.size(), 9u);

    graphics().SetGraphStyle(1);
    strokes = Draw();
    // As a line, the gaps at 3 and 7 split the samples into 0-2, 4-6 and 8-10, three polylines of
    // three points; joining across a gap would draw a segment the curves don't have.
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].points.size(), 3u);
    EXPECT_EQ(strokes[1].points.size(), 3u);
    EXPECT_EQ(strokes[2].points.size(), 3u);
}

TEST_F(XYCurvesGraphicsTest, AHugePositionsCountDrawsAtTheBound)
{
    graphics().SetPositionsCount(1000000000);
    // The getter returns the count as it was set; the bound applies when drawing, so the work
    // stays limited.
    EXPECT_EQ(graphics().GetPositionsCount(), 1000000000);
    const std::vector<SSurfaceCall> strokes = Draw();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].points.size(), static_cast<size_t>(CXYCurvesGraphics::kMaxPositionsCount));
}

TEST_F(XYCurvesGraphicsTest, ZoomAndSizeChangeTheExtraPixels)
{
    OrvakTest::CEventCounter extra(graphics().GetExtraPixelsChangedEventProvider());
    EXPECT_EQ(graphics().GetXExtraPixels(), 0.0f);
    widget.GetXCurveViewer().GetYConfig().SetZoom(2.0f);
    // The extra pixels are size * (zoom - 1): 11 * (2 - 1) = 11 here, 21 * (3 - 1) = 42 for y
    // below, and 20 after the width grows to 20.
    EXPECT_EQ(graphics().GetXExtraPixels(), 11.0f);
    EXPECT_EQ(graphics().GetYExtraPixels(), 0.0f);
    EXPECT_EQ(extra.Take(), 1);
    widget.GetYCurveViewer().GetYConfig().SetZoom(3.0f);
    EXPECT_EQ(graphics().GetYExtraPixels(), 42.0f);
    EXPECT_EQ(extra.Take(), 1);
    widget.SetSize({20, 21});
    EXPECT_EQ(graphics().GetXExtraPixels(), 20.0f);
    // A resize may announce the change more than once, so no exact number is asked for.
    EXPECT_GE(extra.Take(), 1);
}

TEST_F(XYCurvesGraphicsTest, SettersAndCurvesRedrawOnlyOnAChange)
{
    OrvakTest::CRedrawLog log(graphics());
    const C2DRectangle whole(0, 0, 11, 21);
    // These are the values the graphics start with, so setting them again must not cause a redraw.
    graphics().SetColor(CRGBColor(0, 0, 0));
    graphics().SetGraphStyle(0);
    graphics().SetAntiAlias(false);
    graphics().SetPositionsCount(1024);
    graphics().SetPenStyle(0);
    EXPECT_TRUE(log.Take().empty());
    graphics().SetColor(CRGBColor(1, 2, 3));
    graphics().SetGraphStyle(1);
    graphics().SetAntiAlias(true);
    graphics().SetPositionsCount(10);
    graphics().SetPenStyle(2);
    // Five setters with new values give five redraws, each of the whole 11 x 21 area.
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>(5, whole));
    Shape(yCurve, [](float t) { return 1.0f - t; });
    EXPECT_FALSE(log.Take().empty());

    CRecordingSurface surface;
    graphics().Draw(surface, nullptr);
    bool colored = false;
    for (const SSurfaceCall& call : surface.Calls())
        colored = colored || (call.operation == "SetColor" && call.color == CRGBColor(1, 2, 3));
    EXPECT_TRUE(colored);
}

TEST_F(XYCurvesGraphicsTest, ClicksPassThrough)
{
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_TRUE(graphics().IsTransparent());
    // The hit test still answers true inside the area; clicks pass because the widget isn't mouse
    // sensitive.
    EXPECT_TRUE(graphics().HitTest({3, 3}));
}
