#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"
#include "Orvak/Graphics/CMultiImageDrawer.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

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
struct STile
{
    C2DRectangle source;
    C2DPoint destination;
};

std::vector<STile> Tiles(const CRecordingSurface& surface)
{
    std::vector<STile> tiles;
    for (const auto& call : surface.Calls("DrawImage"))
        tiles.push_back({C2DRectangle(call.source, call.size), call.destination});
    return tiles;
}

bool operator==(const STile& a, const STile& b)
{
    return a.source == b.source && a.destination == b.destination;
}

std::ostream& operator<<(std::ostream& out, const STile& tile)
{
    return out << tile.source << " at " << tile.destination;
}

// A grey mask of the size, white only at the point.
std::unique_ptr<CDIBBitmap> MaskWithOnePoint(const C2DSize& size, const C2DPoint& point)
{
    auto mask = std::make_unique<CDIBBitmap>(size, 8);
    std::unique_ptr<IRGBPixelAccess> pixels(mask->GetPixelAccess());
    pixels->SetPixel(point, CRGBColor(255, 255, 255));
    return mask;
}
} // namespace

TEST(ImageGraphics, RepeatTilesStayAnchoredAtTheDrawersCorner)
{
    const auto image = MakeImage({10, 10});
    CImageGraphics drawer;
    drawer.SetImage(*image, nullptr);
    drawer.SetDrawMode(CImageGraphics::kRepeat);
    drawer.SetSize({30, 20});
    const CSimple2DRegion area(C2DRectangle(15, 5, 10, 10));
    CRecordingSurface surface;
    drawer.Draw(surface, &area);
    const std::vector<STile> expected = {{{5, 5, 5, 5}, {15, 5}},
                                         {{0, 5, 5, 5}, {20, 5}},
                                         {{5, 0, 5, 5}, {15, 10}},
                                         {{0, 0, 5, 5}, {20, 10}}};
    EXPECT_EQ(Tiles(surface), expected);

    // Without a clip the whole drawer: three by two tiles.
    surface.Clear();
    drawer.Draw(surface, nullptr);
    EXPECT_EQ(Tiles(surface).size(), 6u);

    // A hit at (25, 13) reads the image's pixel (5, 3).
    const auto mask = MaskWithOnePoint({10, 10}, {5, 3});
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

TEST(ImageGraphics, UnscaledDrawsThePartUnderTheAreaAndHitsThroughTheMask)
{
    const auto image = MakeImage({10, 10});
    const auto mask = MaskWithOnePoint({10, 10}, {2, 2});
    CImageGraphics drawer;
    drawer.SetAlphaImage(*image, mask.get(), 200);
    drawer.SetSize({40, 40});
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
    const auto mask = MaskWithOnePoint({2, 2}, {0, 0});
    CImageGraphics drawer;
    drawer.SetImage(*image, mask.get());
    drawer.SetDrawMode(CImageGraphics::kStretch);
    drawer.SetSize({8, 8});
    EXPECT_TRUE(drawer.HitTest({7, 7}));
    EXPECT_TRUE(drawer.HitTest({-3, 100}));

    CRecordingSurface recorder;
    const CSimple2DRegion area(C2DRectangle(2, 3, 4, 5));
    drawer.Draw(recorder, &area);
    const auto calls = recorder.Calls("DrawBitmap");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].source, C2DPoint(2, 3));
    EXPECT_EQ(calls[0].destination, C2DPoint(2, 3));
    EXPECT_EQ(calls[0].size, C2DSize(4, 5));
    EXPECT_EQ(calls[0].alpha, -1);
    const auto* cache = static_cast<const IBitmap*>(calls[0].image);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetSize(), C2DSize(8, 8));
    std::unique_ptr<IRGBPixelAccess> pixels(cache->GetConstPixelAccess());
    EXPECT_EQ(pixels->GetPixel({0, 0}), CRGBColor(255, 255, 60));
    EXPECT_EQ(pixels->GetPixel({7, 0}), CRGBColor(0, 255, 60));
    EXPECT_EQ(pixels->GetPixel({0, 7}), CRGBColor(255, 0, 60));
    EXPECT_EQ(pixels->GetPixel({7, 7}), CRGBColor(0, 0, 60));

    // Drawn onto a bitmap: the same picture, also after drawing again.
    CDIBBitmap target({8, 8}, 32);
    std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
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
    CRedrawLog log(drawer);
    drawer.SetDrawMode(CImageGraphics::kUnscaled);
    EXPECT_TRUE(log.Take().empty());
    drawer.SetDrawMode(CImageGraphics::kStretch);
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 30, 20)});
    // Setting a picture asks for nothing.
    const auto image = MakeImage({2, 2});
    drawer.SetImage(*image, nullptr);
    EXPECT_TRUE(log.Take().empty());
}

TEST(MultiImageDrawer, ShowsThePictureOfItsIndex)
{
    const auto tall = MakeImage({10, 40});
    const auto wide = MakeImage({30, 20});
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *tall, nullptr);
    drawer.GetCatalog().SetAlphaImage(1, *wide, nullptr, 255);
    EXPECT_EQ(drawer.GetMaxImageSize(), C2DSize(30, 40));
    drawer.AdjustSizeToImages();
    EXPECT_EQ(drawer.GetSize(), C2DSize(30, 40));
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest({9, 39}));
    EXPECT_FALSE(drawer.HitTest({10, 0}));

    CRedrawLog log(drawer);
    drawer.SetImageIndex(0);
    EXPECT_TRUE(log.Take().empty());
    drawer.SetImageIndex(1);
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest({29, 0}));
    CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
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
    drawer.SetFrameCount(100);
    drawer.AdjustSizeToFrames();
    EXPECT_EQ(drawer.GetSize(), C2DSize(64, 64));

    CRedrawLog log(drawer);
    drawer.SetFrame(37);
    EXPECT_EQ(log.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 64, 64)});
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
    drawer.AdjustSizeToFrames();
    EXPECT_EQ(drawer.GetSize(), C2DSize(42, 20));
    drawer.SetFrame(3);
    CRecordingSurface surface;
    const CSimple2DRegion area(C2DRectangle(1, 2, 5, 5));
    drawer.Draw(surface, &area);
    ASSERT_EQ(surface.Calls("DrawImage").size(), 1u);
    EXPECT_EQ(surface.Calls("DrawImage")[0].source, C2DPoint(129, 2)); // frame 3 starts at 128
    EXPECT_EQ(surface.Calls("DrawImage")[0].destination, C2DPoint(1, 2));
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
    drawer.GetCatalog().SetAlphaImage(1, *share, nullptr, 255);
    drawer.GetCatalog().SetImage(2, *other, nullptr);
    drawer.SetSize({10, 10});
    CRedrawLog log(drawer);
    drawer.SetImageIndex(1);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.SetImageIndex(2);
    EXPECT_EQ(log.Take().size(), 1u);
    drawer.SetImageIndex(5);
    EXPECT_EQ(log.Take().size(), 1u);
}
