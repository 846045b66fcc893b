/*
 * Checks a drawer that evaluates a surface on a grid of cells, colours them into an offscreen
 * bitmap and shows the bitmap with one stretched draw. A recording surface notes the rectangles of
 * that stretch, and the tests read the cells straight from the bitmap's 32-bit pixels. The bitmap
 * may be larger than the grid and keeps its content between drawings, so the source rectangle
 * tells which pixels belong to the last grid. Later tests count evaluations to see when the grid
 * is reused, compare changed maps with fresh ones, and test the drawer's claim to be opaque over
 * an area.
 */
#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/Graphics/CSimple2DRegion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureSurface;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CRecordingSurface;
using OrvakTest::CSurfaceBitmap;
using OrvakTest::SSurfaceCall;

namespace
{
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The cells of the grid a map drew last, row by row, with the stretch that showed them.
struct SGridPicture
{
    C2DRectangle source;
    C2DRectangle destination;
    std::vector<uint32_t> cells;

    bool operator==(const SGridPicture& other) const
    {
        return source == other.source && destination == other.destination && cells == other.cells;
    }
    // GoogleTest finds this by argument-dependent lookup and prints a failed comparison with it.
    // Eight cells are enough there, as a full grid can hold 20000.
    friend void PrintTo(const SGridPicture& picture, std::ostream* out)
    {
        *out << picture.source << " onto " << picture.destination << ", cells";
        for (size_t i = 0; i < picture.cells.size() && i < 8; ++i)
            *out << ' ' << std::hex << picture.cells[i] << std::dec;
        if (picture.cells.size() > 8)
            *out << " ...";
    }
};

// Draws the whole map and reads back what it showed.
SGridPicture DrawGrid(CGUISurfaceColorMap& map)
{
    CRecordingSurface recording;
    map.GetDrawer().Draw(recording, nullptr);
    SGridPicture picture;
    // One stretch is expected. Any other number is reported as a failure and gives an empty
    // picture, so callers need not check before comparing.
    const std::vector<SSurfaceCall> stretches = recording.Calls("DrawBitmapStretched");
    if (stretches.size() != 1u)
    {
        ADD_FAILURE() << "stretches: " << stretches.size();
        return picture;
    }
    picture.source = stretches[0].rectangle;
    picture.destination = stretches[0].rectangle2;
    // GetData is not available on a const bitmap, and the pixels are only read here.
    auto& bitmap = const_cast<Orvak::Graphics::CDIBBitmap&>(map.GetDrawer().GetOffscreenBitmap());
    const auto* pixels = static_cast<const uint32_t*>(bitmap.GetData());
    // Rows are as long as the bitmap and not as the grid. With a grid of 100 columns in a bitmap
    // 200 wide, cell (3, 2) is pixel 2 * 200 + 3.
    const auto stride = static_cast<size_t>(bitmap.GetSize().width);
    for (int y = 0; y < picture.source.height; ++y)
        for (int x = 0; x < picture.source.width; ++x)
            picture.cells.push_back(pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]);
    return picture;
}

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
        // Goes through the recorded calls without a filter, so a drawing operation of another kind
        // fails the test instead of being overlooked.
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

// A map of a surface that counts its evaluations, 200 x 100 over x, y and z from 0 to 1.
struct CountingMap
{
    CountingMap()
    {
        OrvakTest::SetUnitSurface(surface, [this](float x, float y) {
            ++evaluations;
            return 0.3f * x + 0.7f * y * y;
        });
        map.SetSize({200, 100});
    }

    int evaluations = 0;
    CCaptureSurface surface;
    CGUISurfaceColorMap map{surface};
};
} // namespace

TEST_F(SurfaceColorMapDrawerTest, AContinuousMapIsAGridOfTheSampleRateStretchedWithYUpwards)
{
    // Half a cell a pixel gives 100 x 50 cells for 200 x 100 pixels. The bitmap is still expected
    // to be at least as large as the widget.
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
        // 50 rows share 256 greys, about 5 levels from one row to the next, so neighbours differ
        // even after rounding. The mask takes the lowest channel, which is enough for a grey.
        for (int row = 1; row < 50; ++row)
            EXPECT_LT(Cell(x, row) & 0xFFu, Cell(x, row - 1) & 0xFFu) << x << ", " << row;
    }
}

TEST_F(SurfaceColorMapDrawerTest, ADiscreteAxisHasACellAPosition)
{
    widget.GetSurfaceViewer().GetXConfig().SetStepsCount(10);
    // The last width has fewer pixels than the axis has steps, and the grid still keeps its 10
    // columns.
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
    // A finite value is clamped to the nearer end, so 1.4 takes the high colour. A value that is
    // not finite counts as having no position and takes the low colour, positive infinity
    // included.
    for (const Case& c : {Case{1.4f, 0xFFFF0000u}, Case{-0.2f, 0xFF0000FFu}, Case{nan, 0xFF0000FFu},
                          Case{infinity, 0xFF0000FFu}, Case{-infinity, 0xFF0000FFu}})
    {
        // The function refers to c, so the drawing has to happen within the same round.
        Shape([&c](float, float) { return c.z; });
        Draw();
        EXPECT_EQ(Cell(0, 0), c.color) << c.z;
        EXPECT_EQ(Cell(199, 99), c.color) << c.z;
    }
}

TEST_F(SurfaceColorMapDrawerTest, AMapOfOneColumnStretchesTheOldContentAndOfNoneDrawsNothing)
{
    // Fills the bitmap with white, so that the black surface set next would show if the grid were
    // computed again.
    Shape([](float, float) { return 1.0f; });
    Draw();
    ASSERT_EQ(Cell(0, 50), kWhite);
    Shape([](float, float) { return 0.0f; });
    widget.SetSize({1, 100});
    std::vector<SSurfaceCall> stretches = Draw();
    ASSERT_EQ(stretches.size(), 1u);
    // One column is too few to compute a grid, yet a stretch is still drawn, and it shows what the
    // bitmap held before. The bitmap is not made smaller either.
    EXPECT_EQ(stretches[0].rectangle, C2DRectangle(0, 0, 1, 100));
    EXPECT_EQ(Cell(0, 50), kWhite);
    EXPECT_EQ(drawer().GetOffscreenBitmap().GetSize(), C2DSize(200, 100));

    // One pixel at half a cell a pixel leaves no column at all, and without cells there is no
    // stretch.
    drawer().SetSampleRate(0.5f);
    EXPECT_TRUE(Draw().empty());
    drawer().SetSampleRate(-1.0f);
    widget.SetSize({200, 100});
    EXPECT_TRUE(Draw().empty());
    // A NaN compares false with everything, so a plain test for a rate below zero would let it
    // through.
    drawer().SetSampleRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(Draw().empty());
}

TEST_F(SurfaceColorMapDrawerTest, AHugeSampleRateDrawsAtMostAFewCellsAPixel)
{
    // Taken literally, the rate would ask for 200 million columns. MaxPositions sets the limit
    // from the pixel count, and the bitmap is allocated at that limit and no larger.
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
    // The extra pixels are what the zoomed content has beyond the widget: 200 * (3 - 1) = 400.
    // Zooming y by 2 gives 100 * (2 - 1) = 100.
    widget.GetSurfaceViewer().GetXConfig().SetZoom(3.0f);
    EXPECT_EQ(drawer().GetXExtraPixels(), 400.0f);
    EXPECT_EQ(drawer().GetYExtraPixels(), 0.0f);
    // A change of zoom may fire more than once, so a lower bound is checked; the change of size
    // below must fire exactly once.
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
    // These four calls store the values the drawer starts with, so they must not fire.
    drawer().SetLowColor(CRGBColor(0, 0, 0));
    drawer().SetHighColor(CRGBColor(255, 255, 255));
    drawer().SetSampleRate(1.0f);
    drawer().SetAntiAlias(false);
    EXPECT_EQ(settings.Take(), 0);
    // Five calls but four changes, as the second low colour repeats the first.
    drawer().SetLowColor(CRGBColor(0, 0, 9));
    drawer().SetLowColor(CRGBColor(0, 0, 9));
    drawer().SetHighColor(CRGBColor(9, 0, 0));
    drawer().SetSampleRate(2.0f);
    drawer().SetAntiAlias(true);
    EXPECT_EQ(settings.Take(), 4);

    OrvakTest::CRedrawLog log(drawer());
    // Nothing is set on the drawer here; the new function on the surface has to reach it and cause
    // a redraw.
    Shape([](float x, float) { return x; });
    EXPECT_FALSE(log.Take().empty());
}

TEST_F(SurfaceColorMapDrawerTest, ClicksPassThrough)
{
    // The clicks go through because the widget is not mouse sensitive, although the drawer itself
    // reports a hit and is not transparent.
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_FALSE(drawer().IsTransparent());
    EXPECT_TRUE(drawer().HitTest({3, 3}));
}

TEST_F(SurfaceColorMapDrawerTest, TheGridIsComputedOnceWhileNothingItShowsChanges)
{
    CountingMap counted;
    const SGridPicture first = DrawGrid(counted.map);
    // One evaluation a cell at the starting rate of one cell a pixel.
    EXPECT_EQ(counted.evaluations, 200 * 100);

    counted.evaluations = 0;
    EXPECT_EQ(DrawGrid(counted.map), first);
    // A part uncovered by a neighbour shows the same stretch of the same grid.
    CRecordingSurface recording;
    const Orvak::Graphics::CSimple2DRegion part(C2DRectangle(150, 20, 30, 40));
    // With a region the drawer still makes one stretch, and it needs no new evaluation because the
    // cells do not depend on the part being drawn.
    counted.map.GetDrawer().Draw(recording, &part);
    EXPECT_EQ(recording.Calls("DrawBitmapStretched").size(), 1u);
    EXPECT_EQ(counted.evaluations, 0);

    // Settings stored again at their values change nothing either.
    counted.map.GetDrawer().SetLowColor(CRGBColor(0, 0, 0));
    counted.map.GetDrawer().SetSampleRate(1.0f);
    counted.map.SetSize({200, 100});
    EXPECT_EQ(DrawGrid(counted.map), first);
    EXPECT_EQ(counted.evaluations, 0);
}

TEST_F(SurfaceColorMapDrawerTest, EveryInputOfTheGridShowsAtTheNextDrawing)
{
    // Each change is made to a map that has drawn, whose next drawing must equal that of a map given
    // the change before it ever drew.
    using Orvak::DataModel::Controls::IParamViewerConfig;
    using Step = std::function<void(CountingMap&)>;
    // The first step prepares the map and runs before the first drawing; the second is the change
    // under test and runs after it.
    struct Case
    {
        const char* name;
        Step before;
        Step change;
    };
    const Step none = [](CountingMap&) {};
    const auto x = [](CountingMap& m) -> IParamViewerConfig& { return m.map.GetSurfaceViewer().GetXConfig(); };
    const auto y = [](CountingMap& m) -> IParamViewerConfig& { return m.map.GetSurfaceViewer().GetYConfig(); };
    const auto z = [](CountingMap& m) -> IParamViewerConfig& { return m.map.GetSurfaceViewer().GetZConfig(); };
    // Declared ahead of the loop so that it outlives the maps connected to it there.
    CCaptureSurface other;
    OrvakTest::SetUnitSurface(other, [](float u, float v) { return u * v; });
    // Some changes need a preparation to have an effect: an offset moves nothing until the axis is
    // zoomed, and a logarithmic scale needs a lower end above 0. When adding an input that the
    // cells depend on, add a row for it here.
    const Case cases[] = {
        {"the surface's function", none,
         [](CountingMap& m) { m.surface.SetValue(OrvakTest::CTestSurface([](float u, float) { return 1.0f - u; })); }},
        {"the surface's x range", none, [](CountingMap& m) { m.surface.GetInfo().GetXInfo().SetMax(2.0f); }},
        {"the surface's z range", none, [](CountingMap& m) { m.surface.GetInfo().GetZInfo().SetMin(-1.0f); }},
        {"another surface", none, [&other](CountingMap& m) { m.map.GetSurfaceViewer().Connect(other); }},
        {"the y axis reversed", none, [&](CountingMap& m) { y(m).SetReversed(true); }},
        {"the x zoom", none, [&](CountingMap& m) { x(m).SetZoom(2.0f); }},
        {"the x zoom offset", [&](CountingMap& m) { x(m).SetZoom(2.0f); },
         [&](CountingMap& m) { x(m).SetZoomOffset(1.0f); }},
        {"the x log scale", [](CountingMap& m) { m.surface.GetInfo().GetXInfo().SetMin(0.1f); },
         [&](CountingMap& m) { x(m).SetLogScale(true); }},
        {"the z response curve", none, [&](CountingMap& m) { z(m).SetResponseCurve(4); }},
        {"the x steps", none, [&](CountingMap& m) { x(m).SetStepsCount(7); }},
        {"zoomed steps",
         [&](CountingMap& m) {
             x(m).SetStepsCount(9);
             x(m).SetZoom(2.0f);
         },
         [&](CountingMap& m) { x(m).SetZoomPositions(false); }},
        {"the low colour", none, [](CountingMap& m) { m.map.GetDrawer().SetLowColor(CRGBColor(0, 0, 200)); }},
        {"the high colour", none, [](CountingMap& m) { m.map.GetDrawer().SetHighColor(CRGBColor(200, 0, 0)); }},
        {"the sample rate", none, [](CountingMap& m) { m.map.GetDrawer().SetSampleRate(0.5f); }},
        {"the size", none, [](CountingMap& m) { m.map.SetSize({150, 80}); }},
        // The grid keeps its counts, but the bitmap that held it grows and is new.
        {"a size that grows the bitmap of a stepped grid",
         [&](CountingMap& m) {
             x(m).SetStepsCount(10);
             y(m).SetStepsCount(5);
         },
         [](CountingMap& m) { m.map.SetSize({400, 300}); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingMap changed;
        c.before(changed);
        const SGridPicture before = DrawGrid(changed.map);
        c.change(changed);
        const SGridPicture after = DrawGrid(changed.map);

        // This map receives both steps before its first drawing, so it has no earlier grid to
        // reuse and gives the right answer to compare with.
        CountingMap fresh;
        c.before(fresh);
        c.change(fresh);
        EXPECT_EQ(after, DrawGrid(fresh.map));
        // Without this, a change that has no visible effect would pass the comparison above even
        // if the drawer ignored it.
        EXPECT_FALSE(after == before) << "the change shows nothing";
    }
}

TEST_F(SurfaceColorMapDrawerTest, AGridDrawnSmallerMeanwhileIsComputedAgainAtItsCounts)
{
    // The smaller grid is written over the corner of the bitmap that held the larger one.
    CountingMap counted;
    // The second drawing writes 100 x 50 cells over the corner of the 200 x 100 grid. Going back
    // to the first rate restores the first settings but not those cells, so a drawer that trusted
    // the settings alone would show a damaged corner.
    const SGridPicture large = DrawGrid(counted.map);
    counted.map.GetDrawer().SetSampleRate(0.5f);
    (void)DrawGrid(counted.map);
    counted.map.GetDrawer().SetSampleRate(1.0f);
    EXPECT_EQ(DrawGrid(counted.map), large);
}

TEST_F(SurfaceColorMapDrawerTest, TheMapVouchesForHidingWhatLiesBelowOnlyWhereItSetsEveryPixel)
{
    using Setup = std::function<void(CGUISurfaceColorMap&)>;
    struct Case
    {
        const char* name;
        Setup setup;
        // Whether the map draws after the setup, and what changes after that drawing.
        bool drawn;
        Setup after;
        C2DRectangle area;
        bool opaqueOver;
    };
    const Setup none = [](CGUISurfaceColorMap&) {};
    // Returns a setup to be run later. The counts are captured by value, because these parameters
    // are gone by the time it is called.
    const auto steps = [](int columns, int rows) -> Setup {
        return [columns, rows](CGUISurfaceColorMap& map) {
            map.GetSurfaceViewer().GetXConfig().SetStepsCount(columns);
            map.GetSurfaceViewer().GetYConfig().SetStepsCount(rows);
        };
    };
    const auto rate = [](float sampleRate) -> Setup {
        return [sampleRate](CGUISurfaceColorMap& map) { map.GetDrawer().SetSampleRate(sampleRate); };
    };
    const auto size = [](int width, int height) -> Setup {
        return [width, height](CGUISurfaceColorMap& map) { map.SetSize({width, height}); };
    };
    // The claim needs a non-empty area inside the map, a bitmap that fits the present size and at
    // least two cells along an axis. The area from 150 with width 51 ends at 201, one pixel past
    // the map. A new 4 x 4 grid after the drawing does no harm, since it fits the bitmap already
    // there, while growing to 300 x 150 does.
    const Case cases[] = {
        {"the whole map", none, true, none, {0, 0, 200, 100}, true},
        {"a part of it", none, true, none, {150, 20, 30, 40}, true},
        {"its last pixel", none, true, none, {199, 99, 1, 1}, true},
        {"cells stretched over several pixels", rate(0.3f), true, none, {0, 0, 200, 100}, true},
        {"several cells a pixel", rate(3.0f), true, none, {0, 0, 200, 100}, true},
        {"a few steps stretched far", steps(3, 2), true, none, {0, 0, 200, 100}, true},
        {"an odd size", size(37, 23), true, none, {0, 0, 37, 23}, true},
        {"a grid changed since it drew, in the same bitmap", none, true, steps(4, 4), {0, 0, 200, 100}, true},
        {"an area reaching past the map", none, true, none, {150, 20, 51, 40}, false},
        {"an empty area", none, true, none, {10, 10, 0, 5}, false},
        {"before it has its bitmap", none, false, none, {0, 0, 200, 100}, false},
        {"grown since it drew", none, true, size(300, 150), {0, 0, 200, 100}, false},
        {"a grid of one column, which shows the old bitmap", size(1, 100), true, none, {0, 0, 1, 100}, false},
        {"one step across", steps(1, 5), true, none, {0, 0, 200, 100}, false},
        {"no cells", rate(0.0f), true, none, {0, 0, 200, 100}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingMap subject;
        c.setup(subject.map);
        if (c.drawn)
        {
            CRecordingSurface recording;
            subject.map.GetDrawer().Draw(recording, nullptr);
        }
        c.after(subject.map);
        const bool opaque = subject.map.GetDrawer().IsOpaqueOver(c.area);
        EXPECT_EQ(opaque, c.opaqueOver);
        // Saying no is the cautious answer and needs no proof; saying yes is put to the test
        // below.
        if (!opaque)
            continue;
        // Drawn clipped to the area over nothing and over an opaque colour, every pixel of the area
        // comes out the same and opaque.
        const Orvak::Core::C2DSize extent = subject.map.GetGraphics().GetSize();
        // The two targets differ in what lies below the map. If a pixel of the area were left
        // unset or partly transparent, the magenta would show in one and not in the other, or the
        // alpha would fall short of 255.
        CSurfaceBitmap overNothing(32, extent.width, extent.height);
        CSurfaceBitmap overColour(32, extent.width, extent.height);
        overColour.Surface().SetFillColor(CRGBColor(255, 0, 255));
        overColour.Surface().FillRectangle(C2DRectangle(0, 0, extent.width, extent.height));
        const Orvak::Graphics::CSimple2DRegion clip(c.area);
        for (CSurfaceBitmap* target : {&overNothing, &overColour})
        {
            // The clip is set on the target and also passed to the drawer as a region, and the
            // saved state takes it off again afterwards.
            target->Surface().SaveState();
            target->Surface().ClipToRect(c.area);
            subject.map.GetDrawer().Draw(target->Surface(), &clip);
            target->Surface().RestoreState();
        }
        // Counts the bad pixels instead of checking them one by one, so a failure gives one
        // message and not thousands.
        int differing = 0;
        for (int py = c.area.y; py < c.area.Bottom(); ++py)
            for (int px = c.area.x; px < c.area.Right(); ++px)
                if (overNothing.Alpha(px, py) != 255 || overColour.Alpha(px, py) != 255 ||
                    overNothing.Pixel(px, py) != overColour.Pixel(px, py))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}
