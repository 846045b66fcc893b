/*
 * Pins the integer rules of rectangles, points, sizes and colours through exact expected values.
 * Rectangles are written as left, top, width, height, and their right and bottom edges lie outside
 * them, so the cases sit on edges, empty results and int limits. Small tables run one operation
 * per row and print the operand when a row fails.
 */
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Orvak::Core;

// The origin is the larger left and top, and the extents stop at zero: {5, -5, 10, 10} meets the
// square from x 5 to 10 and y 0 to 5, giving {5, 0, 5, 5}.
TEST(C2DRectangle, IntersectKeepsTheOriginOfAnEmptyResult)
{
    const C2DRectangle square(0, 0, 10, 10);
    struct
    {
        C2DRectangle other, expected;
    } const cases[] = {
        {{20, 20, 5, 5}, {20, 20, 0, 0}},
        {{5, -5, 10, 10}, {5, 0, 5, 5}},
        {{-5, -5, 30, 30}, {0, 0, 10, 10}},
        {{2, 3, 4, 5}, {2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(square.Intersect(c.other), c.expected) << c.other;
        EXPECT_EQ(c.other.Intersect(square), c.expected) << "commuted " << c.other;
    }
    EXPECT_EQ(square, C2DRectangle(0, 0, 10, 10)) << "the operands stay";
}

TEST(C2DPoint, IsInsideHoldsTheLeftAndTopEdgesOnly)
{
    const C2DRectangle square(0, 0, 10, 10);
    struct
    {
        C2DPoint point;
        bool inside;
    } const cases[] = {
        {{10, 5}, false}, {{9, 9}, true}, {{0, 0}, true}, {{5, 10}, false}, {{-1, 5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.point.IsInside(square), c.inside) << c.point;
    EXPECT_FALSE(C2DPoint(0, 0).IsInside(C2DRectangle(0, 0, 0, 5))) << "an empty rectangle holds nothing";
}

// A band goes only when the other rectangle spans the full width or height and covers an edge. The
// top band is tried first, so {-1, -1, 30, 30} moves the top to 29 and leaves height 10 - 29 =
// -19.
TEST(C2DRectangle, SubtractRemovesOnlyWholeBands)
{
    struct
    {
        C2DRectangle other, expected;
    } const cases[] = {
        {{0, 0, 20, 4}, {0, 4, 10, 6}},       // top band
        {{-5, 6, 30, 10}, {0, 0, 10, 6}},     // bottom band
        {{0, -2, 3, 20}, {3, 0, 7, 10}},      // left band
        {{8, -2, 5, 20}, {0, 0, 8, 10}},      // right band
        {{2, 2, 3, 3}, {0, 0, 10, 10}},       // a hole would split it
        {{-5, 3, 30, 2}, {0, 0, 10, 10}},     // a band through the middle too
        {{-1, -1, 30, 30}, {0, 29, 10, -19}}, // covering all: a top band, height below zero
        {{0, 20, 10, 5}, {0, 0, 10, 10}},     // spans but lies below
    };
    for (const auto& c : cases)
    {
        // Subtract changes its object, so each row needs a fresh square.
        C2DRectangle s(0, 0, 10, 10);
        s.Subtract(c.other);
        EXPECT_EQ(s, c.expected) << "minus " << c.other;
    }
}

TEST(C2DRectangle, CornersAreInclusiveAndNormalizeFlipsNegativeExtents)
{
    C2DRectangle r(C2DPoint(10, 0), C2DPoint(5, 4));
    // Inclusive corners add one: 5 - 10 + 1 = -4 wide, 4 - 0 + 1 = 5 high. Normalize then moves
    // the left to 10 - 4 = 6.
    EXPECT_EQ(r, C2DRectangle(10, 0, -4, 5));
    EXPECT_EQ(r.Normalize(), C2DRectangle(6, 0, 4, 5));
    EXPECT_EQ(C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)), C2DRectangle(2, 3, 1, 1));
    EXPECT_EQ(C2DRectangle(C2DPoint(1, 2), C2DSize(3, 4)), C2DRectangle(1, 2, 3, 4));
}

TEST(C2DPoint, TranslatesAndNegates)
{
    C2DPoint p(3, -4);
    p += C2DPoint(10, 10);
    EXPECT_EQ(p, C2DPoint(13, 6));
    EXPECT_EQ(p.Negate(), C2DPoint(-13, -6));
    C2DRectangle r(1, 1, 5, 5);
    r += C2DPoint(-1, 2);
    EXPECT_EQ(r, C2DRectangle(0, 3, 5, 5));
    EXPECT_NE(C2DSize(1, 2), C2DSize(2, 1));
}

// Extreme values from untrusted layouts saturate instead of overflowing.
TEST(C2DRectangle, ArithmeticAtTheIntLimitsSaturates)
{
    C2DPoint p(INT_MIN, INT_MAX);
    EXPECT_EQ(p.Negate(), C2DPoint(INT_MAX, -INT_MAX));
    p += C2DPoint(INT_MAX, INT_MAX);
    // Negate works in place, so the sum starts from (INT_MAX, -INT_MAX): x saturates and y cancels
    // to 0.
    EXPECT_EQ(p, C2DPoint(INT_MAX, 0));

    const C2DRectangle far(INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX);
    // The point is inside only if the right edge is not cut to INT_MAX before the comparison; the
    // bottom edge is INT_MIN + INT_MAX = -1, just below y -2.
    EXPECT_TRUE(C2DPoint(INT_MAX, -2).IsInside(far));
    EXPECT_EQ(far.Intersect(C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX)), C2DRectangle(INT_MAX - 1, INT_MIN, 0, INT_MAX));
    EXPECT_EQ(C2DRectangle(C2DPoint(INT_MIN, 0), C2DPoint(INT_MAX, 0)), C2DRectangle(INT_MIN, 0, INT_MAX, 1));
    C2DRectangle flipped(0, 0, INT_MIN, 1);
    // Flipping INT_MIN would need a width of 2^31, one more than an int holds.
    EXPECT_EQ(flipped.Normalize(), C2DRectangle(INT_MIN, 0, INT_MAX, 1));
    C2DRectangle s(0, 0, 10, 10);
    s.Subtract(C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(s, C2DRectangle(0, 0, 10, 10)) << "ends left of it: no band";
}

TEST(CRGBColor, ComparesAllThreeComponents)
{
    using Orvak::Graphics::CRGBColor;
    EXPECT_EQ(CRGBColor(1, 2, 3), CRGBColor(1, 2, 3));
    EXPECT_NE(CRGBColor(1, 2, 3), CRGBColor(1, 2, 4));
    EXPECT_NE(CRGBColor(1, 2, 3), CRGBColor(0, 2, 3));
    // Checked at compile time, so an added member breaks the build.
    static_assert(sizeof(CRGBColor) == 3, "three bytes, no alpha");
}
