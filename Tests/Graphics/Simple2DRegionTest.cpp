/*
 * Checks that a region built from rectangles behaves as a set of pixels when it is united,
 * intersected, moved and cloned. Rectangles are x, y, width and height, so {20, 0, 10, 10} ends
 * before column 30. The tests read results through GetBounds, the smallest rectangle around the
 * region, and IsEmpty.
 */
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;

TEST(Simple2DRegion, RectanglesWithoutAreaMakeEmptyRegions)
{
    for (const C2DRectangle& r : {C2DRectangle(5, 5, 0, 0), C2DRectangle(0, 0, 4, 0), C2DRectangle(0, 0, -4, 4)})
    {
        CSimple2DRegion region(r);
        EXPECT_TRUE(region.IsEmpty());
        // The bounds of an empty region are all zero; the position 5, 5 of the first rectangle is
        // not kept.
        EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 0, 0));
    }
}

TEST(Simple2DRegion, UnitesAndIntersectsAsSetsOfPixels)
{
    CSimple2DRegion region({0, 0, 10, 10});
    region.Union({20, 0, 10, 10});
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 30, 10));
    // The gap lies inside the bounds but not in the region.
    region.Intersect({12, 0, 5, 10});
    EXPECT_TRUE(region.IsEmpty());

    CSimple2DRegion square({0, 0, 10, 10});
    square.Intersect({20, 20, 5, 5});
    EXPECT_TRUE(square.IsEmpty());
}

TEST(Simple2DRegion, IntersectionBoundsLeaveTheRegionAlone)
{
    CSimple2DRegion region({0, 0, 10, 10});
    // Both rectangles share columns and rows 5 to 9, hence a size of 5 by 5.
    EXPECT_EQ(region.GetIntersectionBounds({5, 5, 10, 10}), C2DRectangle(5, 5, 5, 5));
    EXPECT_EQ(region.GetIntersectionBounds({50, 50, 1, 1}), C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 10, 10));
}

TEST(Simple2DRegion, OffsetMovesTheRegion)
{
    CSimple2DRegion region({0, 0, 10, 10});
    region.Offset(C2DPoint(3, -2));
    EXPECT_EQ(region.GetBounds(), C2DRectangle(3, -2, 10, 10));
}

TEST(Simple2DRegion, ACloneIsIndependent)
{
    CSimple2DRegion region({0, 0, 10, 10});
    region.Union({10, 0, 5, 5});
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    EXPECT_EQ(clone->GetBounds(), C2DRectangle(0, 0, 15, 10));
    clone->Intersect({0, 0, 2, 2});
    clone->Offset({1, 1});
    EXPECT_EQ(clone->GetBounds(), C2DRectangle(1, 1, 2, 2));
    EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 15, 10));
    // The other way round, too.
    region.Intersect({14, 0, 1, 1});
    EXPECT_EQ(clone->GetBounds(), C2DRectangle(1, 1, 2, 2));
    // Column 14 is the last one of the united rectangle, 10 + 5 - 1, so a single pixel survives.
    EXPECT_EQ(region.GetBounds(), C2DRectangle(14, 0, 1, 1));
}
