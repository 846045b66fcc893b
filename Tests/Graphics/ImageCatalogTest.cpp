/*
 * Checks a picture catalog by its answers, by share counts and by what it sends to a recording
 * surface. Filling a slot takes shares of the picture and of its mask, so the counts show when a
 * slot lets go of them. The mask decides hits where there is one, and the picture's bounds do
 * otherwise. The slot count has to be large enough before a slot is filled, since an index outside
 * it is ignored.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CImageCatalog.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CRecordingSurface;
using OrvakTest::MakeImage;

namespace
{
// A 3 x 1 mask whose pixels are the given colours, in the format asked for.
std::unique_ptr<CDIBBitmap> MakeMask(int bitsPerPixel, const std::vector<CRGBColor>& colors)
{
    auto mask = std::make_unique<CDIBBitmap>(C2DSize(int(colors.size()), 1), bitsPerPixel);
    std::unique_ptr<IRGBPixelAccess> pixels(mask->GetPixelAccess());
    for (std::size_t x = 0; x < colors.size(); ++x)
        pixels->SetPixel({int(x), 0}, colors[x]);
    return mask;
}
} // namespace

TEST(ImageCatalog, EmptyAndInvalidSlotsAnswerNeutrally)
{
    // Slot 1 exists but stays empty, while -1, 3 and 100 lie outside 0..2; both kinds must give
    // the same answers.
    CImageCatalog catalog(3);
    const auto image = MakeImage({4, 4});
    catalog.SetImage(0, *image, nullptr);
    CRecordingSurface surface;
    for (int index : {1, -1, 3, 100})
    {
        EXPECT_EQ(catalog.GetImageSize(index), C2DSize(0, 0)) << index;
        // A slot with nothing to show counts as see-through, so the neutral answer is true here.
        EXPECT_TRUE(catalog.HasAlpha(index)) << index;
        EXPECT_FALSE(catalog.HitTest(index, {0, 0}, 0.2f, {0, 0})) << index;
        EXPECT_EQ(catalog.GetImage(index), nullptr) << index;
        catalog.Draw(index, surface, {0, 0, 4, 4}, {0, 0});
    }
    EXPECT_TRUE(surface.Calls().empty());
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(4, 4));
    EXPECT_FALSE(catalog.HasAlpha(0));

    // Outside the slots nothing changes and no share is taken.
    catalog.SetImage(5, *image, nullptr);
    catalog.SetAlphaImage(-1, *image, nullptr, 9);
    // One share is the test's own and one is slot 0's; had the two calls above taken theirs, the
    // count would be 4.
    EXPECT_EQ(image->GetShareCount(), 2);
    EXPECT_EQ(catalog.GetCount(), 3);
    EXPECT_EQ(CImageCatalog(-4).GetCount(), 0);
}

TEST(ImageCatalog, SlotsHoldTheirOwnSharesUntilReplacedOrCut)
{
    const auto first = MakeImage({2, 2});
    const auto second = MakeImage({3, 3});
    const auto mask = MakeMask(8, {{255, 255, 255}, {}, {}});
    CDynamicImageCatalog catalog(4);
    for (int i = 0; i < 4; ++i)
        catalog.SetImage(i, *first, mask.get());
    EXPECT_EQ(first->GetShareCount(), 5);
    EXPECT_EQ(mask->GetShareCount(), 5);

    // Refilling a slot gives back its old picture and its old mask, though no new mask is passed:
    // both counts go from 5 to 4.
    catalog.SetAlphaImage(0, *second, nullptr, 128);
    EXPECT_EQ(first->GetShareCount(), 4);
    EXPECT_EQ(mask->GetShareCount(), 4);
    EXPECT_TRUE(catalog.HasAlpha(0));
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(3, 3));

    catalog.SetCount(1);
    EXPECT_EQ(first->GetShareCount(), 1);
    EXPECT_EQ(second->GetShareCount(), 2);
    // Growing again must bring up empty slots, not the pictures that were cut.
    catalog.SetCount(4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(catalog.GetImageSize(i), C2DSize(0, 0)) << i;
    EXPECT_EQ(catalog.GetImageSize(0), C2DSize(3, 3));

    {
        CImageCatalog owner(1);
        owner.SetImage(0, *first, mask.get());
        EXPECT_EQ(first->GetShareCount(), 2);
    }
    EXPECT_EQ(first->GetShareCount(), 1);
    EXPECT_EQ(mask->GetShareCount(), 1);
}

TEST(ImageCatalog, HitTestsFollowTheImageOrItsMask)
{
    CImageCatalog catalog(1);
    const auto image = MakeImage({10, 10});
    catalog.SetImage(0, *image, nullptr);
    const struct
    {
        // The bounds are half open: 9 is the last row or column of the 10 x 10 picture, 10 is
        // already outside.
        C2DPoint point;
        bool hit;
    } unmasked[] = {{{0, 0}, true}, {{9, 9}, true}, {{10, 0}, false}, {{0, 10}, false}, {{-1, 5}, false}};
    for (const auto& c : unmasked)
        EXPECT_EQ(catalog.HitTest(0, c.point, 0.2f, {0, 0}), c.hit) << c.point;
    // The point is taken relative to the origin.
    EXPECT_TRUE(catalog.HitTest(0, {12, 3}, 0.2f, {3, 0}));
    // Less the origin this is (-1, 3), left of the picture, while the hit above falls on (9, 3).
    EXPECT_FALSE(catalog.HitTest(0, {2, 3}, 0.2f, {3, 0}));

    // Brighter than the threshold, in single precision: 51 passes 0.2, 50 does not.
    const struct
    {
        // At 32 bits full blue hits and blue 200 does not, although the mean of its channels, 66,
        // lies above 51: a plain average would not satisfy this table.
        int bitsPerPixel;
        CRGBColor pixel;
        bool hit;
    } masked[] = {
        {8, {50, 50, 50}, false},  {8, {51, 51, 51}, true},  {8, {255, 255, 255}, true}, {8, {0, 0, 0}, false},
        {32, {255, 0, 0}, true},   {32, {0, 0, 255}, true},  {32, {50, 50, 50}, false},  {32, {0, 0, 200}, false},
    };
    for (const auto& c : masked)
    {
        const auto mask = MakeMask(c.bitsPerPixel, {{0, 0, 0}, c.pixel, {255, 255, 255}});
        // The slot must hold its own share of the mask, because `mask` is destroyed at the end of
        // the round.
        catalog.SetImage(0, *image, mask.get());
        EXPECT_EQ(catalog.HitTest(0, {1, 0}, 0.2f, {0, 0}), c.hit)
            << c.bitsPerPixel << " bits, " << int(c.pixel.red) << " " << int(c.pixel.green) << " " << int(c.pixel.blue);
        // The mask's own size bounds the hits, not the image's.
        EXPECT_FALSE(catalog.HitTest(0, {5, 5}, 0.2f, {0, 0}));
    }
}

TEST(ImageCatalog, PartsAreCutToTheImageWithoutMovingTheDestination)
{
    const auto image = MakeImage({10, 10});
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, nullptr);
    catalog.SetAlphaImage(1, *image, nullptr, 77);
    CRecordingSurface surface;
    // Cutting {-5, -5, 20, 20} leaves the whole 10 x 10 picture, still drawn at (30, 40) and not
    // shifted to (35, 45). The second part covers rows 6 to 13, of which 6 to 9 exist, hence a
    // height of 4.
    catalog.Draw(0, surface, {-5, -5, 20, 20}, {30, 40});
    catalog.Draw(1, surface, {4, 6, 3, 8}, {1, 2});
    const auto calls = surface.Calls("DrawImage");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, C2DPoint(0, 0));
    EXPECT_EQ(calls[0].size, C2DSize(10, 10));
    EXPECT_EQ(calls[0].destination, C2DPoint(30, 40));
    EXPECT_EQ(calls[0].alpha, -1);
    EXPECT_EQ(calls[1].source, C2DPoint(4, 6));
    EXPECT_EQ(calls[1].size, C2DSize(3, 4));
    EXPECT_EQ(calls[1].alpha, 77);
}

TEST(ImageCatalog, SameImageMeansOneNativeImageInTwoFilledSlots)
{
    const auto image = MakeImage({2, 2});
    const std::unique_ptr<ISharedImage> share(image->Share());
    const auto other = MakeImage({2, 2});
    CImageCatalog catalog(4);
    catalog.SetImage(0, *image, nullptr);
    // The opacity plays no part in the comparison: slot 1 holds the same native image with an
    // opacity of 255 and still counts as the same.
    catalog.SetAlphaImage(1, *share, nullptr, 255);
    catalog.SetImage(2, *other, nullptr);
    EXPECT_TRUE(catalog.IsSameImage(0, 1));
    EXPECT_TRUE(catalog.IsSameImage(0, 0));
    EXPECT_FALSE(catalog.IsSameImage(0, 2));
    EXPECT_FALSE(catalog.IsSameImage(0, 3));
    // An empty slot is not even the same as itself.
    EXPECT_FALSE(catalog.IsSameImage(3, 3));
    EXPECT_FALSE(catalog.IsSameImage(0, 9));
}
