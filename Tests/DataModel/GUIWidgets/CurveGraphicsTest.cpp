/*
 * Checks what a curve widget draws, hits and reports by recording its surface calls and comparing
 * them with points worked out by hand. The fixture chains a curve, a viewer on it and the graphics
 * on that viewer, so a test changes a shape, axis or setter and then either draws into the
 * recording surface or counts the events raised. Cases in a table share one fixture object, so
 * each pass sets again whatever an earlier case may have changed. Expected rows count down from
 * the top: on n rows a value v between 0 and 1 lands on row n - 1 - v * (n - 1), rounded half up
 * unless anti-aliasing is on.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CCurveGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Controls::CCurveViewer;
using Orvak::DataModel::Objects::CCaptureCurve;
using OrvakTest::Axis;
using OrvakTest::CRecordingSurface;
using OrvakTest::SSurfaceCall;

namespace
{
// Samples with this value or an infinite one have no position on the surface, which the gap tests
// rely on.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A curve over x from 0 to 1 (continuous unless given positions) and y from 0 to 1 with its default
// at 0, so that a value is its own y position.
struct CurveGraphicsTest : ::testing::Test
{
    // The body runs after all members are built, so the shape reaches a curve that the viewer and
    // graphics already refer to.
    CurveGraphicsTest() { Shape([](float x) { return x; }); }

    // Replaces both axis infos as well as the values, so a call with default arguments also undoes
    // an earlier y range or y default.
    void Shape(std::function<float(float)> function, float yMin = 0.0f, float yDefault = 0.0f)
    {
        OrvakTest::SetCurve(curve, Axis(0.0f, 1.0f, 0.0f), Axis(yMin, 1.0f, yDefault), std::move(function));
    }
    // Clears the surface after the resize and just before drawing, so the recorded calls belong to
    // this one drawing even when a test draws many times.
    void Draw(C2DSize size)
    {
        graphics.SetSize(size);
        surface.Clear();
        graphics.Draw(surface, nullptr);
    }

    // Declaration order matters: the viewer is built on the curve and the graphics on the viewer,
    // and destruction runs the other way round.
    CCaptureCurve curve;
    CCurveViewer viewer{curve};
    CCurveGraphics graphics{viewer};
    CRecordingSurface surface;
};

std::vector<C2DFloatPoint> Points(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y1}};
}

// A size mismatch leaves only this helper, before any index runs past the shorter list; the
// calling test goes on with its next statement.
void ExpectPoints(const std::vector<C2DFloatPoint>& actual, const std::vector<C2DFloatPoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}
} // namespace

TEST_F(CurveGraphicsTest, AContinuousAxisIsSampledAtTheRateAndClosedAtTheFarEdge)
{
    // The count is about width times rate: 200 pixels at 0.5 give 100 samples, the last at x =
    // 198, so a tail line must cover 198 to 199. At rate 1 the last sample is already at 199 and
    // no tail follows. On 10 pixels at 0.3 the samples lie 1 / 0.3 = 3.33 pixels apart, which
    // round to 0, 3 and 7, with a tail from 7 to 9.
    struct Case
    {
        int width;
        float rate;
        std::vector<float> xs;  // of the polyline; empty: every pixel, listed by count
        size_t count;
        bool tail;
    };
    std::vector<float> everyOther;
    for (int x = 0; x < 200; x += 2)
        everyOther.push_back(static_cast<float>(x));
    const Case cases[] = {
        {200, 0.5f, everyOther, 100, true},
        {200, 1.0f, {}, 200, false},
        {10, 0.3f, {0, 3, 7}, 3, true},
        // A rate beyond what a pixel can show costs no more than 16 samples a pixel.
        {200, 1e9f, {}, 3200, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        graphics.SetSampleRate(c.rate);
        Draw({c.width, 101});
        // The tail is a separate DrawLine after the polyline, so the operation list alone tells
        // whether one was drawn.
        EXPECT_EQ(surface.Operations(),
                  c.tail ? "SetTransparentBackground SetColor DrawPolyline DrawLine"
                         : "SetTransparentBackground SetColor DrawPolyline");
        const std::vector<SSurfaceCall> lines = OrvakTest::Strokes(surface);
        ASSERT_FALSE(lines.empty());
        const std::vector<C2DFloatPoint>& points = lines[0].points;
        // Has to stop the test on failure, because the loops below index the points up to the
        // listed xs and the tail check reads the last point.
        ASSERT_EQ(points.size(), c.count);
        for (size_t k = 0; k < c.xs.size(); ++k)
            EXPECT_EQ(points[k].x, c.xs[k]) << k;
        // y = x, on 101 rows; the tail reaches the top right corner.
        for (size_t k = 0; k < c.xs.size() && c.width == 200; ++k)
            EXPECT_EQ(points[k].y, 100.0f - std::floor(c.xs[k] / 199.0f * 100.0f + 0.5f)) << k;
        if (c.tail)
            ExpectPoints(lines[1].points, Points(points.back().x, points.back().y, c.width - 1.0f, 0.0f));
    }
}

TEST_F(CurveGraphicsTest, NothingIsDrawnWithoutTwoSamplesOrWithoutPixels)
{
    // Positions of -1 leave the axis continuous, where the sample rate decides the count; a
    // positive number makes it discrete. One position is a single sample, and five positions on
    // one pixel have no width to spread over.
    struct Case
    {
        const char* name;
        C2DSize size;
        float rate;
        int positions;
    };
    const Case cases[] = {
        {"rate 0", {200, 100}, 0.0f, -1},
        {"negative rate", {200, 100}, -2.0f, -1},
        {"NaN rate", {200, 100}, kNaN, -1},
        {"one position", {200, 100}, 1.0f, 1},
        {"discrete axis one pixel wide", {1, 100}, 1.0f, 5},
        {"no width", {0, 100}, 1.0f, -1},
        {"no height", {200, 0}, 1.0f, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        graphics.SetSampleRate(c.rate);
        viewer.GetXConfig().SetStepsCount(c.positions);
        Draw(c.size);
        // Not even the background mode or the color may be set, so the graphics must decide that
        // there is nothing to draw before touching the surface.
        EXPECT_TRUE(surface.Calls().empty()) << surface.Operations();
    }
}

TEST_F(CurveGraphicsTest, DiscretePositionsFallOnBothEdgesInEitherOrientation)
{
    // Five positions divide the 100 pixels between the first and last column into four steps of
    // 25, so the first and last samples sit exactly on the edges and no tail is needed.
    viewer.GetXConfig().SetStepsCount(5);
    Draw({101, 101});
    EXPECT_EQ(surface.Operations(), "SetTransparentBackground SetColor DrawPolyline");
    ExpectPoints(surface.Calls("DrawPolyline")[0].points, {{0, 100}, {25, 75}, {50, 50}, {75, 25}, {100, 0}});

    // Vertical: the x axis runs down the height and values grow to the right.
    viewer.SetDisplayFlag(true);
    // The width is now the value axis: 0.25 * 50 = 12.5 rounds up to 13 and 0.75 * 50 = 37.5 to
    // 38, while positions run down the 101 rows in steps of 25.
    Draw({51, 101});
    ExpectPoints(surface.Calls("DrawPolyline")[0].points, {{0, 0}, {13, 25}, {25, 50}, {38, 75}, {50, 100}});
}

TEST_F(CurveGraphicsTest, AntiAliasKeepsTheFractionsThatPixelsRound)
{
    // On 11 pixels y = 0.3x gives 1.5 rows at the middle sample: 8.5 in float, 8 rounded half up.
    Shape([](float x) { return 0.3f * x; });
    viewer.GetXConfig().SetStepsCount(3);
    struct Case
    {
        bool antiAlias;
        bool vertical;
        std::vector<C2DFloatPoint> points;
    };
    // The vertical cases start from the left edge, so the same 1.5 pixels appear directly as 1.5,
    // or as 2 when rounded. The last sample, 0.3 * 10 = 3, is whole and must agree in both modes.
    const Case cases[] = {
        {false, false, {{0, 10}, {5, 8}, {10, 7}}},
        {true, false, {{0, 10}, {5, 8.5f}, {10, 7}}},
        {false, true, {{0, 0}, {2, 5}, {3, 10}}},
        {true, true, {{0, 0}, {1.5f, 5}, {3, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.antiAlias ? "float" : "integer") + (c.vertical ? " vertical" : " horizontal"));
        graphics.SetAntiAlias(c.antiAlias);
        viewer.SetDisplayFlag(c.vertical);
        Draw({11, 11});
        const SSurfaceCall line = surface.Calls("DrawPolyline").at(0);
        // The flag tells the float variant of the call from the integer one, which the points
        // alone could not do where they happen to be whole.
        EXPECT_EQ(line.precise, c.antiAlias);
        ExpectPoints(line.points, c.points);
    }
}

TEST_F(CurveGraphicsTest, BarsRiseAndFallFromTheDefaultValue)
{
    // y from -1 to 1 with its default 0 at the middle row; samples at 0, its default, then -0.5 and 1.
    Shape([](float x) { return x < 0.25f ? 0.0f : (x < 0.75f ? -0.5f : 1.0f); }, -1.0f, 0.0f);
    viewer.GetXConfig().SetStepsCount(3);
    graphics.SetBarGraph(1);
    for (bool antiAlias : {false, true})
    {
        SCOPED_TRACE(antiAlias);
        graphics.SetAntiAlias(antiAlias);
        Draw({21, 21});
        // The sample equal to the default would be a bar of no length, so it is drawn as a point;
        // the other two become lines.
        EXPECT_EQ(surface.Operations(), "SetTransparentBackground SetColor DrawPoint DrawLine DrawLine");
        const std::vector<SSurfaceCall> bars = OrvakTest::Strokes(surface);
        ExpectPoints(bars[0].points, {{0, 10}});
        // The value -0.5 lies a quarter of the way up from -1, which is 5 of 20 rows, so the bar
        // hangs from row 10 down to row 15. The value 1 reaches row 0.
        ExpectPoints(bars[1].points, Points(10, 10, 10, 15));
        ExpectPoints(bars[2].points, Points(20, 10, 20, 0));
    }
}

TEST_F(CurveGraphicsTest, SamplesWithoutAPositionDrawNoSegmentThroughThem)
{
    // Five samples a pixel apart, at x = 0, 0.25, 0.5, 0.75 and 1.
    struct Case
    {
        const char* name;
        std::function<float(float)> shape;
        bool bars;
        std::string operations;
        bool gapInTheMiddle;
    };
    // The inner lambda copies both arguments because it is called after this one has returned. The
    // tolerance of 0.1 is below the sample spacing of 0.25, so exactly one sample is hit.
    const auto gapAt = [](float gap, float value) {
        return [gap, value](float x) { return std::fabs(x - gap) < 0.1f ? value : x; };
    };
    // A gap splits the line into runs: a run of two or more samples is a polyline, a run of one is
    // a point. With the last sample missing there is also no tail, since it would have to end at
    // an unknown value. Among the bars, the sample at 0 equals the default and is a point, and the
    // gap simply has no bar.
    const Case cases[] = {
        {"NaN in the middle", gapAt(0.5f, kNaN), false, "DrawPolyline DrawPolyline", true},
        {"infinity in the middle", gapAt(0.5f, kInfinity), false, "DrawPolyline DrawPolyline", true},
        {"lone samples between gaps",
         [](float x) { return std::fabs(x - 0.25f) < 0.1f || std::fabs(x - 0.75f) < 0.1f ? kNaN : x; }, false,
         "DrawPoint DrawPoint DrawPoint", false},
        {"NaN at the end, no tail", gapAt(1.0f, kNaN), false, "DrawPolyline", false},
        {"a bar without a value", gapAt(0.5f, -kInfinity), true, "DrawPoint DrawLine DrawLine DrawLine", true},
    };
    for (const Case& c : cases)
    {
        // Both modes matter, because converting NaN or infinity to an integer is undefined in C++,
        // while as floats they would reach the surface as coordinates.
        for (bool antiAlias : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (antiAlias ? ", float" : ", integer"));
            Shape(c.shape);
            graphics.SetBarGraph(c.bars ? 1 : 0);
            graphics.SetAntiAlias(antiAlias);
            Draw({5, 11});
            EXPECT_EQ(surface.Operations(), "SetTransparentBackground SetColor " + c.operations);
            // The missing sample is the one in column 2, so no stroke may have an end there when
            // the gap is in the middle.
            for (const SSurfaceCall& stroke : OrvakTest::Strokes(surface))
                for (const C2DFloatPoint& point : stroke.points)
                    EXPECT_TRUE(point.x != 2.0f || !c.gapInTheMiddle) << "a stroke through the gap";
        }
    }
    // Draws the middle gap once more to pin the exact ends of the two runs. On 11 rows 0.25 is 2.5
    // rows up, rounded to 3 and so row 7; 0.75 is 7.5, rounded to 8 and so row 2.
    const std::vector<SSurfaceCall> runs = [&] {
        Shape(gapAt(0.5f, kNaN));
        graphics.SetBarGraph(0);
        graphics.SetAntiAlias(false);
        Draw({5, 11});
        return surface.Calls("DrawPolyline");
    }();
    ExpectPoints(runs.at(0).points, Points(0, 10, 1, 7));
    ExpectPoints(runs.at(1).points, Points(3, 2, 4, 0));
}

TEST_F(CurveGraphicsTest, FarValuesAreBroughtJustOutsideBeforeBecomingPixels)
{
    viewer.GetXConfig().SetStepsCount(3);
    // The second value is near the lowest float, about -3.4e38, so scaling it by 20 rows would
    // overflow to infinity unless it is brought into range first.
    Shape([](float x) { return x < 0.25f ? 1e30f : (x < 0.75f ? -3e38f : 0.5f); });
    for (bool antiAlias : {false, true})
    {
        SCOPED_TRACE(antiAlias);
        graphics.SetAntiAlias(antiAlias);
        Draw({21, 21});
        const std::vector<C2DFloatPoint> points = surface.Calls("DrawPolyline").at(0).points;
        ASSERT_EQ(points.size(), 3u);
        // The y coordinate grows downwards, so the huge positive value ends far above the top and
        // the huge negative one far below the bottom. The limit of 70000 keeps both finite while
        // leaving them well outside the 21 rows.
        EXPECT_LT(points[0].y, -60000.0f);
        EXPECT_GT(points[1].y, 60000.0f);
        EXPECT_EQ(points[2].y, 10.0f);
        for (const C2DFloatPoint& point : points)
            EXPECT_LE(std::fabs(point.y), 70000.0f);
    }
}

TEST_F(CurveGraphicsTest, HitsABandAroundTheLineOrTheBar)
{
    // On 11 rows the value 0.5 is row 5; the default 0 is the bottom row.
    Shape([](float) { return 0.5f; });
    // No drawing takes place here: the hit test needs only the curve and the size.
    graphics.SetSize({11, 11});
    struct Case
    {
        int bars;
        int y;
        bool hit;
    };
    // Around the line on row 5, rows 3 to 6 hit, so the band reaches two rows up but one row down.
    // With bars the hit area starts at the value's row 5 and stops before the default's row 10.
    const Case cases[] = {{0, 2, false}, {0, 3, true}, {0, 5, true}, {0, 6, true}, {0, 7, false},
                          {1, 4, false}, {1, 5, true}, {1, 9, true}, {1, 10, false}};
    for (const Case& c : cases)
    {
        graphics.SetBarGraph(c.bars);
        EXPECT_EQ(graphics.HitTest({5, c.y}), c.hit) << "bars " << c.bars << ", row " << c.y;
    }
    // One pixel across leaves no position to divide by.
    for (C2DSize size : {C2DSize(1, 11), C2DSize(11, 1), C2DSize(0, 0)})
    {
        graphics.SetSize(size);
        EXPECT_FALSE(graphics.HitTest({0, 0})) << size.width << " x " << size.height;
    }
}

TEST_F(CurveGraphicsTest, ExtraPixelsFollowZoomAndSize)
{
    OrvakTest::CEventCounter extraPixels(graphics.GetExtraPixelsEventProvider());
    graphics.SetSize({150, 100});
    EXPECT_EQ(extraPixels.Take(), 1);
    // A zoom of 3 on 100 pixels needs (3 - 1) * 100 = 200 pixels beyond the visible height. The x
    // axis is still not zoomed and needs none; a zoom of 2 on 150 later gives 150.
    viewer.GetYConfig().SetZoom(3.0f);
    EXPECT_EQ(extraPixels.Take(), 1);
    EXPECT_EQ(graphics.GetMaxYExtraPixels(), 200.0f);
    EXPECT_EQ(graphics.GetMaxXExtraPixels(), 0.0f);
    viewer.GetXConfig().SetZoom(2.0f);
    EXPECT_EQ(extraPixels.Take(), 1);
    EXPECT_EQ(graphics.GetMaxXExtraPixels(), 150.0f);
    // Setting the size and zoom already in force must raise no event, or listeners would work for
    // nothing.
    graphics.SetSize({150, 100});
    viewer.GetXConfig().SetZoom(2.0f);
    EXPECT_EQ(extraPixels.Take(), 0);
}

TEST_F(CurveGraphicsTest, SettersAndCurveChangesAskForARedrawOfTheWhole)
{
    graphics.SetSize({30, 20});
    // Created after the resize, so only requests made by the setters below are counted.
    OrvakTest::CRedrawLog redraws(graphics);
    const std::vector<C2DRectangle> whole = {{0, 0, 30, 20}};
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"color", [&] { graphics.SetColor({1, 2, 3}); }},
        {"pen style", [&] { graphics.SetPenStyle(2); }},
        {"bar graph", [&] { graphics.SetBarGraph(1); }},
        {"anti-alias", [&] { graphics.SetAntiAlias(true); }},
        {"sample rate", [&] { graphics.SetSampleRate(0.5f); }},
    };
    for (const auto& [name, set] : setters)
    {
        set();
        // Taking the log also empties it, so the second call of the same setter is judged alone:
        // an unchanged value must ask for nothing.
        EXPECT_EQ(redraws.Take(), whole) << name;
        set();
        EXPECT_TRUE(redraws.Take().empty()) << name << " set again";
    }
    curve.SetValue(OrvakTest::CTestCurve([](float) { return 0.25f; }));
    EXPECT_EQ(redraws.Take(), whole);
    viewer.GetYConfig().SetReversed(true);
    EXPECT_EQ(redraws.Take(), whole);
}

TEST_F(CurveGraphicsTest, PicturesOfALineAndOfBars)
{
    viewer.GetXConfig().SetStepsCount(5);
    graphics.SetSize({5, 5});
    graphics.SetColor({255, 0, 0});
    struct Case
    {
        int bars;
        std::vector<std::string> picture;
    };
    // Column k holds the value k / 4 and lands on row 4 - k, which gives the rising diagonal. With
    // bars each column is filled from there down to the default's row 4.
    const Case cases[] = {
        {0, {"....#", "...#.", "..#..", ".#...", "#...."}},
        {1, {"....#", "...##", "..###", ".####", "#####"}},
    };
    for (const Case& c : cases)
    {
        OrvakTest::CSurfaceBitmap bitmap(32, 5, 5);
        graphics.SetBarGraph(c.bars);
        graphics.Draw(bitmap.Surface(), nullptr);
        EXPECT_EQ(bitmap.Picture(), c.picture) << "bars " << c.bars;
        // The middle pixel is on the line and inside a bar, so it must carry the pen color in both
        // pictures.
        EXPECT_EQ(bitmap.Pixel(2, 2), Orvak::Graphics::CRGBColor(255, 0, 0));
        EXPECT_TRUE(bitmap.GuardsIntact());
    }
}

// The analyser hands its curves over again at every tick of their timer, whether they moved or not:
// only a change of what the last drawing showed may cost a redraw.
TEST_F(CurveGraphicsTest, AChangeAsksForARedrawOnlyWhenTheDrawingWouldDiffer)
{
    using Function = std::function<float(float)>;
    const Function identity = [](float x) { return x; };
    // NaN never compares equal to itself, so a plain comparison of old and new samples would see a
    // change each time these gaps are handed over.
    const Function gaps = [](float x) { return x < 0.5f ? kNaN : x; };
    struct Case
    {
        const char* name;
        int bars;
        Function drawn;
        std::function<void()> change;
        bool redraw;
    };
    // On 30 pixels the samples lie at k / 29, so the dip between 0.501 and 0.502 falls between 14
    // / 29 = 0.483 and 15 / 29 = 0.517 and is never seen. The y default is where bars start but
    // does not show in a line, so moving it costs a redraw only with bars.
    const Case cases[] = {
        {"the same shape handed over again", 0, identity, [&] { Shape(identity); }, false},
        {"the same gaps handed over again", 0, gaps, [&] { Shape(gaps); }, false},
        {"a shape that differs only between the samples", 0, identity,
         [&] { Shape([](float x) { return x > 0.501f && x < 0.502f ? 0.0f : x; }); }, false},
        {"a moved sample", 0, identity, [&] { Shape([](float x) { return x * 0.5f; }); }, true},
        {"a gap opened", 0, identity, [&] { Shape(gaps); }, true},
        {"another y default under a line", 0, identity, [&] { Shape(identity, 0.0f, 0.5f); }, false},
        {"another y default under bars", 1, identity, [&] { Shape(identity, 0.0f, 0.5f); }, true},
        {"a reversed axis", 0, identity, [&] { viewer.GetYConfig().SetReversed(true); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shape(c.drawn);
        viewer.GetYConfig().SetReversed(false);
        graphics.SetBarGraph(c.bars);
        // Sets the picture that the change is measured against; the log follows it so that
        // requests made while preparing the case are not counted.
        Draw({30, 20});
        OrvakTest::CRedrawLog redraws(graphics);
        c.change();
        EXPECT_EQ(!redraws.Take().empty(), c.redraw);
    }
}

TEST_F(CurveGraphicsTest, AChangeBackToTheDrawnCurveBeforeTheRedrawStillDrawsIt)
{
    Draw({30, 20});
    // Holds copies of the calls, so the next drawing, which clears the surface, leaves them intact
    // for the comparison.
    const std::vector<SSurfaceCall> first = OrvakTest::Strokes(surface);
    OrvakTest::CRedrawLog redraws(graphics);
    curve.SetValue(OrvakTest::CTestCurve([](float x) { return 1.0f - x; }));
    EXPECT_FALSE(redraws.Take().empty());
    // Back where the last drawing stood: the redraw already asked for draws that same curve.
    curve.SetValue(OrvakTest::CTestCurve([](float x) { return x; }));
    EXPECT_TRUE(redraws.Take().empty());
    Draw({30, 20});
    const std::vector<SSurfaceCall> second = OrvakTest::Strokes(surface);
    ASSERT_EQ(second.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k)
        ExpectPoints(second[k].points, first[k].points);
    // A change after a drawing of another size is measured against that drawing.
    Draw({40, 20});
    // Throws away whatever the resize asked for, so that only the identical curve handed over next
    // is judged.
    redraws.Take();
    curve.SetValue(OrvakTest::CTestCurve([](float x) { return x; }));
    EXPECT_TRUE(redraws.Take().empty());
}
