/*
 * Checks regions as sets of integer rectangles: emptiness, union, intersection, copying and
 * offsetting. Results are read back mostly as bounds in the order x, y, width, height. Several
 * calls pass one region as both operand and destination, so the operations have to cope with that.
 * Each region created or copied is released by its test.
 */
#include "Platform/Graphics/Region.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

using namespace Platform::Graphics;

namespace
{
std::array<int, 4> Bounds(const Region* region)
{
    std::array<int, 4> b{};
    GetRegionBounds(region, b[0], b[1], b[2], b[3]);
    return b;
}

using Box = std::array<int, 4>;
} // namespace

TEST(Region, RectanglesWithoutAreaAreEmpty)
{
    for (const Box& box : {Box{5, 5, 0, 0}, Box{0, 0, 10, 0}, Box{0, 0, -3, 4}})
    {
        Region* region = CreateRegionWithRect(box[0], box[1], box[2], box[3]);
        EXPECT_TRUE(IsRegionEmpty(region));
        // The origin is dropped too: the box at 5, 5 reports bounds at 0, 0.
        EXPECT_EQ(Bounds(region), (Box{0, 0, 0, 0}));
        ReleaseRegion(region);
    }
    EXPECT_TRUE(IsRegionEmpty(nullptr));
}

TEST(Region, IsATrueSetOfRectangles)
{
    Region* region = CreateRegionWithRect(0, 0, 10, 10);
    Region* other = CreateRegionWithRect(20, 0, 10, 10);
    UnionRegions(region, other, region);
    EXPECT_FALSE(IsRegionEmpty(region));
    EXPECT_EQ(Bounds(region), (Box{0, 0, 30, 10}));

    // The gap between the two parts is not in the region, though it is inside the bounds.
    Region* gap = CreateRegionWithRect(12, 0, 5, 10);
    // The gap spans x 12 to 17, between the parts ending at 10 and starting at 20. A region kept
    // only as its bounds would leave it non-empty.
    IntersectRegions(region, gap, gap);
    EXPECT_TRUE(IsRegionEmpty(gap));
    ReleaseRegion(gap);
    ReleaseRegion(other);
    ReleaseRegion(region);
}

TEST(Region, CopiesAreIndependentAndOffsetsMove)
{
    Region* region = CreateRegionWithRect(0, 0, 10, 10);
    Region* copy = CopyRegion(region);
    Region* corner = CreateRegionWithRect(5, 5, 10, 10);
    IntersectRegions(copy, corner, copy);
    // The squares 0 to 10 and 5 to 15 overlap from 5 to 10 on both axes.
    EXPECT_EQ(Bounds(copy), (Box{5, 5, 5, 5}));
    EXPECT_EQ(Bounds(region), (Box{0, 0, 10, 10}));
    OffsetRegion(region, 3, -2);
    EXPECT_EQ(Bounds(region), (Box{3, -2, 10, 10}));
    ReleaseRegion(corner);
    ReleaseRegion(copy);
    ReleaseRegion(region);
}

TEST(Region, ExtremeCoordinatesNeverOverflow)
{
    // The right edge is INT_MIN + INT_MAX = -1. The offset then moves x to the span -1 to INT_MAX
    // - 1 and y to INT_MIN to -1, which still fits an int. Only positive sizes are demanded.
    Region* region = CreateRegionWithRect(INT_MIN, 0, INT_MAX, INT_MAX);
    EXPECT_FALSE(IsRegionEmpty(region));
    OffsetRegion(region, INT_MAX, INT_MIN);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    GetRegionBounds(region, x, y, w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    ReleaseRegion(region);
}
