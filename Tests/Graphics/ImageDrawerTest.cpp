/*
 * Checks the drawers that show a catalog picture once, stretched, tiled, by index or as one frame
 * of a strip. Most tests draw onto a recording surface and compare the source, destination, size
 * and opacity of the calls; where blending matters, they draw onto real bitmaps and compare
 * pixels. A redraw log attached to a drawer shows which changes ask for a redraw. The helpers
 * build masks with a single white pixel, pictures with known bytes, and a tile-by-tile drawing
 * that serves as the reference for the repeat mode.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"
#include "Orvak/Graphics/CMultiImageDrawer.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Recording.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CRecordingSurface;
using OrvakTest::CRedrawLog;
using OrvakTest::MakeImage;

namespace
{
// A grey mask of the size, white only at the point.
std::unique_ptr<CDIBBitmap> MaskWithOnePoint(const C2DSize& size, const C2DPoint& point)
{
    // Just one pixel is written, so the mask relies on a new bitmap starting out black.
    auto mask = std::make_unique<CDIBBitmap>(size, 8);
    std::unique_ptr<IRGBPixelAccess> pixels(mask->GetPixelAccess());
    pixels->SetPixel(point, CRGBColor(255, 255, 255));
    return mask;
}
} // namespace

TEST(ImageGraphics, RepeatCoversTheAreaWithOneTiledDrawingAnchoredAtTheDrawersCorner)
{
    const auto image = MakeImage({10, 10});
    CImageGraphics drawer;
    drawer.SetImage(*image, nullptr);
    drawer.SetDrawMode(CImageGraphics::kRepeat);
    // The drawer holds 3 x 2 tiles of 10 x 10, and the area below cuts through several of them
    // without starting on a tile's edge.
    drawer.SetSize({30, 20});
    const CSimple2DRegion area(C2DRectangle(15, 5, 10, 10));
    CRecordingSurface surface;
    drawer.Draw(surface, &area);
    EXPECT_TRUE(surface.Calls("DrawImage").empty());
    auto tiled = surface.Calls("DrawTiledImage");
    ASSERT_EQ(tiled.size(), 1u);
    // The rectangle is the area to fill, while the destination is where the pattern is anchored.
    // If the anchor followed the area to (15, 5), the tiles would shift whenever a different part
    // was redrawn.
    EXPECT_EQ(tiled[0].rectangle, C2DRectangle(15, 5, 10, 10));
    EXPECT_EQ(tiled[0].destination, C2DPoint(0, 0));
    EXPECT_EQ(tiled[0].alpha, -1);
    // A small picture is laid as a block of its own copies: whole multiples of its size.
    EXPECT_GE(tiled[0].size.width, 256);
    // A block that was no whole multiple would show a seam where it repeats. With a picture 10
    // wide and a minimum of 256, the narrowest block that fits is 260.
    EXPECT_EQ(tiled[0].size.width % 10, 0);
    EXPECT_EQ(tiled[0].size.height % 10, 0);

    // Without a clip the whole drawer, still in one drawing; a picture with opacity keeps it.
    drawer.SetAlphaImage(*image, nullptr, 90);
    surface.Clear();
    drawer.Draw(surface, nullptr);
    tiled = surface.Calls("DrawTiledImage");
    ASSERT_EQ(tiled.size(), 1u);
    EXPECT_EQ(tiled[0].rectangle, C2DRectangle(0, 0, 30, 20));
    EXPECT_EQ(tiled[0].alpha, 90);

    // On the platform too: one drawing of the pattern, however many one-pixel tiles it holds.
    const auto pixel = MakeImage({1, 1});
    // Tiled one by one, this picture would take 300 x 200 = 60000 drawings.
    drawer.SetImage(*pixel, nullptr);
    drawer.SetSize({300, 200});
    // This surface records what reaches the platform layer, below the surface interface the other
    // recorder stands in for, so a split made further down would show here.
    OrvakTest::CRecordedSurface platform(300, 200);
    drawer.Draw(platform.Surface(), nullptr);
    ASSERT_EQ(platform.Calls().size(), 1u);
    EXPECT_EQ(platform.Calls()[0].operation, Platform::Graphics::DrawingOperation::DrawTiledImage);
    EXPECT_EQ(platform.Calls()[0].rect.width, 300.0);
    EXPECT_EQ(platform.Calls()[0].rect.height, 200.0);
    // Puts back the 10 x 10 picture and the 30 x 20 size that the hits below are worked out for.
    drawer.SetImage(*image, nullptr);
    drawer.SetSize({30, 20});

    // A hit at (25, 13) reads the image's pixel (5, 3).
    const auto mask = MaskWithOnePoint({10, 10}, {5, 3});
    // Hits wrap round the tile like the drawing does: 25 % 10 = 5 and 13 % 10 = 3 find the white
    // pixel, whereas 26 leads to column 6, which is black.
    drawer.SetImage(*image, mask.get());
    EXPECT_TRUE(drawer.HitTest({25, 13}));
    EXPECT_TRUE(drawer.HitTest({5, 3}));
    EXPECT_FALSE(drawer.HitTest({26, 13}));

    // Without an image nothing is drawn or hit.
    CImageGraphics empty;
    empty.SetDrawMode(CImageGraphics::kRepeat);
    empty.SetSize({30, 20});
    surface.Clear();
    empty.Draw(surface, nullptr);
    EXPECT_TRUE(surface.Calls().empty());
    EXPECT_FALSE(empty.HitTest({1, 1}));
    EXPECT_TRUE(empty.IsTransparent());
}

namespace
{
// A picture whose every pixel differs, premultiplied, with transparent and half-transparent pixels
// when asked.
std::unique_ptr<ISharedImage> PatternImage(const C2DSize& size, bool transparent)
{
    CDIBBitmap bitmap(size, 32);
    // The bytes are written straight into the bitmap's memory, so that each pixel's alpha is set
    // together with its colour.
    auto* bytes = static_cast<uint8_t*>(bitmap.GetData());
    // The row length comes from the context, because rows may be longer than width x 4.
    const int rowBytes = GetBitmapContextBytesPerRow(bitmap.GetNativeContext());
    for (int y = 0; y < size.height; ++y)
    {
        for (int x = 0; x < size.width; ++x)
        {
            // Alpha runs through 0, 128 and 255 along the diagonals: (0, 0) is transparent, (1, 0)
            // half transparent and (1, 1) opaque.
            const int alpha = !transparent ? 255 : (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 128 : 255;
            uint8_t* p = bytes + y * rowBytes + x * 4;
            // Scaling by alpha keeps a channel from exceeding it, as premultiplied pixels require.
            // At (1, 0) with alpha 128 the bytes are 37 * 128 / 255 = 18, then 6, 45 and 128.
            p[0] = uint8_t((37 * x + 11 * y) % 256 * alpha / 255);
            p[1] = uint8_t((13 * x + 71 * y) % 256 * alpha / 255);
            p[2] = uint8_t((90 + 7 * x * y) % 256 * alpha / 255);
            p[3] = uint8_t(alpha);
        }
    }
    // The image has to outlive the bitmap, which is destroyed on return. The caller owns the
    // result.
    return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// The drawer's tiles as they were laid before: each tile's part under the area drawn on its own.
void DrawTileByTile(IDrawSurface& surface, const IImage& image, const C2DRectangle& area, int alpha)
{
    const C2DSize tile = image.GetSize();
    // The remainder of a negative number is negative in C++, so the side is added and the
    // remainder taken again: for side 5, position -1 gives 4, the last column of the tile before.
    // A side of 0 would divide by zero.
    const auto offset = [](int position, int side) { return (position % side + side) % side; };
    for (int y = area.y; y < area.y + area.height;)
    {
        // For 5 x 3 tiles and the area {7, 4, 23, 17}, the first row offset is 4 % 3 = 1, leaving
        // 2 rows. The first column offset is 7 % 5 = 2, leaving 3 columns, so the next tile starts
        // at x = 10 with offset 0.
        const int row = offset(y, tile.height);
        const int height = std::min(tile.height - row, area.y + area.height - y);
        for (int x = area.x; x < area.x + area.width;)
        {
            const int column = offset(x, tile.width);
            const int width = std::min(tile.width - column, area.x + area.width - x);
            // A negative alpha selects the form without opacity, which is a different call from
            // one with opacity 255.
            if (alpha < 0)
                surface.DrawImage(image, {column, row}, {x, y}, {width, height});
            else
                surface.DrawImage(image, {column, row}, {x, y}, {width, height}, uint8_t(alpha));
            // The width is at least 1, since the offset stays below the tile's side and the loop
            // runs only while some area is left; otherwise it would not end.
            x += width;
        }
        y += height;
    }
}

// A 32-bit target with a busy background, so that any blending shows.
std::unique_ptr<CDIBBitmap> BusyTarget(const C2DSize& size)
{
    // Neighbouring pixels differ, so a tile that is shifted or blended differently changes the
    // result. Channel values may wrap past 255, which does no harm because both targets are filled
    // by the same formula.
    auto target = std::make_unique<CDIBBitmap>(size, 32);
    std::unique_ptr<IRGBPixelAccess> pixels(target->GetPixelAccess());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels->SetPixel({x, y}, CRGBColor(uint8_t(x * 5), uint8_t(y * 3), uint8_t((x ^ y) * 7)));
    return target;
}

// Compares width x 4 bytes in each row, alpha included, and leaves out whatever pads the rows.
// Both bitmaps must be 32 bits deep and of the same size, as the row length and the bounds are
// taken from the first alone.
bool SamePixels(const CDIBBitmap& a, const CDIBBitmap& b)
{
    const int rowBytes = GetBitmapContextBytesPerRow(a.GetNativeContext());
    const C2DSize size = a.GetSize();
    const auto* first = static_cast<const uint8_t*>(a.GetConstData());
    const auto* second = static_cast<const uint8_t*>(b.GetConstData());
    for (int y = 0; y < size.height; ++y)
        if (std::memcmp(first + y * rowBytes, second + y * rowBytes, std::size_t(size.width) * 4) != 0)
            return false;
    return true;
}
} // namespace

TEST(ImageGraphics, RepeatDrawsThePixelsOfTilesLaidFromTheDrawersCorner)
{
    const struct
    {
        const char* name;
        C2DSize tile;
        bool transparent;
        int alpha; // -1: an opaque catalog picture
        // In the drawer's coordinates. Two areas reach past the 40 x 40 drawer: {2, 3, 40, 30}
        // ends at column 42, and the reference lays tiles over the whole of it, so repeat drawing
        // is expected to fill the area it is given and not to stop at the drawer's size.
        C2DRectangle area;
        C2DPoint drawerAt; // where the surface puts the drawer's corner
    } cases[] = {
        {"5 x 3 from x = 7, two pixels into a tile", {5, 3}, false, -1, {7, 4, 23, 17}, {0, 0}},
        {"one pixel, odd area", {1, 1}, false, -1, {3, 5, 31, 9}, {0, 0}},
        {"one pixel wide, tall", {1, 7}, false, -1, {2, 3, 40, 30}, {0, 0}},
        {"one pixel high, wide, with opacity", {9, 1}, false, 77, {1, 2, 30, 33}, {0, 0}},
        {"transparent pixels, opacity", {4, 6}, true, 200, {5, 1, 27, 30}, {0, 0}},
        {"transparent pixels, moved drawer", {3, 5}, true, 255, {2, 7, 21, 19}, {6, 3}},
        {"a tile larger than the block", {300, 2}, true, -1, {11, 1, 30, 20}, {3, 0}},
        {"a tile larger than the area", {50, 40}, false, -1, {13, 17, 11, 9}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const auto image = PatternImage(c.tile, c.transparent);
        CImageGraphics drawer;
        if (c.alpha < 0)
            drawer.SetImage(*image, nullptr);
        else
            drawer.SetAlphaImage(*image, nullptr, uint8_t(c.alpha));
        drawer.SetDrawMode(CImageGraphics::kRepeat);
        drawer.SetSize({40, 40});
        // The target is 48 x 48, so the areas fit into it even after the drawer has been moved:
        // {11, 1, 30, 20} moved by 3 ends at column 44.
        const CSimple2DRegion clip(c.area);

        const C2DSize targetSize(48, 48);
        const auto drawn = BusyTarget(targetSize);
        const auto expected = BusyTarget(targetSize);
        {
            // The inner blocks end each surface's life before the pixels are compared.
            std::unique_ptr<IDrawSurface> surface(drawn->GetDrawSurface());
            surface->Translate(c.drawerAt);
            drawer.Draw(*surface, &clip);
            // Drawn twice: the cached block is the picture's too.
            drawer.Draw(*surface, &clip);
        }
        {
            std::unique_ptr<IDrawSurface> surface(expected->GetDrawSurface());
            surface->Translate(c.drawerAt);
            // Drawn twice like the drawer's side, because a second pass over half-transparent
            // pixels changes the target again.
            DrawTileByTile(*surface, *image, c.area, c.alpha);
            DrawTileByTile(*surface, *image, c.area, c.alpha);
        }
        EXPECT_TRUE(SamePixels(*drawn, *expected)) << c.name;
    }
}

TEST(ImageGraphics, UnscaledDrawsThePartUnderTheAreaAndHitsThroughTheMask)
{
    const auto image = MakeImage({10, 10});
    const auto mask = MaskWithOnePoint({10, 10}, {2, 2});
    CImageGraphics drawer;
    drawer.SetAlphaImage(*image, mask.get(), 200);
    drawer.SetSize({40, 40});
    // No draw mode is set, so this runs in the mode a drawer starts with. The area spans columns 4
    // to 23, and the picture ends after column 9, which leaves 6 columns; its rows 5 to 7 lie
    // inside the picture.
    const CSimple2DRegion area(C2DRectangle(4, 5, 20, 3));
    CRecordingSurface surface;
    drawer.Draw(surface, &area);
    const auto calls = surface.Calls("DrawImage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].source, C2DPoint(4, 5));
    EXPECT_EQ(calls[0].destination, C2DPoint(4, 5));
    EXPECT_EQ(calls[0].size, C2DSize(6, 3));
    EXPECT_EQ(calls[0].alpha, 200);
    EXPECT_TRUE(drawer.HitTest({2, 2}));
    EXPECT_FALSE(drawer.HitTest({3, 2}));
    EXPECT_TRUE(drawer.IsTransparent());

    drawer.AdjustSizeToImage();
    EXPECT_EQ(drawer.GetSize(), C2DSize(10, 10));
}

TEST(ImageGraphics, StretchDrawsFromAFreshCacheAndHitsEverywhere)
{
    // Four colour quadrants, stretched from 2 x 2 to 8 x 8.
    const auto image = MakeImage({2, 2}, [](int x, int y) {
        return CRGBColor(uint8_t(x == 0 ? 255 : 0), uint8_t(y == 0 ? 255 : 0), 60);
    });
    // White just at (0, 0), so a hit test that asked the mask would miss at (7, 7).
    const auto mask = MaskWithOnePoint({2, 2}, {0, 0});
    CImageGraphics drawer;
    drawer.SetImage(*image, mask.get());
    drawer.SetDrawMode(CImageGraphics::kStretch);
    drawer.SetSize({8, 8});
    EXPECT_TRUE(drawer.HitTest({7, 7}));
    // In stretch mode neither the mask nor the drawer's bounds limit the hit, so a point well
    // outside still counts.
    EXPECT_TRUE(drawer.HitTest({-3, 100}));

    CRecordingSurface recorder;
    const CSimple2DRegion area(C2DRectangle(2, 3, 4, 5));
    drawer.Draw(recorder, &area);
    const auto calls = recorder.Calls("DrawBitmap");
    ASSERT_EQ(calls.size(), 1u);
    // The cache has the drawer's size and not the picture's, so a place in the drawer is the same
    // place in the cache and source equals destination.
    EXPECT_EQ(calls[0].source, C2DPoint(2, 3));
    EXPECT_EQ(calls[0].destination, C2DPoint(2, 3));
    EXPECT_EQ(calls[0].size, C2DSize(4, 5));
    EXPECT_EQ(calls[0].alpha, -1);
    // The bitmap is read after Draw has returned, so this relies on the drawer keeping its cache
    // alive between drawings.
    const auto* cache = static_cast<const IBitmap*>(calls[0].image);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetSize(), C2DSize(8, 8));
    std::unique_ptr<IRGBPixelAccess> pixels(cache->GetConstPixelAccess());
    // The corners alone are compared, which leaves open how the pixels between the four colours
    // are blended.
    EXPECT_EQ(pixels->GetPixel({0, 0}), CRGBColor(255, 255, 60));
    EXPECT_EQ(pixels->GetPixel({7, 0}), CRGBColor(0, 255, 60));
    EXPECT_EQ(pixels->GetPixel({0, 7}), CRGBColor(255, 0, 60));
    EXPECT_EQ(pixels->GetPixel({7, 7}), CRGBColor(0, 0, 60));

    // Drawn onto a bitmap: the same picture, also after drawing again.
    CDIBBitmap target({8, 8}, 32);
    std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
    // Repeating the drawing shows that using the cache again gives the same picture as filling it.
    for (int pass = 0; pass < 3; ++pass)
        drawer.Draw(*surface, nullptr);
    std::unique_ptr<IRGBPixelAccess> drawn(target.GetPixelAccess());
    EXPECT_EQ(drawn->GetPixel({0, 0}), CRGBColor(255, 255, 60));
    EXPECT_EQ(drawn->GetPixel({7, 7}), CRGBColor(0, 0, 60));

    // A picture with transparency is drawn with the opacity form, over a cache cleared first.
    drawer.SetAlphaImage(*image, nullptr, 255);
    recorder.Clear();
    drawer.Draw(recorder, nullptr);
    ASSERT_EQ(recorder.Calls("DrawBitmap").size(), 1u);
    EXPECT_EQ(recorder.Calls("DrawBitmap")[0].alpha, 255);
    EXPECT_EQ(recorder.Calls("DrawBitmap")[0].size, C2DSize(8, 8));
}

TEST(ImageGraphics, OnlyADifferentDrawModeAsksForARedraw)
{
    CImageGraphics drawer;
    drawer.SetSize({30, 20});
    // Attached after SetSize, so that the log starts out empty. Take hands over the areas asked
    // for since the last Take and clears them.
    CRedrawLog log(drawer);
    // Unscaled is the mode a new drawer has, so setting it changes nothing.
    drawer.SetDrawMode(CImageGraphics::kUnscaled);
    EXPECT_TRUE(log.Take().empty());
    drawer.SetDrawMode(CImageGraphics::kStretch);
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 30, 20)});
    // Setting a picture asks for nothing.
    const auto image = MakeImage({2, 2});
    drawer.SetImage(*image, nullptr);
    EXPECT_TRUE(log.Take().empty());
}

TEST(ImageGraphics, HidesWhatLiesBelowOnlyWhereAPictureWithoutTransparencyCoversTheArea)
{
    const auto opaque = MakeImage({10, 8});
    // The mark sits on the native image and is not worked out from the pixels; `unvouched` differs
    // from this picture in lacking it.
    Platform::Graphics::MarkImageOpaque(static_cast<const IImage&>(*opaque).GetNativeImage());
    // Opaque pixels the loader did not vouch for, and pixels partly transparent.
    const auto unvouched = MakeImage({10, 8});
    const auto transparent = PatternImage({10, 8}, true);
    const struct
    {
        const char* name;
        const ISharedImage* image;
        // An opacity of 255 is still drawn by the blending form, so it does not count as covering
        // what lies below.
        int alpha; // -1: an opaque catalog picture
        int mode;
        // Drawn once, the picture covers columns 0 to 9 and rows 0 to 7. {1, 1, 9, 7} ends exactly
        // at its edges and is covered, while {1, 1, 10, 7} takes in column 10 and is not.
        C2DRectangle area;
        bool opaqueOver;
    } cases[] = {
        {"tiles, far past the picture", opaque.get(), -1, CImageGraphics::kRepeat, {3, 2, 70, 50}, true},
        {"once, inside the picture", opaque.get(), -1, CImageGraphics::kUnscaled, {1, 1, 9, 7}, true},
        {"once, past its right edge", opaque.get(), -1, CImageGraphics::kUnscaled, {1, 1, 10, 7}, false},
        {"stretched", opaque.get(), -1, CImageGraphics::kStretch, {1, 1, 2, 2}, false},
        {"tiles at full opacity through the opacity form", opaque.get(), 255, CImageGraphics::kRepeat,
         {0, 0, 5, 5}, false},
        {"tiles of pixels nobody vouched for", unvouched.get(), -1, CImageGraphics::kRepeat, {0, 0, 5, 5}, false},
        {"tiles with transparent pixels", transparent.get(), -1, CImageGraphics::kRepeat, {0, 0, 5, 5}, false},
        {"an empty area", opaque.get(), -1, CImageGraphics::kRepeat, {4, 4, 0, 3}, false},
        {"no picture", nullptr, -1, CImageGraphics::kRepeat, {0, 0, 5, 5}, false},
    };
    for (const auto& c : cases)
    {
        CImageGraphics drawer;
        if (c.image != nullptr && c.alpha < 0)
            drawer.SetImage(*c.image, nullptr);
        else if (c.image != nullptr)
            drawer.SetAlphaImage(*c.image, nullptr, uint8_t(c.alpha));
        drawer.SetDrawMode(c.mode);
        drawer.SetSize({80, 60});
        // A false answer costs no more than drawing what lies below; a wrong true one would leave
        // a gap showing, so the doubtful cases have to give false.
        EXPECT_EQ(drawer.IsOpaqueOver(c.area), c.opaqueOver) << c.name;
    }
}

TEST(MultiImageDrawer, ShowsThePictureOfItsIndex)
{
    const auto tall = MakeImage({10, 40});
    const auto wide = MakeImage({30, 20});
    CMultiImageDrawer drawer;
    // The count comes first, because filling a slot outside it is ignored.
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *tall, nullptr);
    drawer.GetCatalog().SetAlphaImage(1, *wide, nullptr, 255);
    // Width and height are taken separately, 30 from one picture and 40 from the other, so the
    // result need not be the size of either.
    EXPECT_EQ(drawer.GetMaxImageSize(), C2DSize(30, 40));
    drawer.AdjustSizeToImages();
    EXPECT_EQ(drawer.GetSize(), C2DSize(30, 40));
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest({9, 39}));
    // Inside the 30 x 40 drawer but right of the 10-wide picture on show.
    EXPECT_FALSE(drawer.HitTest({10, 0}));

    CRedrawLog log(drawer);
    drawer.SetImageIndex(0);
    // A new drawer already shows index 0.
    EXPECT_TRUE(log.Take().empty());
    drawer.SetImageIndex(1);
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest({29, 0}));
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
    // Compared with the catalog's own object, since the slot holds a share and not `wide` itself.
    EXPECT_EQ(surface.Calls("DrawImage")[0].image, static_cast<const IImage*>(drawer.GetCatalog().GetImage(1)));
    EXPECT_EQ(surface.Calls("DrawImage")[0].size, C2DSize(30, 20));

    // An empty slot draws nothing and lets everything through.
    drawer.SetImageIndex(2);
    surface.Clear();
    drawer.Draw(surface, nullptr);
    EXPECT_TRUE(surface.Calls().empty());
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest({0, 0}));
}

TEST(FilmStripDrawer, ShowsOneFrameOfTheStrip)
{
    const auto strip = MakeImage({64, 6400});
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, *strip, nullptr);
    // 6400 rows in 100 frames make 64 rows a frame, so frame 37 starts at 37 * 64 = 2368.
    drawer.SetFrameCount(100);
    drawer.AdjustSizeToFrames();
    EXPECT_EQ(drawer.GetSize(), C2DSize(64, 64));

    CRedrawLog log(drawer);
    drawer.SetFrame(37);
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 64, 64)});
    // Setting the frame that is already shown asks for nothing.
    drawer.SetFrame(37);
    EXPECT_TRUE(log.Take().empty());
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
    EXPECT_EQ(surface.Calls("DrawImage")[0].source, C2DPoint(0, 2368)); // rows 2368 .. 2431
    EXPECT_EQ(surface.Calls("DrawImage")[0].size, C2DSize(64, 64));
    EXPECT_EQ(surface.Calls("DrawImage")[0].destination, C2DPoint(0, 0));

    // A frame past the strip shows nothing: its part of the strip has no rows.
    drawer.SetFrame(100);
    surface.Clear();
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
    EXPECT_EQ(surface.Calls("DrawImage")[0].size.height, 0);
}

TEST(FilmStripDrawer, HorizontalStripsAndHitTestsFollowTheFrame)
{
    const auto strip = MakeImage({300, 20});
    const auto mask = MaskWithOnePoint({300, 20}, {130, 4});
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, *strip, mask.get());
    drawer.SetVertical(0);
    drawer.SetFrameCount(7);
    // 300 / 7 is 42.86, and the drawer gets the whole part, 42. Frame 3, however, starts at 3 *
    // 300 / 7 = 128 and not at 3 * 42 = 126: the start is worked out from the whole strip, so that
    // rounding does not add up from frame to frame.
    drawer.AdjustSizeToFrames();
    EXPECT_EQ(drawer.GetSize(), C2DSize(42, 20));
    drawer.SetFrame(3);
    CRecordingSurface surface;
    const CSimple2DRegion area(C2DRectangle(1, 2, 5, 5));
    drawer.Draw(surface, &area);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
    EXPECT_EQ(surface.Calls("DrawImage")[0].source, C2DPoint(129, 2)); // frame 3 starts at 128
    EXPECT_EQ(surface.Calls("DrawImage")[0].destination, C2DPoint(1, 2));
    // The point (2, 4) in frame 3 is (130, 4) in the strip, the mask's one white pixel; one column
    // further is black.
    EXPECT_TRUE(drawer.HitTest({2, 4}));
    EXPECT_FALSE(drawer.HitTest({3, 4}));

    // A frame count below 1 counts as 1.
    drawer.SetFrameCount(0);
    EXPECT_EQ(drawer.GetFrameCount(), 1);
    drawer.AdjustSizeToFrames();
    EXPECT_EQ(drawer.GetSize(), C2DSize(300, 20));
}

TEST(FilmStripDrawer, SwitchingBetweenSharesOfOnePictureNeedsNoRedraw)
{
    const auto strip = MakeImage({10, 100});
    const std::unique_ptr<ISharedImage> share(strip->Share());
    const auto other = MakeImage({10, 100});
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *strip, nullptr);
    // The same native image as in slot 0, but in the form with opacity.
    drawer.GetCatalog().SetAlphaImage(1, *share, nullptr, 255);
    drawer.GetCatalog().SetImage(2, *other, nullptr);
    drawer.SetSize({10, 10});
    CRedrawLog log(drawer);
    drawer.SetImageIndex(1);
    EXPECT_TRUE(log.Take().empty());
    // Transparency changes with the index even though no redraw was asked for, so it must be read
    // from the current slot.
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.SetImageIndex(2);
    EXPECT_EQ(log.Take().size(), 1u);
    // Index 5 lies outside the three slots and shows nothing, which differs from the picture
    // before it and so asks for a redraw.
    drawer.SetImageIndex(5);
    EXPECT_EQ(log.Take().size(), 1u);
}
