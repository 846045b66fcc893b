/*
 * Checks bitmaps down to their bytes: the row length and pixel layout of each format, what
 * clearing touches, who keeps the pixels alive, and whether drawing from one bitmap to another
 * gives the expected result. Most tests write through a pixel access or a draw surface and then
 * read the raw memory, or the other way round. Clearing is tested inside a buffer with guard
 * bytes, so a write outside the pixels is seen. Pixel memory is shared by count between bitmaps
 * and images, while an adapter only borrows a context that its user must release.
 */
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"
#include "Platform/Graphics/Context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;

namespace
{
const uint8_t* BitmapBytes(const IBitmap& bitmap)
{
    return static_cast<const uint8_t*>(bitmap.GetConstData());
}

// Bitmap memory of `bitsPerPixel` inside a buffer with guard bytes on both sides, seen through an
// adapter; the adapter is detached and the context released by the destructor.
class CGuardedBitmap
{
public:
    static constexpr std::size_t kGuard = 16;

    CGuardedBitmap(int width, int height, int bitsPerPixel)
    {
        uint32_t info = 0;
        Platform::Graphics::ColorSpace space = Platform::Graphics::ColorSpace::Rgb;
        int bitsPerComponent = 8;
        // Fills in the row length, component size, colour space and flags that the context below
        // needs for this depth.
        GetNativePixelLayout(bitsPerPixel, width, info, space, m_rowBytes, bitsPerComponent);
        // Guards and pixels get the same filler, so a cleared byte differs from an untouched one
        // wherever it lies. For 7 x 3 pixels of 32 bits the buffer has 2 * 16 + 28 * 3 = 116
        // bytes.
        m_buffer.assign(kGuard * 2 + std::size_t(m_rowBytes) * height, 0xAB);
        // The context starts behind the first guard and knows nothing of either.
        NativeContext context = Platform::Graphics::CreateBitmapContext(
            m_buffer.data() + kGuard, width, height, bitsPerComponent, m_rowBytes, space, info);
        m_adapter = std::make_unique<CBitmapAdapter>(context);
    }
    // Detaching first takes the context away from the adapter, so it is released once, here. The
    // pixels belong to the vector, which is destroyed only after this body.
    ~CGuardedBitmap() { ReleaseNativeContext(m_adapter->Detach()); }

    CBitmapAdapter& Bitmap() { return *m_adapter; }
    const std::vector<uint8_t>& Buffer() const { return m_buffer; }
    int RowBytes() const { return m_rowBytes; }

private:
    std::vector<uint8_t> m_buffer;
    int m_rowBytes = 0;
    std::unique_ptr<CBitmapAdapter> m_adapter;
};
} // namespace

TEST(DIBBitmap, AnEmptySizeGivesABitmapWithoutPixels)
{
    // One side of zero is enough to leave no pixels, and the size is then reported as 0 x 0 and
    // not as the 0 x 10 asked for.
    CDIBBitmap bitmap({0, 10}, 32);
    EXPECT_EQ(bitmap.GetNativeContext(), nullptr);
    EXPECT_EQ(bitmap.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.GetConstData(), nullptr);
    // The caller owns the access that is returned, hence the unique_ptr even where null is
    // expected.
    EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(bitmap.GetPixelAccess()), nullptr);
    EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(bitmap.GetConstPixelAccess()), nullptr);
    EXPECT_EQ(bitmap.GetDrawSurface(), nullptr);
    EXPECT_EQ(bitmap.GetConstDrawSurface(), nullptr);
    // With no memory to write, this must simply return.
    bitmap.Clear();
    // An image of no pixels is an empty image.
    std::unique_ptr<IImage> image(bitmap.CreateImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetNativeImage(), nullptr);
    EXPECT_EQ(image->GetSize(), C2DSize(0, 0));

    // A depth without a layout also gives no pixels, but the depth asked for is still reported.
    CDIBBitmap unsupported({4, 4}, 12);
    EXPECT_EQ(unsupported.GetData(), nullptr);
    EXPECT_EQ(unsupported.GetBitsPerPixel(), 12);
}

TEST(DIBBitmap, RequestsOf24And1BitGetThe32And8BitLayouts)
{
    // Rows are rounded up to a multiple of 4 bytes. Five pixels take 5 * 4 = 20 bytes in 32 bits,
    // 10 rounded up to 12 in 16 bits, and 5 rounded up to 8 in 8 bits.
    const struct
    {
        int asked;
        int reported;
        int rowBytes;
    } cases[] = {{24, 32, 20}, {32, 32, 20}, {1, 8, 8}, {8, 8, 8}, {16, 16, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        CDIBBitmap bitmap({5, 3}, c.asked);
        EXPECT_EQ(bitmap.GetSize(), C2DSize(5, 3));
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.reported);
        EXPECT_EQ(GetDIBRowBytes(c.reported, 5), std::size_t(c.rowBytes));
        std::unique_ptr<IRGBPixelAccess> access(bitmap.GetPixelAccess());
        ASSERT_NE(access, nullptr);
        // A fresh bitmap is zeroed: black, and in 32 bits every alpha byte 0.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(access->GetPixel({x, y}), CRGBColor(0, 0, 0));
        // Goes over the raw memory as well, which includes the alpha bytes and the padding that
        // GetPixel does not show.
        for (int i = 0; i < c.rowBytes * 3; ++i)
            EXPECT_EQ(BitmapBytes(bitmap)[i], 0) << i;
    }
    CDIBBitmap asked24({5, 3}, 24);
    std::unique_ptr<IRGBPixelAccess> access(asked24.GetPixelAccess());
    // The kind of access shows that a 24-bit request really works on 32-bit pixels and does not
    // merely report that depth.
    EXPECT_NE(dynamic_cast<TDIBPixelAccess<CDIB32BGRIterator>*>(access.get()), nullptr);
}

TEST(DIBBitmap, SetPixelStoresEachFormatsLayout)
{
    const CRGBColor color(200, 100, 50);
    // In 32 bits the bytes are blue, green, red and alpha. In 16 bits each channel keeps its upper
    // five bits: 200, 100 and 50 become 25, 12 and 6, packed as 25 * 1024 + 12 * 32 + 6 = 0x6586
    // with the low byte first, and read back as 200, 96 and 48. In 8 bits one grey byte serves all
    // three channels.
    const struct
    {
        int bitsPerPixel;
        int offset; // of pixel (2, 1) in a 7-pixel-wide bitmap
        std::vector<uint8_t> bytes;
        CRGBColor readBack;
    } cases[] = {
        {32, 28 + 8, {50, 100, 200, 255}, {200, 100, 50}},
        {16, 16 + 4, {0x86, 0x65}, {200, 96, 48}},
        {8, 8 + 2, {112}, {112, 112, 112}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bitsPerPixel);
        CDIBBitmap bitmap({7, 3}, c.bitsPerPixel);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.GetPixelAccess());
        ASSERT_NE(access, nullptr);
        access->SetPixel({2, 1}, color);
        EXPECT_EQ(std::vector<uint8_t>(BitmapBytes(bitmap) + c.offset, BitmapBytes(bitmap) + c.offset + c.bytes.size()),
                  c.bytes);
        EXPECT_EQ(access->GetPixel({2, 1}), c.readBack);
        // The pixels to the left and above must stay black, which would show a write that is too
        // wide or in the wrong row.
        EXPECT_EQ(access->GetPixel({1, 1}), CRGBColor(0, 0, 0));
        EXPECT_EQ(access->GetPixel({2, 0}), CRGBColor(0, 0, 0));
    }
}

TEST(DIBBitmap, TwentyFourBitMemoryIsReadAndWrittenInPlace)
{
    // Three pixels of 3 bytes make 9, rounded up to rows of 12. Pixel (2, 1) therefore starts at
    // 12 + 2 * 3 = 18.
    std::vector<uint8_t> memory(12 * 2, 0);
    TDIBPixelAccess<CDIB24BGRIterator> access(memory.data(), 3, 2, 12);
    access.SetPixel({2, 1}, {200, 100, 50});
    EXPECT_EQ(memory[12 + 6], 50);
    EXPECT_EQ(memory[12 + 7], 100);
    EXPECT_EQ(memory[12 + 8], 200);
    EXPECT_EQ(access.GetPixel({2, 1}), CRGBColor(200, 100, 50));
    // Bit 15 of a 16-bit pixel is ignored on reading.
    uint8_t word[2] = {0x86, 0xE5};
    // The two bytes form 0xE586, which is 0x6586 with the top bit set, so the colour is the same
    // as without it.
    EXPECT_EQ(TDIBPixelAccess<CDIB16BGRIterator>(word, 1, 1, 2).GetPixel({0, 0}), CRGBColor(200, 96, 48));
}

TEST(DIBBitmap, ClearZeroesExactlyTheRowsOfTheFormat)
{
    for (int bitsPerPixel : {8, 16, 32})
    {
        SCOPED_TRACE(bitsPerPixel);
        CGuardedBitmap guarded(7, 3, bitsPerPixel);
        const std::size_t rowBytes = GetDIBRowBytes(bitsPerPixel, 7);
        EXPECT_EQ(rowBytes, std::size_t(guarded.RowBytes()));
        // Seven pixels take 7, 14 and 28 bytes; the first two are rounded up to 8 and 16, so these
        // rows end in padding.
        EXPECT_EQ(rowBytes, bitsPerPixel == 8 ? 8u : bitsPerPixel == 16 ? 16u : 28u);
        guarded.Bitmap().Clear();
        const auto& buffer = guarded.Buffer();
        const std::size_t end = CGuardedBitmap::kGuard + rowBytes * 3;
        for (std::size_t i = 0; i < buffer.size(); ++i)
        {
            // The padding counts as inside: a full clear zeroes whole rows, whereas clearing an
            // area leaves the padding alone.
            const bool inside = i >= CGuardedBitmap::kGuard && i < end;
            EXPECT_EQ(buffer[i], inside ? 0 : 0xAB) << i;
        }
    }
}

TEST(SharedBitmap, TheLastHolderFreesThePixels)
{
    // Made with new so that it can be deleted by hand while the second holder is still in use.
    auto* first = new CDIBBitmap({4, 4}, 32);
    std::unique_ptr<IRGBPixelAccess>(first->GetPixelAccess())->SetPixel({3, 3}, {1, 2, 3});
    std::unique_ptr<ISharedBitmap> second(first->Share());
    EXPECT_EQ(first->GetShareCount(), 2);
    EXPECT_EQ(second->GetShareCount(), 2);
    // Sharing hands out the same memory, not a copy.
    EXPECT_EQ(second->GetData(), first->GetData());
    delete first;
    EXPECT_EQ(second->GetShareCount(), 1);
    // The pixels are still there (ASan would report a read of freed memory).
    EXPECT_EQ(std::unique_ptr<IRGBPixelAccess>(second->GetConstPixelAccess())->GetPixel({3, 3}),
              CRGBColor(1, 2, 3));
    second.reset(); // frees them: LeakSanitizer would report them otherwise
}

TEST(SharedBitmap, AnImageKeepsThePixelsAfterEveryBitmapIsGone)
{
    auto* bitmap = new CDIBBitmap({3, 2}, 32);
    std::unique_ptr<IRGBPixelAccess>(bitmap->GetPixelAccess())->SetPixel({0, 0}, {9, 8, 7});
    std::unique_ptr<ISharedBitmap> share(bitmap->Share());
    const auto* pixels = static_cast<const uint8_t*>(bitmap->GetConstData());
    std::unique_ptr<IImage> image(bitmap->CreateImage());
    ASSERT_NE(image->GetNativeImage(), nullptr);
    EXPECT_EQ(image->GetSize(), C2DSize(3, 2));
    EXPECT_EQ(image->GetBitsPerPixel(), 32);
    // The bitmap, its share and the image each count as a holder.
    EXPECT_EQ(share->GetShareCount(), 3);
    delete bitmap;
    share.reset();
    // The image reads the same memory, which is still alive.
    EXPECT_EQ(pixels[0], 7);
    EXPECT_EQ(pixels[2], 9);
    image.reset(); // frees the pixels with the record
}

TEST(BitmapAdapter, ADetachedAdapterFreesNothing)
{
    NativeContext context = CreateBitmapContext({2, 2}, 32);
    // Fetched while the context exists, because the pixels are freed separately after it at the
    // end of the test.
    auto* memory = static_cast<uint8_t*>(GetBitmapContextData(context));
    {
        CBitmapAdapter adapter(context);
        EXPECT_EQ(adapter.GetData(), memory);
        // Detach gives back the context and leaves the adapter empty, so the end of the block has
        // nothing to free.
        EXPECT_EQ(adapter.Detach(), context);
        EXPECT_EQ(adapter.GetNativeContext(), nullptr);
        EXPECT_EQ(adapter.GetData(), nullptr);
    }
    memory[0] = 1; // still ours
    EXPECT_EQ(GetBitmapContextSize(context), C2DSize(2, 2));
    // The context goes before the memory it draws into; releasing it does not free that memory.
    ReleaseNativeContext(context);
    delete[] memory;
}

TEST(DIBBitmap, SetSizeGivesNewZeroedPixelsOrNone)
{
    CDIBBitmap bitmap({2, 2}, 16);
    // Leaves a mark that must not show up again after the new sizes.
    std::unique_ptr<IRGBPixelAccess>(bitmap.GetPixelAccess())->SetPixel({0, 0}, {255, 255, 255});
    // An empty size drops the pixels but keeps the depth, which the next SetSize uses again.
    bitmap.SetSize({0, 5});
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
    bitmap.SetSize({3, 4});
    EXPECT_EQ(bitmap.GetSize(), C2DSize(3, 4));
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
    // Three 16-bit pixels take 6 bytes, rounded up to 8, so four rows make 32 bytes to check.
    for (std::size_t i = 0; i < GetDIBRowBytes(16, 3) * 4; ++i)
        EXPECT_EQ(BitmapBytes(bitmap)[i], 0) << i;
    bitmap.SetSize({5, 5});
    EXPECT_EQ(bitmap.GetShareCount(), 1);
}

TEST(DIBBitmap, AnOffscreenWithLongerRowsDrawsClearsAndShowsTheSamePixels)
{
    // 128 pixels: 512 bytes a row packed, which an offscreen (a 24-bit request) does not keep.
    const C2DSize size(128, 40);
    CDIBBitmap offscreen(size, 24);
    CDIBBitmap packed(size, 32);
    // Asserted first because the comparison means something only if the two bitmaps differ in row
    // length: 576 bytes against 512.
    ASSERT_EQ(GetBitmapContextBytesPerRow(offscreen.GetNativeContext()), 128 * 4 + 64);
    ASSERT_EQ(GetBitmapContextBytesPerRow(packed.GetNativeContext()), 128 * 4);
    const auto draw = [](IBitmap& bitmap) {
        const std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
        surface->SetFillColor(CRGBColor(20, 30, 40));
        surface->FillRectangle({0, 0, 128, 40});
        surface->SetColor(CRGBColor(250, 120, 10));
        // Steep lines run down columns, shallow ones along rows, one down the last column.
        surface->DrawLine(Orvak::Core::C2DFloatPoint(3.5f, 0.0f), Orvak::Core::C2DFloatPoint(9.25f, 39.0f));
        surface->DrawLine(Orvak::Core::C2DFloatPoint(0.0f, 20.3f), Orvak::Core::C2DFloatPoint(127.0f, 25.8f));
        surface->DrawLine(C2DPoint(127, 0), C2DPoint(127, 39));
    };
    // Shown through an image, as a window shows its offscreen: rows are read as they are laid out.
    const auto shown = [&size](IBitmap& bitmap) {
        // The target is packed whichever bitmap is shown, so the two results can be compared byte
        // for byte, 512 * 40 of them.
        CDIBBitmap target(size, 32);
        const std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
        surface->DrawBitmap(bitmap, C2DPoint(0, 0), C2DPoint(0, 0), size, 255);
        const auto* bytes = static_cast<const uint8_t*>(target.GetConstData());
        return std::vector<uint8_t>(bytes, bytes + std::size_t(128 * 4 * 40));
    };
    // Compares pixel by pixel through the access, because equal pixels lie at different offsets in
    // the two bitmaps.
    const auto samePixels = [&size](IBitmap& a, IBitmap& b) {
        const std::unique_ptr<IRGBPixelAccess> first(a.GetConstPixelAccess());
        const std::unique_ptr<IRGBPixelAccess> second(b.GetConstPixelAccess());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (first->GetPixel({x, y}) != second->GetPixel({x, y}))
                    return false;
        return true;
    };
    draw(offscreen);
    draw(packed);
    EXPECT_TRUE(samePixels(offscreen, packed));
    EXPECT_EQ(shown(offscreen), shown(packed));

    // Written through the pixel access, and cleared to the last row.
    {
        const std::unique_ptr<IRGBPixelAccess> a(offscreen.GetPixelAccess());
        const std::unique_ptr<IRGBPixelAccess> b(packed.GetPixelAccess());
        // In the last pixel a wrong row length does the most harm: its offset is 39 * 576 + 508 =
        // 22972 in the one and 39 * 512 + 508 = 20476 in the other.
        a->SetPixel({127, 39}, CRGBColor(1, 2, 3));
        b->SetPixel({127, 39}, CRGBColor(1, 2, 3));
    }
    EXPECT_EQ(shown(offscreen), shown(packed));
    // A clear that counted packed rows would stop after 40 * 512 = 20480 bytes, within row 35 of
    // the longer layout, and leave the pixel written above.
    offscreen.Clear();
    packed.Clear();
    EXPECT_TRUE(samePixels(offscreen, packed));
    EXPECT_EQ(shown(offscreen), shown(packed));
    const std::unique_ptr<IRGBPixelAccess> cleared(offscreen.GetConstPixelAccess());
    EXPECT_EQ(cleared->GetPixel({127, 39}), CRGBColor(0, 0, 0));
}

TEST(DIBBitmap, ClearOfAnAreaZeroesItsPixelsInsideTheBitmapAndNothingElse)
{
    using Orvak::Core::C2DRectangle;
    struct SCase
    {
        C2DRectangle area;
        C2DRectangle cleared;
    };
    // Areas are cut to the 7 x 3 bitmap. The second covers columns -2 to 1 and rows -1 to 1, of
    // which 2 x 2 pixels remain. The huge one spans the whole bitmap, with corners far beyond it
    // on each side. The last four lie outside, are empty or have a negative width, and clear
    // nothing.
    const SCase cases[] = {
        {{1, 1, 3, 1}, {1, 1, 3, 1}},
        {{-2, -1, 4, 3}, {0, 0, 2, 2}},
        {{5, 2, 10, 10}, {5, 2, 2, 1}},
        {{-1000000000, -1000000000, 2000000000, 2000000000}, {0, 0, 7, 3}},
        {{7, 0, 1, 1}, {}},
        {{0, 3, 7, 1}, {}},
        {{0, 0, 0, 3}, {}},
        {{2, 1, -2, 1}, {}},
    };
    for (int bitsPerPixel : {8, 16, 32})
    {
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << bitsPerPixel << " bits, area " << c.area.x << "," << c.area.y << " "
                                            << c.area.width << "x" << c.area.height);
            CGuardedBitmap guarded(7, 3, bitsPerPixel);
            guarded.Bitmap().Clear(c.area);
            const auto& buffer = guarded.Buffer();
            const std::size_t pixelBytes = std::size_t(bitsPerPixel / 8);
            for (std::size_t i = 0; i < buffer.size(); ++i)
            {
                bool zeroed = false;
                if (i >= CGuardedBitmap::kGuard && i < CGuardedBitmap::kGuard + std::size_t(guarded.RowBytes()) * 3)
                {
                    const std::size_t offset = i - CGuardedBitmap::kGuard;
                    const int y = int(offset / std::size_t(guarded.RowBytes()));
                    const int x = int(offset % std::size_t(guarded.RowBytes()) / pixelBytes);
                    // Padding comes out as x = 7 or more and must keep its filler. In 16 bits, for
                    // example, byte 14 of a row gives 14 / 2 = 7.
                    zeroed = x < 7 && x >= c.cleared.x && x < c.cleared.x + c.cleared.width && y >= c.cleared.y &&
                             y < c.cleared.y + c.cleared.height;
                }
                // Stops at the first wrong byte, so that one mistake does not report the whole
                // buffer.
                ASSERT_EQ(buffer[i], zeroed ? 0 : 0xAB) << "byte " << i;
            }
        }
    }
}

namespace
{
// A 32-bit bitmap whose every pixel is opaque but for the ones given, whose alpha byte is 254.
// 37 pixels a row: whole blocks of pixels and one left over.
std::unique_ptr<CDIBBitmap> OpaqueBitmapWithHoles(const std::vector<C2DPoint>& holes)
{
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(37, 3), 32);
    {
        const std::unique_ptr<IDrawSurface> surface(bitmap->GetDrawSurface());
        surface->SetFillColor(CRGBColor(10, 200, 30));
        surface->FillRectangle({0, 0, 37, 3});
    }
    auto* bytes = static_cast<uint8_t*>(bitmap->GetData());
    const int rowBytes = GetBitmapContextBytesPerRow(bitmap->GetNativeContext());
    // Alpha is the last of a pixel's four bytes. 254 is the closest value to opaque, so a check
    // that is only nearly exact would miss it.
    for (const C2DPoint& hole : holes)
        bytes[hole.y * rowBytes + hole.x * 4 + 3] = 254;
    return bitmap;
}
} // namespace

TEST(Bitmap, IsOpaqueInLooksAtEveryPixelOfTheAreaAndOnlyThere)
{
    using Orvak::Core::C2DRectangle;
    struct SCase
    {
        const char* name;
        std::vector<C2DPoint> holes;
        C2DRectangle area;
        bool opaque;
    };
    // The hole is tried in the left-over pixel 36, inside a block and at the very start, then just
    // outside the area on several sides. The odd area covers columns 3 to 9 and ends on its hole.
    // An area that is empty or leaves the bitmap is not cut to fit but answered with false, as
    // with 30 + 8 = 38 columns out of 37.
    const SCase cases[] = {
        {"all opaque", {}, {0, 0, 37, 3}, true},
        {"hole in the last pixel of a row", {{36, 1}}, {0, 0, 37, 3}, false},
        {"hole in a block", {{17, 2}}, {0, 0, 37, 3}, false},
        {"hole in the first pixel", {{0, 0}}, {0, 0, 37, 3}, false},
        {"area left of the hole", {{17, 2}}, {0, 0, 17, 3}, true},
        {"area right of the hole", {{17, 2}}, {18, 1, 19, 2}, true},
        {"area above the hole", {{17, 2}}, {0, 0, 37, 2}, true},
        {"area of the hole alone", {{17, 2}}, {17, 2, 1, 1}, false},
        {"odd area ending on the hole", {{9, 1}}, {3, 1, 7, 1}, false},
        {"empty area", {}, {0, 0, 0, 3}, false},
        {"area past the right edge", {}, {30, 0, 8, 3}, false},
        {"area past the bottom edge", {}, {0, 1, 37, 3}, false},
        {"area before the left edge", {}, {-1, 0, 2, 2}, false},
        {"huge area", {}, {0, 0, 2147483647, 2147483647}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto bitmap = OpaqueBitmapWithHoles(c.holes);
        EXPECT_EQ(IsOpaqueIn(*bitmap, c.area), c.opaque);
    }
    // Other formats and a bitmap without pixels are never called opaque.
    CDIBBitmap grey(C2DSize(8, 8), 8);
    // Every byte is at its highest value, so the answer can only come from the format.
    std::memset(grey.GetData(), 0xFF, std::size_t(GetBitmapContextBytesPerRow(grey.GetNativeContext())) * 8);
    EXPECT_FALSE(IsOpaqueIn(grey, {0, 0, 8, 8}));
    CDIBBitmap none(C2DSize(0, 0), 32);
    EXPECT_FALSE(IsOpaqueIn(none, {0, 0, 1, 1}));
}

TEST(DrawSurface, ABitmapIsDrawnAsTheSameImageBlendedWhetherItsPartIsOpaqueOrNot)
{
    // Left half opaque in varied colours, right half translucent down to fully clear.
    CDIBBitmap picture(C2DSize(12, 6), 32);
    {
        auto* bytes = static_cast<uint8_t*>(picture.GetData());
        const int rowBytes = GetBitmapContextBytesPerRow(picture.GetNativeContext());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
            {
                uint8_t* pixel = bytes + y * rowBytes + x * 4;
                // Columns 6 to 11 get alpha 0, 50, 100 and so on up to 250.
                const uint8_t alpha = x < 6 ? 255 : uint8_t((x - 6) * 50);
                // Colours are scaled by alpha, so no channel exceeds it, as premultiplied pixels
                // require. At x = 8 alpha is 100 and blue is 100 * 9 / 13 = 69.
                pixel[0] = uint8_t(alpha * (x + 1) / 13);
                pixel[1] = uint8_t(alpha * (y + 1) / 7);
                pixel[2] = uint8_t(alpha / 2);
                pixel[3] = alpha;
            }
    }
    // Drawing this image is the yardstick that both forms of DrawBitmap are measured against.
    const std::unique_ptr<IImage> reference(picture.CreateImage());
    // A backdrop of its own translucent pixels, which a copy would lose and a blend keeps in part.
    const auto backdrop = [] {
        auto target = std::make_unique<CDIBBitmap>(C2DSize(12, 6), 32);
        auto* bytes = static_cast<uint8_t*>(target->GetData());
        const int rowBytes = GetBitmapContextBytesPerRow(target->GetNativeContext());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
            {
                uint8_t* pixel = bytes + y * rowBytes + x * 4;
                // Stays between 40 and 239, so the backdrop is nowhere opaque and nowhere clear.
                const uint8_t alpha = uint8_t(40 + (x * 7 + y * 31) % 200);
                pixel[0] = uint8_t(alpha / 3);
                pixel[1] = alpha;
                pixel[2] = uint8_t(alpha / 5);
                pixel[3] = alpha;
            }
        return target;
    };
    const auto pixels = [](const CDIBBitmap& bitmap) {
        const auto* bytes = BitmapBytes(bitmap);
        return std::vector<uint8_t>(bytes, bytes + std::size_t(GetBitmapContextBytesPerRow(bitmap.GetNativeContext())) * 6);
    };
    struct SCase
    {
        const char* name;
        C2DPoint source;
        C2DPoint destination;
        C2DSize size;
    };
    // The first two parts have only alpha 255 and the third has none of it. The fourth mixes both
    // kinds, and the last asks for columns up to 14 and eight rows from a picture of 12 x 6.
    const SCase cases[] = {
        {"the opaque half", {0, 0}, {3, 0}, {6, 6}},
        {"an opaque part inside it", {1, 2}, {5, 3}, {4, 2}},
        {"the translucent half", {6, 0}, {0, 0}, {6, 6}},
        {"the whole bitmap", {0, 0}, {0, 0}, {12, 6}},
        {"a part reaching past the bitmap", {3, 0}, {0, 0}, {12, 8}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three equal backdrops, one for each way of drawing, so that only the drawing can make
        // them differ.
        const auto blended = backdrop();
        const auto plain = backdrop();
        const auto full = backdrop();
        {
            const std::unique_ptr<IDrawSurface> surface(blended->GetDrawSurface());
            surface->DrawImage(*reference, c.source, c.destination, c.size);
        }
        {
            const std::unique_ptr<IDrawSurface> surface(plain->GetDrawSurface());
            // Leaves the last argument at its default, which must give the same result as the
            // explicit 255 used next.
            surface->DrawBitmap(picture, c.source, c.destination, c.size);
        }
        {
            const std::unique_ptr<IDrawSurface> surface(full->GetDrawSurface());
            surface->DrawBitmap(picture, c.source, c.destination, c.size, 255);
        }
        EXPECT_EQ(pixels(*plain), pixels(*blended));
        EXPECT_EQ(pixels(*full), pixels(*blended));
    }
}
