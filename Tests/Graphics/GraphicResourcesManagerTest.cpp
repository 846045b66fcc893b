#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CGraphicResourcesManager.h"
#include "Orvak/Graphics/CPictureBudget.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;

namespace
{
// Picture files in a folder of their own.
class GraphicResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvak-resources-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // A 4 x 2 picture of one colour and alpha.
    std::string Write(const char* name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 8; ++i)
            rgba.insert(rgba.end(), {red, green, blue, alpha});
        const std::string path = m_folder + "/" + name;
        EXPECT_TRUE(OrvakTest::WritePng(path, 4, 2, rgba));
        return path;
    }

    static NativeImage Native(const ISharedImage* image)
    {
        return image != nullptr ? static_cast<const IImage*>(image)->GetNativeImage() : nullptr;
    }

    // The first pixel of the image, drawn into a 32-bit bitmap, as bytes blue, green, red, alpha.
    static std::vector<int> FirstPixel(const IImage& image)
    {
        CDIBBitmap bitmap(image.GetSize(), 32);
        DrawImageIntoBitmap(image, bitmap, C2DPoint(0, 0));
        const auto* p = static_cast<const uint8_t*>(bitmap.GetConstData());
        return {p[0], p[1], p[2], p[3]};
    }

    static int Grey(const IBitmap& bitmap)
    {
        return static_cast<const uint8_t*>(bitmap.GetConstData())[0];
    }

    std::string m_folder;
    CGraphicResourcesManager m_manager;
};
} // namespace

TEST_F(GraphicResources, APictureIsLoadedOnceAndHandedOutAsShares)
{
    const std::string path = Write("opaque.png", 200, 100, 50);
    bool transparent = true;
    const std::unique_ptr<ISharedImage> first(m_manager.GetImage(path.c_str(), &transparent));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(transparent);
    const std::unique_ptr<ISharedImage> second(m_manager.GetImage(path.c_str(), nullptr));
    EXPECT_EQ(Native(first.get()), Native(second.get()));
    EXPECT_EQ(first->GetShareCount(), 3);
    // An empty alpha name is the one-name form, under the same key.
    const std::unique_ptr<ISharedImage> third(m_manager.GetImage(path.c_str(), "", &transparent));
    EXPECT_EQ(Native(third.get()), Native(first.get()));
    EXPECT_EQ(first->GetShareCount(), 4);

    const std::string seeThrough = Write("clear.png", 10, 20, 30, 128);
    const std::unique_ptr<ISharedImage> clear(m_manager.GetImage(seeThrough.c_str(), &transparent));
    EXPECT_TRUE(transparent);
    EXPECT_EQ(m_manager.GetImage("", &transparent), nullptr);
    EXPECT_EQ(m_manager.GetImage(nullptr, nullptr), nullptr);
}

// A skin names one file in many ways; it is decoded once and kept once, with its grey copies and its
// pictures with an alpha picture.
TEST_F(GraphicResources, APictureIsKeptByTheFileItIsWhateverItsSpelling)
{
    const std::string path = Write("p.png", 200, 100, 50);
    const std::string alpha = Write("alpha.png", 255, 255, 255);
    std::filesystem::create_directory(m_folder + "/sub");
    std::filesystem::create_symlink(path, m_folder + "/link.png");
    const std::unique_ptr<ISharedImage> first(m_manager.GetImage(path.c_str(), nullptr));
    ASSERT_NE(first, nullptr);
    const std::string spellings[] = {m_folder + "/./p.png", m_folder + "/sub/../p.png", m_folder + "//p.png",
                                     m_folder + "/link.png"};
    for (const std::string& spelling : spellings)
    {
        SCOPED_TRACE(spelling);
        const std::unique_ptr<ISharedImage> again(m_manager.GetImage(spelling.c_str(), nullptr));
        EXPECT_EQ(Native(again.get()), Native(first.get()));
    }
    EXPECT_EQ(first->GetShareCount(), 2) << "kept once";

    const std::unique_ptr<ISharedImage> combined(m_manager.GetImage(path.c_str(), alpha.c_str(), nullptr));
    const std::unique_ptr<ISharedImage> respelled(
        m_manager.GetImage(spellings[3].c_str(), (m_folder + "/./alpha.png").c_str(), nullptr));
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(Native(respelled.get()), Native(combined.get()));
    const std::unique_ptr<ISharedBitmap> grey(m_manager.GetBitmap(path.c_str()));
    const std::unique_ptr<ISharedBitmap> greyAgain(m_manager.GetBitmap(spellings[1].c_str()));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetShareCount(), 3);

    // Another file at the same path, after a purge, is another picture.
    m_manager.Purge(true);
    std::filesystem::remove(path);
    Write("p.png", 1, 2, 3);
    const std::unique_ptr<ISharedImage> replaced(m_manager.GetImage(spellings[3].c_str(), nullptr));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(FirstPixel(*replaced), (std::vector<int>{3, 2, 1, 255}));
}

// A budget counts each picture it takes once, by its file, and leaves out the one that would pass it:
// not kept either, so that another budget may still take it.
TEST_F(GraphicResources, ABudgetCountsEachFileOnceAndLeavesOutWhatWouldPassIt)
{
    // 4 by 2: 8 pixels each.
    const std::string a = Write("a.png", 1, 2, 3);
    const std::string b = Write("b.png", 4, 5, 6, 128);
    const std::string c = Write("c.png", 7, 8, 9);
    CPictureBudget budget(20);
    const std::unique_ptr<ISharedImage> first(m_manager.GetImage(a.c_str(), nullptr, &budget));
    const std::unique_ptr<ISharedImage> again(m_manager.GetImage((m_folder + "/./a.png").c_str(), nullptr, &budget));
    const std::unique_ptr<ISharedImage> second(m_manager.GetImage(b.c_str(), nullptr, &budget));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(budget.GetHeld(), 16);
    EXPECT_EQ(budget.GetRefusalCount(), 0);

    EXPECT_EQ(m_manager.GetImage(c.c_str(), nullptr, &budget), nullptr);
    EXPECT_EQ(budget.GetRefusalCount(), 1);
    EXPECT_EQ(budget.GetHeld(), 16);
    CPictureBudget another(20);
    const std::unique_ptr<ISharedImage> elsewhere(m_manager.GetImage(c.c_str(), nullptr, &another));
    EXPECT_NE(elsewhere, nullptr) << "left out is not missing";

    // Masks of pictures counted take nothing more; a picture with an alpha picture is one of its own.
    const std::unique_ptr<ISharedBitmap> grey(m_manager.GetBitmap(a.c_str(), &budget));
    const std::unique_ptr<ISharedBitmap> mask(m_manager.GetAlphaBitmap(b.c_str(), &budget));
    EXPECT_NE(grey, nullptr);
    EXPECT_NE(mask, nullptr);
    EXPECT_EQ(m_manager.GetImage(a.c_str(), b.c_str(), nullptr, &budget), nullptr);
    EXPECT_EQ(budget.GetRefusalCount(), 2);
    EXPECT_EQ(budget.GetHeld(), 16);
}

// What a picture costs is read from its header: one the budget would leave out, or one larger than a
// decoder takes, is refused before any decoder sees it, each time a budget asks for it, and says why.
TEST_F(GraphicResources, APicturesSizeIsReadFromItsHeaderBeforeItIsDecoded)
{
    const std::string large = m_folder + "/large.png";
    ASSERT_TRUE(OrvakTest::WritePng(large, 4000, 4000, std::vector<uint8_t>(size_t{4000} * 4000 * 3), 3));
    // The header of a 4 x 2 picture made to say 5000 x 5000, its checksum left alone: it is not read.
    std::string bytes;
    {
        std::ifstream in(Write("small.png", 1, 2, 3), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const int at : {16, 20})
    {
        bytes[at] = 0;
        bytes[at + 1] = 0;
        bytes[at + 2] = static_cast<char>(5000 >> 8);
        bytes[at + 3] = static_cast<char>(5000 & 0xFF);
    }
    const std::string huge = m_folder + "/huge.png";
    std::ofstream(huge, std::ios::binary) << bytes;

    const struct
    {
        const std::string& path;
        CPictureBudget::ERefusal reason;
    } cases[] = {{large, CPictureBudget::ERefusal::kPastBudget}, {huge, CPictureBudget::ERefusal::kPastDecoderLimit}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const unsigned decodes = GetImageDecodeCount();
        for (int attempt = 1; attempt <= 2; ++attempt)
        {
            CPictureBudget budget(1000);
            EXPECT_EQ(m_manager.GetImage(c.path.c_str(), nullptr, &budget), nullptr);
            EXPECT_EQ(m_manager.GetBitmap(c.path.c_str(), &budget), nullptr);
            EXPECT_EQ(budget.GetRefusalCount(), 2) << attempt;
            EXPECT_EQ(budget.GetLastRefusal(), c.reason);
            EXPECT_TRUE(budget.NameLastRefusal()) << "named once";
            EXPECT_FALSE(budget.NameLastRefusal());
            EXPECT_EQ(budget.GetHeld(), 0);
        }
        EXPECT_EQ(GetImageDecodeCount(), decodes) << "nothing was decoded";
    }
    // The budget that takes the large picture decodes it once.
    const unsigned decodes = GetImageDecodeCount();
    CPictureBudget budget;
    const std::unique_ptr<ISharedImage> taken(m_manager.GetImage(large.c_str(), nullptr, &budget));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetSize(), C2DSize(4000, 4000));
    EXPECT_EQ(GetImageDecodeCount(), decodes + 1);
    EXPECT_EQ(m_manager.GetImage(huge.c_str(), nullptr), nullptr) << "without a budget too";
    EXPECT_EQ(GetImageDecodeCount(), decodes + 1);
}

TEST_F(GraphicResources, AMissingFileIsRememberedUntilAFullPurge)
{
    const std::string path = m_folder + "/late.png";
    bool transparent = true;
    EXPECT_EQ(m_manager.GetImage(path.c_str(), &transparent), nullptr);
    EXPECT_FALSE(transparent);
    Write("late.png", 1, 2, 3);
    EXPECT_EQ(m_manager.GetImage(path.c_str(), nullptr), nullptr);
    // A partial purge keeps the record of the missing file.
    m_manager.Purge(false);
    EXPECT_EQ(m_manager.GetImage(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(m_manager.GetBitmap(path.c_str()), nullptr);
    m_manager.Purge(true);
    const std::unique_ptr<ISharedImage> found(m_manager.GetImage(path.c_str(), nullptr));
    EXPECT_NE(found, nullptr);
}

TEST_F(GraphicResources, APartialPurgeDropsOnlyWhatNobodyElseHolds)
{
    const std::string kept = Write("kept.png", 200, 0, 0);
    const std::string dropped = Write("dropped.png", 0, 200, 0);
    const std::unique_ptr<ISharedImage> held(m_manager.GetImage(kept.c_str(), nullptr));
    delete m_manager.GetImage(dropped.c_str(), nullptr);
    const std::unique_ptr<ISharedBitmap> mask(m_manager.GetBitmap(kept.c_str()));
    delete m_manager.GetBitmap(dropped.c_str());
    m_manager.Purge(false);
    // New files under the old names show which entries were read again.
    Write("kept.png", 0, 0, 200);
    Write("dropped.png", 0, 0, 200);
    const std::unique_ptr<ISharedImage> keptAgain(m_manager.GetImage(kept.c_str(), nullptr));
    const std::unique_ptr<ISharedImage> droppedAgain(m_manager.GetImage(dropped.c_str(), nullptr));
    EXPECT_EQ(Native(keptAgain.get()), Native(held.get()));
    EXPECT_EQ(FirstPixel(*keptAgain), (std::vector<int>{0, 0, 200, 255}));
    EXPECT_EQ(FirstPixel(*droppedAgain), (std::vector<int>{200, 0, 0, 255}));
    const std::unique_ptr<ISharedBitmap> maskAgain(m_manager.GetBitmap(kept.c_str()));
    EXPECT_EQ(maskAgain->GetConstData(), mask->GetConstData());
    EXPECT_EQ(maskAgain->GetShareCount(), 3);
}

TEST_F(GraphicResources, GreyCopiesAndAlphaMasksLiveUnderTheirOwnKeys)
{
    const std::string opaque = Write("opaque.png", 200, 100, 40);
    const std::string clear = Write("clear.png", 255, 255, 255, 90);
    const std::unique_ptr<ISharedBitmap> grey(m_manager.GetBitmap(opaque.c_str()));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetBitsPerPixel(), 8);
    EXPECT_EQ(grey->GetSize(), C2DSize(4, 2));
    EXPECT_EQ(Grey(*grey), (200 + 2 * 100 + 40) / 4);
    EXPECT_EQ(m_manager.GetAlphaBitmap(opaque.c_str()), nullptr);

    const std::unique_ptr<ISharedBitmap> alpha(m_manager.GetAlphaBitmap(clear.c_str()));
    const std::unique_ptr<ISharedBitmap> copy(m_manager.GetBitmap(clear.c_str()));
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(alpha->GetConstData(), copy->GetConstData());
    EXPECT_EQ(Grey(*alpha), 90);
    EXPECT_EQ(Grey(*copy), 90); // white at 90 over black
    const std::unique_ptr<ISharedBitmap> alphaAgain(m_manager.GetAlphaBitmap(clear.c_str()));
    EXPECT_EQ(alphaAgain->GetConstData(), alpha->GetConstData());
    EXPECT_EQ(alpha->GetShareCount(), 3);
    m_manager.Purge(true);
    EXPECT_EQ(alpha->GetShareCount(), 2);
}

// Every pixel's own alpha, whatever its colour, at its place: a width of 5 pads the mask's rows and
// not the picture's, so a row read or written at the wrong length shows.
TEST_F(GraphicResources, AnAlphaMaskHoldsEachPixelsAlphaInItsRow)
{
    constexpr int kWidth = 5;
    constexpr int kHeight = 3;
    const uint8_t alphas[kHeight][kWidth] = {{0, 1, 2, 127, 128}, {254, 255, 90, 3, 200}, {17, 0, 255, 64, 250}};
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(255 - 60 * y), 180,
                                     alphas[y][x]});
    const std::string path = m_folder + "/varied.png";
    ASSERT_TRUE(OrvakTest::WritePng(path, kWidth, kHeight, rgba));

    const std::unique_ptr<ISharedBitmap> mask(m_manager.GetAlphaBitmap(path.c_str()));
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->GetBitsPerPixel(), 8);
    ASSERT_EQ(mask->GetSize(), C2DSize(kWidth, kHeight));
    const auto* grey = static_cast<const uint8_t*>(mask->GetConstData());
    const std::size_t row = GetDIBRowBytes(8, kWidth);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(grey[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)], alphas[y][x])
                << x << ", " << y;
}

TEST_F(GraphicResources, APictureTakesItsTransparencyFromASecondOne)
{
    const std::string colour = Write("colour.png", 50, 100, 200);
    const std::string alphaPath = m_folder + "/alpha.png";
    bool transparent = true;
    // Without the alpha picture: the plain picture with its own flag, not remembered.
    const std::unique_ptr<ISharedImage> plain(m_manager.GetImage(colour.c_str(), alphaPath.c_str(), &transparent));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(FirstPixel(*plain), (std::vector<int>{200, 100, 50, 255}));

    Write("alpha.png", 128, 128, 128);
    const std::unique_ptr<ISharedImage> combined(m_manager.GetImage(colour.c_str(), alphaPath.c_str(), &transparent));
    ASSERT_NE(combined, nullptr);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(FirstPixel(*combined), (std::vector<int>{100, 50, 25, 128}));
    const std::unique_ptr<ISharedImage> again(m_manager.GetImage(colour.c_str(), alphaPath.c_str(), nullptr));
    EXPECT_EQ(Native(again.get()), Native(combined.get()));

    // A missing first picture is remembered under the combined key too.
    const std::string missing = m_folder + "/missing.png";
    EXPECT_EQ(m_manager.GetImage(missing.c_str(), alphaPath.c_str(), &transparent), nullptr);
    EXPECT_FALSE(transparent);
}

TEST(PictureConversions, TheMasksBrightnessBecomesAlphaOverPremultipliedColour)
{
    CDIBBitmap colour(C2DSize(3, 1), 32);
    CDIBBitmap mask(C2DSize(3, 1), 32);
    auto* c = static_cast<uint8_t*>(colour.GetData());
    auto* m = static_cast<uint8_t*>(mask.GetData());
    const uint8_t colourBytes[] = {200, 100, 50, 255, 200, 100, 50, 255, 10, 20, 30, 255};
    const uint8_t maskBytes[] = {255, 255, 255, 255, 128, 128, 128, 255, 0, 255, 0, 255};
    std::copy(std::begin(colourBytes), std::end(colourBytes), c);
    std::copy(std::begin(maskBytes), std::end(maskBytes), m);
    const std::unique_ptr<ISharedBitmap> result(CombineColorWithMask(colour, mask));
    const auto* r = static_cast<const uint8_t*>(result->GetConstData());
    EXPECT_EQ(std::vector<int>(r, r + 12),
              (std::vector<int>{200, 100, 50, 255, 100, 50, 25, 128, 4, 9, 14, 127}));

    // A mask of another size or format is not read.
    CDIBBitmap small(C2DSize(1, 1), 32);
    const std::unique_ptr<ISharedBitmap> none(CombineColorWithMask(colour, small));
    EXPECT_EQ(none->GetSize(), C2DSize(3, 1));
    const auto* n = static_cast<const uint8_t*>(none->GetConstData());
    EXPECT_EQ(std::vector<int>(n, n + 12), std::vector<int>(12, 0));
}
