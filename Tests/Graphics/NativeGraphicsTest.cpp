/*
 * Checks how the native graphics helpers lay out pixels, make and release bitmap contexts and
 * images, and count shares of a native handle. Table-driven cases pass a bit depth and a size,
 * then compare the layout or context that comes back. Contexts made here go through
 * DestroyBitmapContext, which frees the pixel memory along with the context. The share tests
 * replace real resources with counters, so a release shows up as a number that must be exactly 0
 * or 1 at each step.
 */
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DSize;
using OrvakTest::CEventCounter;
using Platform::Graphics::ColorSpace;

namespace
{
// Releases a bitmap context and frees the memory it was made over, as the bitmap owning it does.
void DestroyBitmapContext(NativeContext context)
{
    // The pointer has to be fetched before the release, since the context can't be asked for it
    // afterwards. A null context passes through harmlessly: the data is then null, and delete[] on
    // null does nothing.
    auto* memory = static_cast<uint8_t*>(GetBitmapContextData(context));
    ReleaseNativeContext(context);
    delete[] memory;
}

struct SLayout
{
    uint32_t info;
    ColorSpace space;
    int bytesPerRow;
    int bitsPerComponent;
};

SLayout Layout(int bitsPerPixel, int width)
{
    // The presets 99 and -1 appear nowhere in the expected table, so an output left unwritten
    // fails the comparison.
    SLayout layout{99, ColorSpace::Grey, -1, 8};
    GetNativePixelLayout(bitsPerPixel, width, layout.info, layout.space, layout.bytesPerRow, layout.bitsPerComponent);
    return layout;
}
} // namespace

TEST(NativePixelLayout, FollowsTheTableOfFormats)
{
    // Row lengths show the padding: 7 pixels at 16 bits need 14 bytes and get 16, while 8 pixels
    // need exactly 16. At 1 bit a pixel still takes a whole byte, so 5 pixels need 5 bytes and get
    // 8. At 24 bits a pixel takes four bytes, giving 7 * 4 = 28. Unsupported depths give zeros
    // with Rgb.
    const struct
    {
        int bitsPerPixel;
        int width;
        uint32_t info;
        ColorSpace space;
        int bytesPerRow;
        int bitsPerComponent;
    } cases[] = {
        {16, 7, 0x1006, ColorSpace::Rgb, 16, 5},
        {16, 8, 0x1006, ColorSpace::Rgb, 16, 5},
        {8, 7, 0, ColorSpace::Grey, 8, 8},
        {1, 5, 0, ColorSpace::Grey, 8, 8},
        {8, 8, 0, ColorSpace::Grey, 8, 8},
        {32, 7, 0x2002, ColorSpace::Rgb, 28, 8},
        {24, 7, 0x2002, ColorSpace::Rgb, 28, 8},
        {12, 7, 0, ColorSpace::Rgb, 0, 0},
        {0, 7, 0, ColorSpace::Rgb, 0, 0},
        {32, INT_MAX, 0x2002, ColorSpace::Rgb, 0, 8}, // rows longer than an int
    };
    for (const auto& c : cases)
    {
        const SLayout layout = Layout(c.bitsPerPixel, c.width);
        EXPECT_EQ(layout.info, c.info) << c.bitsPerPixel << " bits, width " << c.width;
        EXPECT_EQ(layout.space, c.space) << c.bitsPerPixel << " bits, width " << c.width;
        EXPECT_EQ(layout.bytesPerRow, c.bytesPerRow) << c.bitsPerPixel << " bits, width " << c.width;
        EXPECT_EQ(layout.bitsPerComponent, c.bitsPerComponent) << c.bitsPerPixel << " bits, width " << c.width;
    }
}

TEST(NativeBitmapContext, IsMadeOnlyForASupportedNonEmptySizeWithinTheLimit)
{
    // 8193 * 8192 is 67,117,056 pixels, one column more than a square of 8192.
    const struct
    {
        C2DSize size;
        int bitsPerPixel;
    } refused[] = {
        {{0, 5}, 32}, {{5, 0}, 32}, {{-3, 5}, 32}, {{5, 5}, 12}, {{5, 5}, 0},
        // Over the pixel limit, and products that would overflow an int or a size: nothing is allocated.
        {{8193, 8192}, 32}, {{INT_MAX, INT_MAX}, 32}, {{INT_MAX, 2}, 8},
    };
    for (const auto& c : refused)
    {
        NativeContext context = CreateBitmapContext(c.size, c.bitsPerPixel);
        EXPECT_EQ(context, nullptr) << c.size.width << "x" << c.size.height << " at " << c.bitsPerPixel;
        DestroyBitmapContext(context);
    }

    // The reported depth is that of the stored pixels, so 24 comes back as 32 and 1 as 8.
    const struct
    {
        int asked;
        int reported;
    } made[] = {{32, 32}, {24, 32}, {16, 16}, {8, 8}, {1, 8}};
    for (const auto& c : made)
    {
        NativeContext context = CreateBitmapContext({7, 3}, c.asked);
        // An assertion, because the queries below would otherwise run on a null context.
        ASSERT_NE(context, nullptr) << c.asked;
        EXPECT_EQ(GetBitmapContextBitsPerPixel(context), c.reported);
        EXPECT_EQ(GetBitmapContextSize(context), C2DSize(7, 3));
        EXPECT_EQ(AsBitmapContext(context), context);
        DestroyBitmapContext(context);
    }
}

TEST(NativeBitmapContext, QueriesOnNullAnswerNothing)
{
    EXPECT_EQ(GetBitmapContextSize(nullptr), C2DSize(0, 0));
    EXPECT_EQ(GetBitmapContextData(nullptr), nullptr);
    EXPECT_EQ(GetBitmapContextBitsPerPixel(nullptr), 0);
    EXPECT_EQ(AsBitmapContext(nullptr), nullptr);
    EXPECT_EQ(GetNativeImageSize(nullptr), C2DSize(0, 0));
    // The releases return nothing to compare; getting past them without a crash is the check.
    ReleaseNativeContext(nullptr);
    ReleaseNativeImage(nullptr);
    ReleaseNativeFont(nullptr);
}

TEST(NativeBitmapContext, TopDownStartsZeroAndCountsFromTheTopLeft)
{
    for (int bitsPerPixel : {32, 16, 8})
    {
        NativeContext context = CreateTopDownBitmapContext({10, 10}, bitsPerPixel);
        ASSERT_NE(context, nullptr);
        const auto* memory = static_cast<const uint8_t*>(GetBitmapContextData(context));
        // Asking the context for its row length brings any padding bytes into the zero check too.
        const int rowBytes = Platform::Graphics::GetContextBytesPerRow(context);
        for (int i = 0; i < rowBytes * 10; ++i)
            ASSERT_EQ(memory[i], 0) << bitsPerPixel << " bits, byte " << i;
        DestroyBitmapContext(context);
    }

    NativeContext context = CreateTopDownBitmapContext({10, 10}, 32);
    Platform::Graphics::SetFillColor(context, {1.0, 0.0, 0.0, 1.0});
    // The rectangle starts at x 1, y 2 and is 3 wide and 4 high, so it covers columns 1 to 3 and
    // rows 2 to 5. Counted from the bottom, it would land in memory rows 4 to 7 instead.
    Platform::Graphics::FillRect(context, {1, 2, 3, 4});
    const auto* memory = static_cast<const uint8_t*>(GetBitmapContextData(context));
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            const uint8_t* pixel = memory + y * 40 + x * 4;
            const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 5;
            // Opaque red is stored as blue, green, red, alpha. Untouched pixels stay zero in all
            // four bytes, alpha included.
            const std::vector<uint8_t> expected =
                inside ? std::vector<uint8_t>{0, 0, 255, 255} : std::vector<uint8_t>(4, 0);
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), expected) << x << "," << y;
        }
    }
    DestroyBitmapContext(context);
}

TEST(NativeImage, SizeIsTheImagesPixels)
{
    // Five pixels of four bytes make the 20-byte rows passed below. The vector keeps ownership of
    // the memory and outlives the image.
    std::vector<uint8_t> pixels(5 * 3 * 4);
    NativeImage image = Platform::Graphics::CreateImage(5, 3, 8, 32, 20, ColorSpace::Rgb, 0x2002, pixels.data(),
                                                        nullptr, nullptr);
    EXPECT_EQ(GetNativeImageSize(image), C2DSize(5, 3));
    ReleaseNativeImage(image);
}

namespace
{
struct SStub
{
    int releases = 0;
};

void ReleaseStub(void* handle)
{
    ++static_cast<SStub*>(handle)->releases;
}

void CountImageRelease(void* callbackContext, void*)
{
    ++*static_cast<int*>(callbackContext);
}
} // namespace

TEST(SharedNativeRef, EveryShareTakenOrGivenBackFiresAndTheLastReleasesOnce)
{
    SStub stub;
    auto* record = new CSharedNativeRef(&stub, &ReleaseStub);
    EXPECT_EQ(record->GetCount(), 1);
    // The inner scope ends the counter while the record still holds a share, so it is gone before
    // the last Release.
    EXPECT_EQ(record->GetHandle(), &stub);
    {
        CEventCounter changes(record->GetChangedEvent());
        record->AddRef();
        record->AddRef();
        EXPECT_EQ(changes.Take(), 2);
        EXPECT_EQ(record->GetCount(), 3);
        record->Release();
        record->Release();
        // Take also resets the tally: this is 2 for the two releases, not 4 with the earlier
        // AddRefs.
        EXPECT_EQ(changes.Take(), 2);
        EXPECT_EQ(stub.releases, 0);
    }
    record->Release();
    EXPECT_EQ(stub.releases, 1);
}

TEST(SharedNativeRef, LastShareOfAnImageRunsItsReleaseCallbackOnce)
{
    std::vector<uint8_t> pixels(4);
    int callbacks = 0;
    NativeImage image = Platform::Graphics::CreateImage(1, 1, 8, 32, 4, ColorSpace::Rgb, 0x2002, pixels.data(),
                                                        &CountImageRelease, &callbacks);
    // The record starts with two shares, so the first Release leaves one and must not reach the
    // callback.
    auto* record = new CSharedNativeRef(image, 2);
    EXPECT_EQ(record->GetImage(), image);
    record->Release();
    EXPECT_EQ(callbacks, 0);
    record->Release();
    EXPECT_EQ(callbacks, 1);
}

TEST(SharedNativeRef, ANullHandleIsNeverReleased)
{
    auto* record = new CSharedNativeRef(static_cast<void*>(nullptr), &ReleaseStub);
    record->Release(); // ReleaseStub would crash on null
    // No value is compared; reaching this point is the result.
    SUCCEED();
}
