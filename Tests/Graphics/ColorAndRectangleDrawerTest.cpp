/*
 * Tests two drawers, one that fills an area with a colour and one that strokes a one-pixel frame.
 * A size is set first and the drawer then draws on a surface that records platform calls or on a
 * small bitmap that can be read back as a picture. A redraw log attached after the size is set
 * shows that a colour change announces the whole area, while setting an equal colour announces
 * nothing.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/C2DRectangleGraphics.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CRecordedSurface;
using OrvakTest::CRedrawLog;
using Platform::Graphics::DrawingOperation;

TEST(ColorDrawer, FillsItsSizeOrTheClipRegionsBounds)
{
    const CRGBColor color(10, 20, 30);
    const CSimple2DRegion region(C2DRectangle(5, 6, 50, 40));
    const struct
    {
        const char* name;
        C2DSize size;
        const ISimple2DRegion* clip;
        C2DRectangle filled;
    } cases[] = {
        {"no size, no clip: an empty fill", {0, 0}, nullptr, {0, 0, 0, 0}},
        {"its size", {30, 20}, nullptr, {0, 0, 30, 20}},
        {"the clip's bounds, even beyond its size", {0, 0}, &region, {5, 6, 50, 40}},
    };
    for (const auto& c : cases)
    {
        CRecordedSurface target(100, 100);
        CColorDrawer drawer(color, false);
        drawer.SetSize(c.size);
        drawer.Draw(target.Surface(), c.clip);
        const auto fills = target.Calls(DrawingOperation::FillRect);
        ASSERT_EQ(fills.size(), 1u) << c.name;
        // The platform's rectangle is converted to whole numbers so that it compares as a
        // C2DRectangle; a fraction would be dropped here unnoticed.
        EXPECT_EQ(C2DRectangle(int(fills[0].rect.x), int(fills[0].rect.y), int(fills[0].rect.width),
                               int(fills[0].rect.height)),
                  c.filled)
            << c.name;
        EXPECT_NEAR(fills[0].color.blue, 30 / 255.0, 1e-6) << c.name;
    }
}

TEST(ColorDrawer, HitsAsBuiltIsOpaqueAndRedrawsOnlyOnARealChange)
{
    CColorDrawer hitting(CRGBColor(), true);
    CColorDrawer passing(CRGBColor(), false);
    // Neither drawer is given a size, and one point is negative and another far away: the answer
    // depends on the constructor's flag alone, not on the point.
    for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(-5, 3), C2DPoint(1000, 1000)})
    {
        EXPECT_TRUE(hitting.HitTest(point));
        EXPECT_FALSE(passing.HitTest(point));
    }
    EXPECT_FALSE(hitting.IsTransparent());

    CColorDrawer drawer(CRGBColor(1, 2, 3), false);
    drawer.SetSize(C2DSize(40, 30));
    CRedrawLog log(drawer);
    drawer.SetColor(CRGBColor(1, 2, 3));
    EXPECT_TRUE(log.Take().empty());
    // Each step changes one more component, first red, then green, then blue, so a comparison that
    // left one of them out would miss a redraw. Take must also empty the log, as each round
    // expects exactly one area.
    for (const CRGBColor& changed : {CRGBColor(9, 2, 3), CRGBColor(9, 9, 3), CRGBColor(9, 9, 9)})
    {
        drawer.SetColor(changed);
        EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 40, 30)});
        EXPECT_EQ(drawer.GetColor(), changed);
    }
}

TEST(RectangleDrawer, OutlinesItsAreaOnePixelWide)
{
    const struct
    {
        C2DSize size;
        // One string for each row of the 5 x 4 bitmap, with # where something was drawn. A 4 x 3
        // frame covers columns 0 to 3 and rows 0 to 2 and leaves the two pixels in its middle row
        // untouched.
        std::vector<std::string> picture;
    } cases[] = {
        {{1, 1}, {"#....", ".....", ".....", "....."}},
        {{0, 7}, {".....", ".....", ".....", "....."}},
        {{3, 0}, {".....", ".....", ".....", "....."}},
        {{4, 3}, {"####.", "#..#.", "####.", "....."}},
    };
    for (const auto& c : cases)
    {
        OrvakTest::CSurfaceBitmap bitmap(32, 5, 4);
        C2DRectangleGraphics drawer;
        drawer.SetSize(c.size);
        drawer.Draw(bitmap.Surface(), nullptr);
        EXPECT_EQ(bitmap.Picture(), c.picture) << c.size;
        if (c.size.width > 0 && c.size.height > 0)
        {
            EXPECT_EQ(bitmap.Pixel(0, 0), CRGBColor(255, 255, 255)) << "white to start with";
        }
    }

    // The surface is told to keep texts transparent and draws the frame in the drawer's colour.
    CRecordedSurface target(20, 20);
    C2DRectangleGraphics drawer;
    drawer.SetSize(C2DSize(3, 3));
    drawer.SetColor(CRGBColor(0, 255, 0));
    target.Surface().SetTransparentBackground(false);
    drawer.Draw(target.Surface(), nullptr);
    const auto lines = target.Calls(DrawingOperation::StrokeLineSegments);
    // One segment for each side, all of them recorded even for a frame this small.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].color.green, 1.0);
}

TEST(RectangleDrawer, NeverHitsLetsThroughAndRedrawsOnlyOnARealChange)
{
    C2DRectangleGraphics drawer;
    drawer.SetSize(C2DSize(8, 6));
    for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(4, 3), C2DPoint(7, 5)})
        EXPECT_FALSE(drawer.HitTest(point));
    EXPECT_TRUE(drawer.IsTransparent());
    CRedrawLog log(drawer);
    // White is the colour the drawer starts with, so this request is equal and stays silent; the
    // next differs by one step of blue and must be announced.
    drawer.SetColor(CRGBColor(255, 255, 255));
    EXPECT_TRUE(log.Take().empty());
    drawer.SetColor(CRGBColor(255, 255, 254));
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 8, 6)});
}
