#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform::Graphics;
using GraphicsTest::CBitmap;
using GraphicsTest::kOpaqueBlue;
using GraphicsTest::kOpaqueGreen;
using GraphicsTest::kOpaqueRed;

namespace
{
struct ReleaseLog
{
    std::vector<std::pair<void*, void*>> calls;
};

void LogRelease(void* callbackContext, void* memory)
{
    static_cast<ReleaseLog*>(callbackContext)->calls.emplace_back(callbackContext, memory);
}

// Pixels of a 32-bit image, one word per pixel in memory order (bytes blue, green, red, alpha).
std::vector<uint8_t> Pixels(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
    {
        bytes.push_back(uint8_t(word >> 24));
        bytes.push_back(uint8_t(word >> 16));
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word));
    }
    return bytes;
}

Image* MakeImage(std::vector<uint8_t>& pixels, int width, int height, ReleaseLog* log = nullptr)
{
    return CreateImage(width, height, 8, 32, width * 4, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra, pixels.data(),
                       log != nullptr ? &LogRelease : nullptr, log);
}
} // namespace

TEST(Image, ReleaseCallbackRunsOnceAtTheLastReleaseOfImageAndSubImages)
{
    std::vector<uint8_t> pixels(4 * 4 * 2, 0);
    ReleaseLog log;
    Image* image = MakeImage(pixels, 4, 2, &log);
    ASSERT_NE(image, nullptr);
    Image* part = CreateImageInRect(image, {1, 0, 2, 2});
    ASSERT_NE(part, nullptr);
    RetainImage(image);
    ReleaseImage(image);
    ReleaseImage(image);
    EXPECT_TRUE(log.calls.empty());
    ReleaseImage(part);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].first, &log);
    EXPECT_EQ(log.calls[0].second, pixels.data());
}

TEST(Image, AnImageThatCannotBeMadeHandsItsMemoryBackAtOnce)
{
    std::vector<uint8_t> pixels(16, 0);
    ReleaseLog log;
    EXPECT_EQ(CreateImage(2, 2, 8, 24, 8, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra, pixels.data(), &LogRelease,
                          &log),
              nullptr);
    EXPECT_EQ(CreateImage(0, 2, 8, 32, 8, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra, pixels.data(), &LogRelease,
                          &log),
              nullptr);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST(Image, SubImagesShareThePixelsAndAreCutToTheImage)
{
    std::vector<uint8_t> pixels = Pixels({kOpaqueRed, kOpaqueGreen, kOpaqueBlue, kOpaqueRed});
    Image* image = MakeImage(pixels, 2, 2);
    EXPECT_EQ(GetImageWidth(image), 2);
    EXPECT_EQ(GetImageBitsPerPixel(image), 32);

    Image* whole = CreateImageInRect(image, {0, 0, 2, 2});
    EXPECT_EQ(whole, image);
    ReleaseImage(whole);
    EXPECT_EQ(CreateImageInRect(image, {5, 5, 1, 1}), nullptr);

    Image* right = CreateImageInRect(image, {1, -3, 9, 9});
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(GetImageWidth(right), 1);
    EXPECT_EQ(GetImageHeight(right), 2);

    // Written after the sub-image was made: drawing shows the new pixel.
    pixels[4 * 3 + 2] = 0;
    pixels[4 * 3 + 0] = 255;
    CBitmap target(1, 2, 32);
    DrawImage(target.Context(), {0, 0, 1, 2}, right);
    EXPECT_EQ(target.Bgra(0, 0), kOpaqueGreen);
    EXPECT_EQ(target.Bgra(0, 1), kOpaqueBlue);
    ReleaseImage(right);
    ReleaseImage(image);
}

TEST(Image, DrawingPutsTheFirstRowAtTheRectanglesTopAndScales)
{
    std::vector<uint8_t> pixels = Pixels({kOpaqueRed, kOpaqueBlue});
    Image* image = MakeImage(pixels, 1, 2);
    CBitmap target(2, 4, 32);
    // Bottom-up user space: the rectangle's top is y = 4, memory row 0.
    DrawImage(target.Context(), {0, 0, 2, 4}, image);
    for (int x = 0; x < 2; ++x)
    {
        EXPECT_EQ(target.Bgra(x, 0), kOpaqueRed);
        EXPECT_EQ(target.Bgra(x, 3), kOpaqueBlue);
    }
    ReleaseImage(image);
}

TEST(Image, DrawingHonoursTheGlobalAlpha)
{
    std::vector<uint8_t> pixels = Pixels({0xFFFFFFFF});
    Image* image = MakeImage(pixels, 1, 1);
    CBitmap target(1, 1, 32);
    SetAlpha(target.Context(), 0.25);
    DrawImage(target.Context(), {0, 0, 1, 1}, image);
    EXPECT_NEAR(target.Row(0)[3], 64, 1);
    ReleaseImage(image);
}

TEST(Image, GreyAndSixteenBitImagesDrawAsOpaqueColour)
{
    std::vector<uint8_t> grey = {90, 0, 0, 0};
    Image* greyImage = CreateImage(1, 1, 8, 8, 4, ColorSpace::Grey, kBitmapInfoGrey, grey.data(), nullptr, nullptr);
    // 0b0'11111'00000'00000: full red.
    std::vector<uint8_t> word = {0x00, 0x7C, 0, 0};
    Image* redImage =
        CreateImage(1, 1, 5, 16, 4, ColorSpace::Rgb, kBitmapInfoXrgb1555, word.data(), nullptr, nullptr);
    ASSERT_NE(greyImage, nullptr);
    ASSERT_NE(redImage, nullptr);
    CBitmap target(2, 1, 32);
    DrawImage(target.Context(), {0, 0, 1, 1}, greyImage);
    DrawImage(target.Context(), {1, 0, 1, 1}, redImage);
    EXPECT_EQ(target.Bgra(0, 0), 0x5A5A5AFFu);
    EXPECT_EQ(target.Bgra(1, 0), kOpaqueRed);
    ReleaseImage(greyImage);
    ReleaseImage(redImage);
}

TEST(Image, ACopyOfAContextKeepsThePixelsOfThatMoment)
{
    CBitmap source(1, 1, 32);
    SetFillColor(source.Context(), {1, 0, 0, 1});
    FillRect(source.Context(), {0, 0, 1, 1});
    Image* copy = CreateImageFromContext(source.Context());
    ASSERT_NE(copy, nullptr);
    SetFillColor(source.Context(), {0, 0, 1, 1});
    FillRect(source.Context(), {0, 0, 1, 1});
    CBitmap target(1, 1, 32);
    DrawImage(target.Context(), {0, 0, 1, 1}, copy);
    EXPECT_EQ(target.Bgra(0, 0), kOpaqueRed);
    ReleaseImage(copy);
}
