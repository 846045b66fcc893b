// Lines and points that bitmap surfaces draw themselves, in every pixel format.

#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::BlendedFull;
using OrvakTest::CSurfaceBitmap;

namespace
{
constexpr CRGBColor kWhite(255, 255, 255);
constexpr CRGBColor kRed(255, 0, 0);
constexpr CRGBColor kBlue(0, 0, 255);
constexpr CRGBColor kGreen(0, 255, 0);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Blank 10 by 10 picture in the notation of CSurfaceBitmap::Picture: a dot for a pixel whose bytes
// are all zero, a hash for any other.
const std::vector<std::string> kEmpty(10, "..........");

// Copies kEmpty and replaces one row. The row must lie in 0 to 9, as the index is not checked, and
// the content needs ten characters to match a real picture.
std::vector<std::string> RowOnly(int row, const std::string& content)
{
    std::vector<std::string> picture = kEmpty;
    picture[row] = content;
    return picture;
}

// One drawing and the picture it must leave. The draw function gets a fresh 10 by 10 surface whose
// colour is already white, and the name is printed when the comparison fails.
struct SPictureCase
{
    const char* name;
    std::function<void(IDrawSurface&)> draw;
    std::vector<std::string> expected;
};

// The list is built on the first call, by which time kEmpty exists, and is then shared by the runs
// for all pixel formats. The lambdas therefore capture nothing and work only on the surface passed
// in.
const std::vector<SPictureCase>& PictureCases()
{
    // The longer axis takes one pixel a step and the other is rounded: from (0, 0) to (9, 3)
    // column 1 is at 0.33, so row 0, and column 2 at 0.67, so row 1. For the far-out line the ends
    // are 4000000000 columns apart, more than a 32-bit int holds; the visible part lies at the
    // middle of the drop from 0 to 5, about 2.5, and is expected on row 2.
    static const std::vector<SPictureCase> cases = {
        {"one pixel a column, the minor step every third",
         [](IDrawSurface& s) { s.DrawLine(C2DPoint(0, 0), C2DPoint(9, 3)); },
         {"##........", "..###.....", ".....###..", "........##", "..........", "..........", "..........",
          "..........", "..........", ".........."}},
        {"the same drawn backwards", [](IDrawSurface& s) { s.DrawLine(C2DPoint(9, 3), C2DPoint(0, 0)); },
         {"##........", "..###.....", ".....###..", "........##", "..........", "..........", "..........",
          "..........", "..........", ".........."}},
        {"a steep line steps along y", [](IDrawSurface& s) { s.DrawLine(C2DPoint(0, 0), C2DPoint(2, 5)); },
         {"#.........", "#.........", ".#........", ".#........", "..#.......", "..#.......", "..........",
          "..........", "..........", ".........."}},
        {"clipped at both sides", [](IDrawSurface& s) { s.DrawLine(C2DPoint(-5, 5), C2DPoint(15, 5)); },
         RowOnly(5, "##########")},
        {"wholly outside", [](IDrawSurface& s) { s.DrawLine(C2DPoint(20, 0), C2DPoint(30, 9)); }, kEmpty},
        {"ends far out clip without overflowing",
         [](IDrawSurface& s) { s.DrawLine(C2DPoint(-2000000000, 0), C2DPoint(2000000000, 5)); },
         RowOnly(2, "##########")},
        {"a zero-length line is one pixel", [](IDrawSurface& s) { s.DrawLine(C2DPoint(4, 4), C2DPoint(4, 4)); },
         RowOnly(4, "....#.....")},
        {"a point moves with the translation",
         [](IDrawSurface& s) {
             s.Translate(C2DPoint(2, 3));
             // The origin is now column 2, row 3, so the point lands there and not in the corner.
             s.DrawPoint(C2DPoint(0, 0));
         },
         RowOnly(3, "..#.......")},
        {"the right edge is outside", [](IDrawSurface& s) { s.DrawPoint(C2DPoint(10, 0)); }, kEmpty},
        {"points, a polyline and the extreme corners",
         [](IDrawSurface& s) {
             // The first two are the extreme corners of the bitmap; the other two miss it by one
             // pixel on the left and at the top.
             const C2DPoint points[] = {{0, 0}, {9, 9}, {-1, 0}, {0, -1}};
             s.DrawPoints(points, 4);
             const C2DPoint corner[] = {{3, 1}, {5, 1}, {5, 2}};
             // The corner at (5, 1) belongs to both segments: columns 3 to 5 of row 1 are set,
             // then (5, 2) below.
             s.DrawPolyline(corner, 3);
             // One point makes no segment, and the expected picture gains no pixel from this call.
             s.DrawPolyline(corner, 1);
         },
         {"#.........", "...###....", ".....#....", "..........", "..........", "..........", "..........",
          "..........", "..........", ".........#"}},
        {"the clip keeps lines inside and follows save and restore",
         [](IDrawSurface& s) {
             s.SaveState();
             // The clip covers columns and rows 2 to 4, so only three of the ten pixels of the
             // line below remain.
             s.ClipToRect(C2DRectangle(2, 2, 3, 3));
             s.DrawLine(C2DPoint(0, 3), C2DPoint(9, 3));
             s.RestoreState();
             // This pixel is outside the clip and appears only if RestoreState has lifted it.
             s.DrawPoint(C2DPoint(9, 9));
         },
         {"..........", "..........", "..........", "..###.....", "..........", "..........", "..........",
          "..........", "..........", ".........#"}},
        {"a rectangle outline and a translated one",
         [](IDrawSurface& s) {
             // Width and height count pixels including the outline: 4 by 3 covers columns 0 to 3
             // and rows 0 to 2 and leaves a hole of two pixels.
             s.DrawRectangle(C2DRectangle(0, 0, 4, 3));
             s.Translate(C2DPoint(6, 6));
             // An outline of 1 by 1 shrinks to a single pixel, at (6, 6) after the translation.
             s.DrawRectangle(C2DRectangle(0, 0, 1, 1));
         },
         {"####......", "#..#......", "####......", "..........", "..........", "..........", "......#...",
          "..........", "..........", ".........."}},
    };
    return cases;
}
} // namespace

// The parameter is the number of bits per pixel, handed straight to CSurfaceBitmap.
class SoftwareDrawing : public ::testing::TestWithParam<int>
{
};

TEST_P(SoftwareDrawing, IntegerLinesAndPointsLandOnTheExpectedPixels)
{
    for (const SPictureCase& c : PictureCases())
    {
        // Each case needs its own bitmap, because some of them leave a translation behind on the
        // surface as well as pixels.
        CSurfaceBitmap bitmap(GetParam(), 10, 10);
        bitmap.Surface().SetColor(kWhite);
        c.draw(bitmap.Surface());
        EXPECT_EQ(bitmap.Picture(), c.expected) << c.name;
        // Catches a line that runs past the first or last row into the bytes around the pixels.
        EXPECT_TRUE(bitmap.GuardsIntact()) << c.name;
    }
}

// Contrasts the two ways of drawing a point. Float coordinates go through blending, which falls
// just short of the colour even at full coverage, while integer coordinates store the colour as
// the format can hold it.
TEST_P(SoftwareDrawing, FullCoverageOfRedOverBlackStopsOneStepShort)
{
    CSurfaceBitmap bitmap(GetParam(), 10, 10);
    bitmap.Surface().SetColor(kRed);
    bitmap.Surface().DrawPoint(C2DFloatPoint(4.0f, 4.0f));
    // Full coverage moves a channel by floor(255 * 255 / 256).
    switch (GetParam())
    {
    case 32:
    case 24:
        // 255 * 255 / 256 is 254.004, cut to 254.
        EXPECT_EQ(bitmap.Pixel(4, 4), CRGBColor(254, 0, 0));
        break;
    case 16:
        // Red takes bits 10 to 14 of the word, so its range is 0 to 31. The raw word is read to
        // see the step itself: 31 * 255 / 256 is 30.9, cut to 30.
        EXPECT_EQ((bitmap.Word(4, 4) >> 10) & 31, 30); // 31 would be the full red
        break;
    default:
        // The same step on a grey level: 63 * 255 / 256 is 62.75, cut to 62.
        EXPECT_EQ(bitmap.Pixel(4, 4).red, 62); // grey 63 of red, blended
        break;
    }
    // A written (not blended) pixel gets the colour itself.
    bitmap.Surface().DrawPoint(C2DPoint(1, 1));
    const CRGBColor written = bitmap.Pixel(1, 1);
    // Eight bits hold only a grey, and the five red bits of the 16-bit format read back as 31 * 8
    // = 248, so full red survives unchanged only at 24 and 32 bits.
    const CRGBColor expected = GetParam() == 8 ? CRGBColor(63, 63, 63) : GetParam() == 16 ? CRGBColor(248, 0, 0) : kRed;
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(bitmap.GuardsIntact());
}

TEST_P(SoftwareDrawing, SaveAndRestoreBringBackTheColour)
{
    CSurfaceBitmap bitmap(GetParam(), 10, 10);
    IDrawSurface& surface = bitmap.Surface();
    surface.SetColor(kRed);
    surface.SaveState();
    surface.SetColor(kBlue);
    surface.RestoreState();
    surface.DrawPoint(C2DPoint(0, 0));
    // Float drawing must see the restored colour too. The check below reads column 4, inside the
    // line, where the colour is written outright and not blended as it is at the ends.
    surface.DrawLine(C2DFloatPoint(2.0f, 2.0f), C2DFloatPoint(6.0f, 2.0f));
    // Without a matching SaveState the colour stays.
    surface.SetColor(kGreen);
    surface.RestoreState();
    surface.DrawPoint(C2DPoint(9, 9));

    // Draws one pixel of the colour in the same format and reads it back, so that the loss of the
    // 16-bit and 8-bit formats is the same on both sides of the comparison.
    const auto expect = [&](const CRGBColor& color) {
        CSurfaceBitmap reference(GetParam(), 1, 1);
        reference.Surface().SetColor(color);
        reference.Surface().DrawPoint(C2DPoint(0, 0));
        return reference.Pixel(0, 0);
    };
    EXPECT_EQ(bitmap.Pixel(0, 0), expect(kRed));
    EXPECT_EQ(bitmap.Pixel(4, 2), expect(kRed));
    EXPECT_EQ(bitmap.Pixel(9, 9), expect(kGreen));
}

// Float geometry that cannot be clipped to finite numbers must be dropped before it is turned into
// pixel positions, since converting NaN or an out-of-range float to an integer is undefined in
// C++.
TEST_P(SoftwareDrawing, NonFiniteOrOverflowingFloatGeometryDrawsNothing)
{
    CSurfaceBitmap bitmap(GetParam(), 10, 10);
    IDrawSurface& surface = bitmap.Surface();
    surface.SetColor(kWhite);
    // NaN in either coordinate alone, an infinity in one and infinities in both, so that a test of
    // just one coordinate would not be enough.
    const C2DFloatPoint bad[] = {{kNaN, 4.0f}, {4.0f, kNaN}, {kInfinity, 4.0f}, {-kInfinity, -kInfinity}};
    for (const C2DFloatPoint& point : bad)
    {
        surface.DrawPoint(point);
        surface.DrawLine(point, C2DFloatPoint(5.0f, 5.0f));
        // Both orders are drawn because the bad point may be the start or the end of the line.
        surface.DrawLine(C2DFloatPoint(5.0f, 5.0f), point);
        EXPECT_EQ(bitmap.Picture(), kEmpty) << point.x << ", " << point.y;
    }
    // Finite ends whose clip arithmetic overflows.
    surface.DrawPoint(C2DFloatPoint(1e30f, -1e30f));
    // The order of the ends matters: from the far point to (5, 5) nothing is drawn, while the same
    // line begun at (5, 5) is drawn further down.
    surface.DrawLine(C2DFloatPoint(1e30f, 1e30f), C2DFloatPoint(5.0f, 5.0f));
    // 3e38 is close to the largest float, about 3.4e38, so a product with a small factor already
    // becomes infinite.
    surface.DrawLine(C2DFloatPoint(5.0f, 5.0f), C2DFloatPoint(3e38f, 3e38f));
    EXPECT_EQ(bitmap.Picture(), kEmpty);
    // A far end that clips to a finite point is drawn up to the edge.
    surface.DrawLine(C2DFloatPoint(5.0f, 5.0f), C2DFloatPoint(1e30f, 1e30f));
    // The line is the diagonal x = y, so row 9 has its pixel in column 9 and row 6 in column 6.
    EXPECT_EQ(bitmap.Picture()[9], ".........#");
    EXPECT_EQ(bitmap.Picture()[6], "......#...");
    // The diagonal has already marked the first bitmap, so the polyline gets a blank one.
    CSurfaceBitmap fresh(GetParam(), 10, 10);
    fresh.Surface().SetColor(kWhite);

    // The good segments of a polyline are still drawn.
    const C2DFloatPoint polyline[] = {{1.0f, 1.0f}, {kNaN, kNaN}, {1.0f, 8.0f}, {8.0f, 8.0f}};
    fresh.Surface().DrawPolyline(polyline, 4);
    const std::vector<std::string> picture = fresh.Picture();
    // Columns 2 to 7 are the inside of the segment. Its end columns, 1 and 8, are covered only in
    // part and are left out.
    EXPECT_EQ(picture[8].substr(2, 6), "######");
    // Row 1 holds the start of the first segment, which must leave no trace although that end is
    // finite.
    EXPECT_EQ(picture[1], "..........");
    EXPECT_TRUE(bitmap.GuardsIntact());
    EXPECT_TRUE(fresh.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(AllFormats, SoftwareDrawing, ::testing::Values(32, 24, 16, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives names such as 24Bits; googletest accepts only letters, digits
                             // and underscores here.
                             return std::to_string(info.param) + "Bits";
                         });

// ---- Anti-aliasing, read on 32 bits ---------------------------------------------------------------

namespace
{
// A pixel and how much of the colour it receives, from 0 to 255 for a blend, or kWritten. Being
// listed with 0 is not the same as being left out, as ExpectCoverages shows.
struct SCoverage
{
    int x, y, coverage;
};

// Every listed pixel has the blend of white over black with its coverage (on all three channels,
// alpha 255); every other pixel is untouched.
void ExpectCoverages(const CSurfaceBitmap& bitmap, const std::vector<SCoverage>& expected, const char* name)
{
    // The size is fixed, so the bitmap must be 10 by 10, and 32 bits deep because alpha is read.
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            // Stays at -1 for a pixel that is not listed, as 0 is a real value. When a pixel is
            // listed twice, the later entry wins.
            int value = -1;
            for (const SCoverage& c : expected)
                value = c.x == x && c.y == y ? BlendedFull(c.coverage) : value;
            if (value < 0)
            {
                EXPECT_EQ(bitmap.Pixel(x, y), CRGBColor()) << name << " at " << x << ", " << y;
                // Alpha tells an untouched pixel from one blended with coverage 0: both are black,
                // but the blended one has alpha 255.
                EXPECT_EQ(bitmap.Alpha(x, y), 0) << name << " at " << x << ", " << y;
                continue;
            }
            const auto v = static_cast<uint8_t>(value);
            EXPECT_EQ(bitmap.Pixel(x, y), CRGBColor(v, v, v)) << name << " at " << x << ", " << y;
            EXPECT_EQ(bitmap.Alpha(x, y), 255) << name << " at " << x << ", " << y;
        }
    }
}

// Pixels written with the colour outright read as a coverage of 256.
constexpr int kWritten = 256;
} // namespace

TEST(AntialiasedDrawing, LinesAndPointsSpreadTheExpectedCoverages)
{
    // A line from 1 to 8 on a whole row: the columns between the ends are written outright, and
    // each end pixel gets about half, 255 / 2 cut to 127.
    std::vector<SCoverage> onRow;
    for (int x = 2; x <= 7; ++x)
        onRow.push_back({x, 4, kWritten});
    onRow.push_back({1, 4, 127});
    onRow.push_back({8, 4, 127});

    // At y = 4.5 every column is shared evenly by rows 4 and 5, and the two parts, 128 and 127,
    // add up to 255.
    std::vector<SCoverage> betweenRows;
    for (int x = 2; x <= 7; ++x)
    {
        betweenRows.push_back({x, 4, 128});
        betweenRows.push_back({x, 5, 127});
    }
    // At the ends the half is halved again: 255 / 4 is 63.75, cut to 63.
    for (int x : {1, 8})
    {
        betweenRows.push_back({x, 4, 63});
        betweenRows.push_back({x, 5, 63});
    }

    // A point spreads over the pixel it falls on and its neighbours to the right and below, even
    // where their share is 0. The point at (0, 0) is special: only (1, 1) is blended, with 0, and
    // the pixel (0, 0) itself stays untouched. The lambdas that turn a list run while the array is
    // being built, so capturing the lists by reference is fine.
    const struct
    {
        const char* name;
        std::function<void(IDrawSurface&)> draw;
        std::vector<SCoverage> expected;
    } cases[] = {
        {"a line on a pixel row",
         [](IDrawSurface& s) { s.DrawLine(C2DFloatPoint(1.0f, 4.0f), C2DFloatPoint(8.0f, 4.0f)); }, onRow},
        {"the same line along y, through a polyline of one segment",
         [](IDrawSurface& s) {
             const C2DFloatPoint points[] = {{4.0f, 1.0f}, {4.0f, 8.0f}};
             s.DrawPolyline(points, 2);
         },
         [&] {
             // Swapping x and y turns the expected row into a column, so (1, 4) with 127 becomes
             // (4, 1) with 127.
             std::vector<SCoverage> turned;
             for (const SCoverage& c : onRow)
                 turned.push_back({c.y, c.x, c.coverage});
             return turned;
         }()},
        {"a line between two rows",
         [](IDrawSurface& s) { s.DrawLine(C2DFloatPoint(1.0f, 4.5f), C2DFloatPoint(8.0f, 4.5f)); }, betweenRows},
        {"the same line between two columns, along y",
         [](IDrawSurface& s) { s.DrawLine(C2DFloatPoint(4.5f, 1.0f), C2DFloatPoint(4.5f, 8.0f)); },
         [&] {
             std::vector<SCoverage> turned;
             for (const SCoverage& c : betweenRows)
                 turned.push_back({c.y, c.x, c.coverage});
             return turned;
         }()},
        {"a point on a pixel",
         [](IDrawSurface& s) { s.DrawPoint(C2DFloatPoint(4.0f, 4.0f)); },
         {{4, 4, 255}, {5, 4, 0}, {4, 5, 0}, {5, 5, 0}}},
        {"a point between four pixels",
         [](IDrawSurface& s) {
             // Halfway in both directions, each of the four pixels gets a quarter of 255, cut to
             // 63.
             const C2DFloatPoint points[] = {{4.5f, 4.5f}};
             s.DrawPoints(points, 1);
         },
         {{4, 4, 63}, {5, 4, 63}, {4, 5, 63}, {5, 5, 63}}},
        {"a point on the clip's corner touches only the pixel inside",
         [](IDrawSurface& s) { s.DrawPoint(C2DFloatPoint(0.0f, 0.0f)); }, {{1, 1, 0}}},
        {"a translated point",
         [](IDrawSurface& s) {
             s.Translate(C2DPoint(3, 2));
             // The point falls on (3 + 1, 2 + 1), which is (4, 3).
             s.DrawPoint(C2DFloatPoint(1.0f, 1.0f));
         },
         {{4, 3, 255}, {5, 3, 0}, {4, 4, 0}, {5, 4, 0}}},
    };
    for (const auto& c : cases)
    {
        CSurfaceBitmap bitmap(32, 10, 10);
        bitmap.Surface().SetColor(kWhite);
        c.draw(bitmap.Surface());
        ExpectCoverages(bitmap, c.expected, c.name);
        EXPECT_TRUE(bitmap.GuardsIntact()) << c.name;
    }
}

TEST(AntialiasedDrawing, ASlopedLineSplitsEachColumnBetweenTwoRows)
{
    // A shallow line splits each column between two rows; the same line turned along y splits each row
    // between two columns. Along the span the two pixels share the full coverage: 255 - c and c.
    struct SCase
    {
        // Names the case in failure messages and is also the file name for SavePicture.
        const char* name;
        C2DFloatPoint end;
        bool steep;
    };
    // Both lines move by half a pixel a step: at column 2 the first is at y = 1.5 and splits
    // evenly, at column 3 it is at 2.0 and needs one row only.
    const SCase cases[] = {
        {"antialiased-sloped-line", C2DFloatPoint(8.0f, 4.5f), false},
        {"antialiased-steep-line", C2DFloatPoint(4.5f, 8.0f), true},
    };
    for (const SCase& c : cases)
    {
        CSurfaceBitmap bitmap(32, 10, 10);
        bitmap.Surface().SetColor(kWhite);
        bitmap.Surface().DrawLine(C2DFloatPoint(1.0f, 1.0f), c.end);
        // Columns 1 and 8 are left out because the ends carry less than full coverage.
        for (int along = 2; along <= 7; ++along)
        {
            int total = 0;
            int touched = 0;
            for (int across = 0; across < 10; ++across)
            {
                const int x = c.steep ? across : along;
                const int y = c.steep ? along : across;
                // Alpha is tested and not the colour, since a pixel blended with a small coverage
                // may still be black.
                if (bitmap.Alpha(x, y) == 0)
                    continue;
                ++touched;
                total += bitmap.Pixel(x, y).red;
            }
            EXPECT_LE(touched, 2) << c.name << " at " << along;
            // An even split gives 128 * 255 / 256, cut to 127, and 127 * 255 / 256, cut to 126:
            // together 253.
            EXPECT_NEAR(total, 253, 2) << c.name << " at " << along; // two blends, each rounded down
        }
        // The corner lies beyond both ends, so a set pixel there means that the line was drawn too
        // far.
        EXPECT_EQ(bitmap.Alpha(9, 9), 0) << c.name;
        EXPECT_TRUE(bitmap.GuardsIntact()) << c.name;
        OrvakTest::SavePicture(c.name, bitmap.Context());
    }
}

// Draws 24 rays of length 28 from the middle, 15 degrees apart, so that every octant and both axes
// occur. The tips reach at most 32 + 28 = 60, inside the 64 pixels, which leaves clipping out of
// the test.
TEST(AntialiasedDrawing, LinesInEveryDirectionReachTheirEndsAndNoFurther)
{
    CDIBBitmap bitmap(C2DSize(64, 64), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetColor(kWhite);
    const int kRays = 24;
    for (int i = 0; i < kRays; ++i)
    {
        const float angle = 6.2831853f * float(i) / kRays;
        surface->DrawLine(C2DFloatPoint(32.0f, 32.0f),
                          C2DFloatPoint(32.0f + 28.0f * std::cos(angle), 32.0f + 28.0f * std::sin(angle)));
    }
    const auto* pixels = static_cast<const uint8_t*>(bitmap.GetConstData());
    // Reads the alpha byte of a pixel directly: four bytes a pixel, 64 pixels a row, top row
    // first.
    const auto touched = [&](int x, int y) { return pixels[(y * 64 + x) * 4 + 3] != 0; };
    for (int i = 0; i < kRays; ++i)
    {
        const float angle = 6.2831853f * float(i) / kRays;
        // Probes at radius 27, one pixel before the end, where rounding to a whole pixel still
        // hits the ray.
        const int x = static_cast<int>(std::lround(32.0f + 27.0f * std::cos(angle)));
        const int y = static_cast<int>(std::lround(32.0f + 27.0f * std::sin(angle)));
        EXPECT_TRUE(touched(x, y)) << "ray " << i;
    }
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // The rays end at 28; two pixels more leave room for the soft edge around a tip.
            if (std::hypot(x - 32.0, y - 32.0) > 30.0)
            {
                EXPECT_FALSE(touched(x, y)) << x << ", " << y;
            }
        }
    }
    OrvakTest::SavePicture("antialiased-rays", bitmap.GetNativeContext());
}

TEST(BitmapDrawSurface, ABitmapHandsOutSurfacesThatDrawIntoItsPixels)
{
    CDIBBitmap bitmap(C2DSize(12, 8), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetConstBitmap(), surface->GetBitmap());
    // The same address proves that the surface draws into the bitmap's memory and not into a copy.
    EXPECT_EQ(surface->GetBitmap()->GetConstData(), bitmap.GetConstData());
    EXPECT_EQ(surface->GetClipRect(), C2DRectangle(0, 0, 12, 8));
    surface->SetColor(kRed);
    surface->Translate(C2DPoint(2, 1));
    EXPECT_EQ(surface->GetOrigin(), C2DPoint(2, 1));
    surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 0));
    // Pixel access counts from the corner of the bitmap and ignores the translation, so the line
    // from (0, 0) to (3, 0) is found at (2, 1) to (5, 1).
    std::unique_ptr<IRGBPixelAccess> pixels(bitmap.GetPixelAccess());
    EXPECT_EQ(pixels->GetPixel({2, 1}), kRed);
    EXPECT_EQ(pixels->GetPixel({5, 1}), kRed);
    EXPECT_EQ(pixels->GetPixel({6, 1}), CRGBColor());

    // Fills go to the platform, on the same pixels.
    surface->SetFillColor(kBlue);
    surface->FillRectangle(C2DRectangle(0, 2, 2, 2));
    // The fill covers columns 2 and 3 and rows 3 and 4 once translated. Its last pixel is checked,
    // so a fill that grew upwards would fail.
    EXPECT_EQ(pixels->GetPixel({3, 4}), kBlue);

    // Surfaces of one bitmap draw on its one context, with the state it holds.
    std::unique_ptr<IDrawSurface> constSurface(static_cast<const IBitmap&>(bitmap).GetConstDrawSurface());
    ASSERT_NE(constSurface, nullptr);
    EXPECT_EQ(constSurface->GetNativeContext(), bitmap.GetNativeContext());
    // The new surface was never translated; it reports the origin that the first one set.
    EXPECT_EQ(constSurface->GetOrigin(), C2DPoint(2, 1));
}

TEST(BitmapDrawSurface, BitmapsOfEveryFormatDrawOntoOthers)
{
    for (int bitsPerPixel : {32, 24, 8})
    {
        CSurfaceBitmap source(bitsPerPixel, 3, 2);
        // An equal mix of the channels, so the 8-bit grey format can hold it without loss.
        source.Surface().SetColor(CRGBColor(200, 200, 200));
        source.Surface().DrawLine(C2DPoint(0, 1), C2DPoint(2, 1));
        // The context still belongs to source, which releases it itself, so the view has to let go
        // of it once the copy is made.
        CBitmapAdapter view(source.Context());
        CDIBBitmap target(C2DSize(6, 6), 32);
        std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
        // Source row 1 lands on target row 3 + 1 = 4, in columns 2 to 4. Source row 0 is blank and
        // lands on row 3, which would show the line if the copy were upside down.
        surface->DrawBitmap(view, C2DPoint(0, 0), C2DPoint(2, 3), C2DSize(3, 2));
        (void)view.Detach();
        std::unique_ptr<IRGBPixelAccess> pixels(target.GetPixelAccess());
        EXPECT_EQ(pixels->GetPixel({2, 4}), CRGBColor(200, 200, 200)) << bitsPerPixel;
        EXPECT_EQ(pixels->GetPixel({4, 4}), CRGBColor(200, 200, 200)) << bitsPerPixel;
        EXPECT_EQ(pixels->GetPixel({2, 3}), CRGBColor()) << bitsPerPixel;
        EXPECT_EQ(pixels->GetPixel({1, 4}), CRGBColor()) << bitsPerPixel;
    }
}

TEST(BitmapDrawSurface, ADetachedSurfaceDrawsNothingAndGivesItsContextBack)
{
    CSurfaceBitmap bitmap(32, 4, 4);
    // Detach is reached through IAdaptedDrawSurface; the cast to a reference throws if the surface
    // does not implement it.
    auto& surface = dynamic_cast<IAdaptedDrawSurface&>(bitmap.Surface());
    NativeContext context = surface.Detach();
    EXPECT_EQ(context, bitmap.Context());
    EXPECT_EQ(surface.GetNativeContext(), nullptr);
    // One call for each route: state, integer drawing, float drawing and a fill passed to the
    // platform. Each has to cope with a null context.
    surface.SetColor(kWhite);
    surface.DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
    surface.DrawPoint(C2DFloatPoint(1.5f, 1.5f));
    surface.FillRectangle(C2DRectangle(0, 0, 4, 4));
    EXPECT_EQ(bitmap.Picture(), std::vector<std::string>(4, "...."));
    // The bitmap view no longer shows the context the caller now holds.
    EXPECT_EQ(surface.GetBitmap()->GetNativeContext(), nullptr);
    // Detach hands the surface's own reference to the caller. The bitmap holds another, which its
    // destructor releases.
    ReleaseNativeContext(context);
}
