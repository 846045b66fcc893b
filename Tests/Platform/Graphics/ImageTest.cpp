/*
 * Checks images through the pixels they leave in a CBitmap and through the calls their release
 * callback logs. Each image reads memory owned by a local vector, so that vector and any
 * ReleaseLog have to outlive the image's last release. Most tests draw and then compare memory
 * with hand-computed words, while the opaque and repeated image tests draw the same scene by two
 * routes and require equal bytes. User space is bottom-up but memory row 0 is the top row, which
 * the expected rows take into account.
 */
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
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

// The context pointer is the log itself, and it is stored next to the memory pointer so that a
// test can check that both arguments came back unchanged.
void LogRelease(void* callbackContext, void* memory)
{
    static_cast<ReleaseLog*>(callbackContext)->calls.emplace_back(callbackContext, memory);
}

// Pixels of a 32-bit image, one word per pixel in memory order (bytes blue, green, red, alpha).
std::vector<uint8_t> Pixels(std::initializer_list<uint32_t> words)
{
    // Shifting from the high byte down makes the byte order independent of the machine: 0x0000FFFF
    // becomes 00 00 FF FF, which is blue 0, green 0, red 255, alpha 255.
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

// Wraps the vector as tightly packed 32-bit rows, so it must hold width * height * 4 bytes. It is
// taken by reference because the image keeps using its storage: the vector must not be resized
// while the image lives. Without a log no callback is passed.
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
    // The image now has two references of its own, and the two releases below use them up. The
    // sub-image still needs the pixels, so the callback may not run until that is released as
    // well.
    RetainImage(image);
    ReleaseImage(image);
    ReleaseImage(image);
    EXPECT_TRUE(log.calls.empty());
    ReleaseImage(part);
    // An assertion rather than an expectation, since the next lines index the first entry.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].first, &log);
    EXPECT_EQ(log.calls[0].second, pixels.data());
}

TEST(Image, AnImageThatCannotBeMadeHandsItsMemoryBackAtOnce)
{
    // Neither call can give an image: the first pairs the four-component layout with 24 bits per
    // pixel, the second has a width of zero. The caller gets null and has nothing to release, so
    // the callback has to run within the call, once for each.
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
    // A rectangle covering everything gives back the same pointer, but with a reference of its
    // own: it is released here while the image stays in use below.
    EXPECT_EQ(whole, image);
    ReleaseImage(whole);
    EXPECT_EQ(CreateImageInRect(image, {5, 5, 1, 1}), nullptr);

    // The rectangle spans x 1 to 10 and y -3 to 6. Cut to the 2 by 2 image, that leaves x 1 to 2
    // and y 0 to 2, so one column of two rows.
    Image* right = CreateImageInRect(image, {1, -3, 9, 9});
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(GetImageWidth(right), 1);
    EXPECT_EQ(GetImageHeight(right), 2);

    // Written after the sub-image was made: drawing shows the new pixel.
    pixels[4 * 3 + 2] = 0;
    // Pixel 3 is the lower right one. With its red byte cleared and its blue byte set, it turns
    // from opaque red to opaque blue, its alpha staying 255.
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
    // Each source pixel covers 2 by 2 target pixels. Only the outermost rows are checked, so how
    // the two middle rows mix the colours is left open.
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
    // A quarter of 255 is 63.75; the tolerance of one allows for either rounding.
    EXPECT_NEAR(target.Row(0)[3], 64, 1);
    ReleaseImage(image);
}

TEST(Image, GreyAndSixteenBitImagesDrawAsOpaqueColour)
{
    // One byte of grey and three of padding, as the row is declared 4 bytes long. The value 90 is
    // 0x5A, which is expected in all three colour bytes with alpha 255.
    std::vector<uint8_t> grey = {90, 0, 0, 0};
    Image* greyImage = CreateImage(1, 1, 8, 8, 4, ColorSpace::Grey, kBitmapInfoGrey, grey.data(), nullptr, nullptr);
    // 0b0'11111'00000'00000: full red.
    std::vector<uint8_t> word = {0x00, 0x7C, 0, 0};
    // The word is stored low byte first, so 00 7C reads as 0x7C00. Its five red bits are all set
    // and have to widen to 255, not to 248, to equal kOpaqueRed.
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
    // Painting the source blue after the copy tells a real copy from a view: an image sharing the
    // context's memory would draw blue below.
    SetFillColor(source.Context(), {0, 0, 1, 1});
    FillRect(source.Context(), {0, 0, 1, 1});
    CBitmap target(1, 1, 32);
    DrawImage(target.Context(), {0, 0, 1, 1}, copy);
    EXPECT_EQ(target.Bgra(0, 0), kOpaqueRed);
    ReleaseImage(copy);
}

namespace
{
// Draws the image into a bitmap whose every pixel differs, in the ways the editor draws pictures:
// unscaled, at half opacity, scaled up and down, tiled from an odd anchor.
std::vector<uint8_t> DrawnOverBusyBackground(Image* image)
{
    CBitmap target(37, 29, 32);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x)
        {
            uint8_t* p = target.Memory().data() + y * target.BytesPerRow() + 4 * x;
            // Alpha wraps at 256, and each colour is reduced modulo alpha + 1 so that it never
            // exceeds alpha, as premultiplied pixels require. At x = 36, y = 28 the sum 336 wraps
            // to 80, and blue is 180 % 81 = 18.
            const uint8_t alpha = uint8_t(x * 7 + y * 3);
            p[0] = uint8_t(x * 5 % (alpha + 1));
            p[1] = uint8_t(y * 11 % (alpha + 1));
            p[2] = uint8_t((x ^ y) % (alpha + 1));
            p[3] = alpha;
        }
    DrawImage(target.Context(), {1, 2, 5, 3}, image);
    // The saved state confines the half opacity to one drawing; the scaled and tiled ones after it
    // run at the earlier alpha.
    SaveState(target.Context());
    SetAlpha(target.Context(), 0.5);
    DrawImage(target.Context(), {9, 1, 5, 3}, image);
    RestoreState(target.Context());
    DrawImage(target.Context(), {15, 0, 13, 7}, image);
    DrawImage(target.Context(), {29, 3, 3, 2}, image);
    // The tile's anchor lies 4 to the right of the rectangle's left edge and 5 below its bottom,
    // neither a multiple of the 5 by 3 tile, so copies are cut at those edges.
    DrawTiledImage(target.Context(), {3, 9, 31, 17}, {7, 4, 5, 3}, image);
    // Inside a clip of whole pixels, and one with edges through pixels.
    SaveState(target.Context());
    ClipToRect(target.Context(), {2, 20, 30, 8});
    DrawImage(target.Context(), {4, 21, 5, 3}, image);
    DrawTiledImage(target.Context(), {1, 19, 33, 10}, {0, 0, 5, 3}, image);
    // This clip spans x 20.5 to 29.5 and y 21.25 to 26.75, inside the previous one. Its border
    // pixels are only partly covered, so even an opaque image has to be mixed with the background
    // there.
    ClipToRect(target.Context(), {20.5, 21.25, 9, 5.5});
    DrawImage(target.Context(), {20, 22, 5, 3}, image);
    DrawTiledImage(target.Context(), {18, 20, 14, 9}, {1, 1, 5, 3}, image);
    RestoreState(target.Context());
    return target.Memory();
}
} // namespace

TEST(Image, AnOpaqueImageDrawsThePixelsBlendingWould)
{
    std::vector<uint8_t> pixels(5 * 3 * 4);
    // Every fourth byte is alpha and is set to 255; the rest vary, so a misplaced pixel shows up
    // in the comparison.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 4 == 3 ? 255 : uint8_t(i * 37);
    Image* blended = MakeImage(pixels, 5, 3);
    Image* copied = MakeImage(pixels, 5, 3);
    ASSERT_NE(copied, nullptr);
    // All alphas are 255 already, yet the image does not count as opaque until it is marked: the
    // flag is the caller's statement, not the result of a scan.
    EXPECT_FALSE(IsImageOpaque(copied));
    MarkImageOpaque(copied);
    EXPECT_TRUE(IsImageOpaque(copied));
    // Both images wrap the same pixels and differ only in the mark, so any difference in the bytes
    // comes from how marked images are drawn.
    EXPECT_EQ(DrawnOverBusyBackground(copied), DrawnOverBusyBackground(blended));

    // Its parts and its repeated copies are opaque too, and draw alike as well.
    Image* part = CreateImageInRect(copied, {1, 1, 3, 2});
    EXPECT_TRUE(IsImageOpaque(part));
    Image* repeated = CreateRepeatedImage(copied, 16, 1 << 20);
    EXPECT_TRUE(IsImageOpaque(repeated));
    ReleaseImage(part);
    ReleaseImage(repeated);
    ReleaseImage(copied);
    ReleaseImage(blended);
    MarkImageOpaque(nullptr);
    EXPECT_FALSE(IsImageOpaque(nullptr));
}

TEST(Image, RepeatedCopiesTileAsTheImageDoes)
{
    // Three by two pixels, some transparent, every one distinct.
    std::vector<uint8_t> pixels = Pixels({0x10203040, 0x00000000, 0x30303080, 0x406080FF, 0x102030FF, 0x01020304});
    Image* image = MakeImage(pixels, 3, 2);
    const struct
    {
        int minimumSide;
        int width;
        // Each side grows to the smallest multiple of the image's side that reaches the minimum.
        // For 8, the width 3 becomes 9 and the height 2 stays on an exact 8; for 10 they become 12
        // and 10.
        int height;
    } cases[] = {{1, 3, 2}, {8, 9, 8}, {10, 12, 10}};
    for (const auto& c : cases)
    {
        Image* repeated = CreateRepeatedImage(image, c.minimumSide, 1 << 20);
        ASSERT_NE(repeated, nullptr);
        EXPECT_EQ(GetImageWidth(repeated), c.width);
        EXPECT_EQ(GetImageHeight(repeated), c.height);
        CBitmap single(40, 30, 32);
        CBitmap block(40, 30, 32);
        DrawTiledImage(single.Context(), {1, 3, 37, 26}, {5, 2, 3, 2}, image);
        // Converted first because an int variable inside the braces of a rectangle of doubles
        // would be a narrowing conversion.
        const double width = c.width;
        const double height = c.height;
        // Same rectangle and anchor as the single image, with the tile enlarged to the block's
        // size so that nothing is scaled. The repeats then fall on the same pixels.
        DrawTiledImage(block.Context(), {1, 3, 37, 26}, {5, 2, width, height}, repeated);
        EXPECT_EQ(single.Memory(), block.Memory()) << c.minimumSide;
        ReleaseImage(repeated);
    }
    // Too many pixels, or no image: none.
    EXPECT_EQ(CreateRepeatedImage(image, 256, 1000), nullptr);
    EXPECT_EQ(CreateRepeatedImage(nullptr, 8, 1000), nullptr);
    ReleaseImage(image);
}

TEST(Image, TiledDrawingLaysCopiesFromTheTileAndStaysInsideTheRectangle)
{
    // One column of two pixels: red on top, green below, tiled from (1, 1) bottom-up.
    std::vector<uint8_t> pixels = Pixels({0x0000FFFF, 0x00FF00FF});
    Image* image = MakeImage(pixels, 1, 2);
    CBitmap target(4, 7, 32);
    DrawTiledImage(target.Context(), {1, 1, 2, 5}, {1, 1, 1, 2}, image);
    // Bottom-up: the anchored tile covers user y 1..3, memory rows 5 and 4, its first row (red) on
    // top at row 4; the copies above it alternate the same way up to the rectangle's top, row 1.
    const uint32_t red = 0x0000FFFF;
    const uint32_t green = 0x00FF00FF;
    // The topmost copy covers user y 5 to 7 but the rectangle ends at 6, so only its lower, green
    // row shows, in row 1. Rows 0 and 6 lie outside the rectangle.
    const uint32_t expected[7] = {0, green, red, green, red, green, 0};
    for (int y = 0; y < 7; ++y)
    {
        EXPECT_EQ(target.Bgra(0, y), 0u) << y;
        EXPECT_EQ(target.Bgra(1, y), expected[y]) << y;
        EXPECT_EQ(target.Bgra(2, y), expected[y]) << y;
        EXPECT_EQ(target.Bgra(3, y), 0u) << y;
    }
    // Nothing for an empty rectangle or tile, a non-finite one, or no image.
    CBitmap untouched(4, 4, 32);
    DrawTiledImage(untouched.Context(), {0, 0, 0, 4}, {0, 0, 1, 2}, image);
    DrawTiledImage(untouched.Context(), {0, 0, 4, 4}, {0, 0, 0, 2}, image);
    DrawTiledImage(untouched.Context(), {0, 0, 4, 4}, {0, 0, std::numeric_limits<double>::infinity(), 2}, image);
    DrawTiledImage(untouched.Context(), {0, 0, 4, 4}, {0, 0, 1, 2}, nullptr);
    // A new CBitmap starts zero-filled, so all zeros means that none of the four calls wrote
    // anything.
    EXPECT_EQ(untouched.Memory(), std::vector<uint8_t>(untouched.Memory().size(), 0));
    ReleaseImage(image);
}
