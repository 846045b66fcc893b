/*
 * Implements bitmaps as counted shares of a record that holds one bitmap context. Size, depth and
 * pixels are read from that context at each call, so the shares of a record see the same pixels.
 * The pixel memory is freed by the last share to let go, just before the record is released.
 * Giving a bitmap another context or size moves that one share to a new record and leaves the
 * others on the old one.
 */
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvak::Graphics
{
namespace
{
// Whether the alpha byte (the fourth) of each of the count 32-bit pixels is all ones. The pixels
// are folded into one mask, so that the loop has no branch but its own.
bool AllAlphasFull(const uint8_t* pixels, std::size_t count)
{
    // All ones changes nothing in an AND, so without SSE2 this value has no effect and the last
    // loop tests each pixel.
    uint32_t all = 0xFFFFFFFFU;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels a turn into four masks, then four at a time.
    const auto load = [pixels](std::size_t at) {
        // An unaligned load, because an area may begin at any pixel of a row.
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at * 4));
    };
    __m128i wide = _mm_set1_epi32(-1);
    __m128i masks[4] = {wide, wide, wide, wide};
    // For 23 pixels this loop takes 16, the next takes 4, and the byte loop after them takes the
    // last 3.
    for (; i + 16 <= count; i += 16)
    {
        masks[0] = _mm_and_si128(masks[0], load(i));
        masks[1] = _mm_and_si128(masks[1], load(i + 4));
        masks[2] = _mm_and_si128(masks[2], load(i + 8));
        masks[3] = _mm_and_si128(masks[3], load(i + 12));
    }
    wide = _mm_and_si128(_mm_and_si128(masks[0], masks[1]), _mm_and_si128(masks[2], masks[3]));
    for (; i + 4 <= count; i += 4)
        wide = _mm_and_si128(wide, load(i));
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), wide);
    // Each lane has gathered whole pixels, so one AND over the four keeps the bits that were set
    // in all pixels read so far.
    all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    uint8_t rest = 0xFF;
    for (; i < count; ++i)
        rest &= pixels[i * 4 + 3];
    // Copied back to bytes so that index 3 is the alpha byte in memory order, whatever the byte
    // order of the machine.
    uint8_t folded[4];
    std::memcpy(folded, &all, sizeof folded);
    return (folded[3] & rest) == 0xFF;
}
} // namespace

bool IsOpaqueIn(const IBitmap& bitmap, const Core::C2DRectangle& area)
{
    const auto* memory = static_cast<const uint8_t*>(bitmap.GetConstData());
    const Core::C2DSize size = bitmap.GetSize();
    // The far edges are compared by subtraction, since x + width could overflow. In a bitmap 100
    // wide, an area at x 90 with width 20 fails because 90 > 80.
    if (memory == nullptr || bitmap.GetBitsPerPixel() != 32 || area.width <= 0 || area.height <= 0 || area.x < 0 ||
        area.y < 0 || area.x > size.width - area.width || area.y > size.height - area.height)
        return false;
    const auto rowBytes = static_cast<std::size_t>(GetBitmapContextBytesPerRow(bitmap.GetNativeContext()));
    const uint8_t* row = memory + static_cast<std::size_t>(area.y) * rowBytes + static_cast<std::size_t>(area.x) * 4;
    for (int y = 0; y < area.height; ++y, row += rowBytes)
    {
        // The first row with a lower alpha settles the answer; later rows are not read.
        if (!AllAlphasFull(row, static_cast<std::size_t>(area.width)))
            return false;
    }
    return true;
}

CBitmap::CBitmap(NativeContext context) : m_record(new CSharedNativeRef(context)) {}

CBitmap::CBitmap(CSharedNativeRef& record) : m_record(&record)
{
    record.AddRef();
}

CBitmap::~CBitmap()
{
    LetGo();
}

// The count and the pixel pointer are read before Release, which may end the record. m_record is
// null afterwards, so the caller must be ending or store a new record at once.
void CBitmap::LetGo()
{
    // The last holder frees the pixel memory, which the context does not own.
    if (m_record->GetCount() == 1)
        delete[] static_cast<uint8_t*>(GetBitmapContextData(m_record->GetContext()));
    m_record->Release();
    m_record = nullptr;
}

// The context passed must not be the one held here as the last share, because LetGo runs first and
// would free its pixels.
void CBitmap::AttachContext(NativeContext context)
{
    LetGo();
    m_record = new CSharedNativeRef(context);
}

void CBitmap::SetSize(const Core::C2DSize& size)
{
    // The depth is read while the old context is still held; AttachContext lets go of it only
    // after the new one is made.
    if (size.width > 0 && size.height > 0)
        AttachContext(CreateTopDownBitmapContext(size, GetBitsPerPixel()));
    else
        AttachContext(nullptr);
}

NativeContext CBitmap::GetNativeContext() const
{
    return m_record->GetContext();
}

Core::C2DSize CBitmap::GetSize() const
{
    return GetBitmapContextSize(m_record->GetContext());
}

int CBitmap::GetBitsPerPixel() const
{
    return GetBitmapContextBitsPerPixel(m_record->GetContext());
}

const void* CBitmap::GetConstData() const
{
    return GetBitmapContextData(m_record->GetContext());
}

void* CBitmap::GetData()
{
    return GetBitmapContextData(m_record->GetContext());
}

IDrawSurface* CBitmap::GetConstDrawSurface() const
{
    return CBitmapSurface::CreateForBitmap(*this);
}

IDrawSurface* CBitmap::GetDrawSurface()
{
    return CBitmapSurface::CreateForBitmap(*this);
}

void CBitmap::Clear()
{
    void* memory = GetData();
    if (memory == nullptr)
        return;
    const Core::C2DSize size = GetSize();
    // The context's own rows, which for an offscreen reach past the pixels.
    const auto rowBytes = static_cast<std::size_t>(GetBitmapContextBytesPerRow(m_record->GetContext()));
    // Rows are cleared whole, padding included, in one run of rowBytes times height.
    std::memset(memory, 0, rowBytes * static_cast<std::size_t>(size.height));
}

void CBitmap::Clear(const Core::C2DRectangle& area)
{
    auto* memory = static_cast<uint8_t*>(GetData());
    const int bitsPerPixel = GetBitsPerPixel();
    // Rows are cleared by bytes below, so a pixel has to fill whole bytes.
    if (memory == nullptr || bitsPerPixel % 8 != 0)
        return;
    const Core::C2DSize size = GetSize();
    // Cut to the bitmap first, so the offsets below are never negative: (-5, -5) with size 20 by
    // 20 over a 10 by 10 bitmap leaves (0, 0) with 10 by 10.
    const Core::C2DRectangle part = area.Intersect({{0, 0}, size});
    if (part.width <= 0 || part.height <= 0)
        return;
    const auto rowBytes = static_cast<std::size_t>(GetBitmapContextBytesPerRow(m_record->GetContext()));
    const auto pixelBytes = static_cast<std::size_t>(bitsPerPixel / 8);
    // With 64 bytes a row and 4 a pixel, a part at (2, 3) starts 3 * 64 + 2 * 4 = 200 bytes in.
    uint8_t* row = memory + static_cast<std::size_t>(part.y) * rowBytes + static_cast<std::size_t>(part.x) * pixelBytes;
    const std::size_t length = static_cast<std::size_t>(part.width) * pixelBytes;
    for (int y = 0; y < part.height; ++y, row += rowBytes)
        std::memset(row, 0, length);
}

IImage* CBitmap::CreateImage()
{
    return new CSharedImage(CreateImageSharingBitmap(*m_record));
}

IRGBPixelAccess* CBitmap::GetPixelAccess()
{
    const Core::C2DSize size = GetSize();
    return CreateDIBPixelAccess(GetData(), GetBitsPerPixel(), size.width, size.height,
                                GetBitmapContextBytesPerRow(m_record->GetContext()));
}

IRGBPixelAccess* CBitmap::GetConstPixelAccess() const
{
    const Core::C2DSize size = GetSize();
    return CreateDIBPixelAccess(GetBitmapContextData(m_record->GetContext()), GetBitsPerPixel(), size.width,
                                size.height, GetBitmapContextBytesPerRow(m_record->GetContext()));
}

ISharedBitmap* CSharedBitmap::Share()
{
    // The new object is the caller's to delete and raises the share count by one.
    return new CSharedBitmap(*m_record);
}

ISharedBitmap* CSharedBitmap::Share() const
{
    return new CSharedBitmap(*m_record);
}

int CSharedBitmap::GetShareCount() const
{
    return m_record->GetCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateTopDownBitmapContext(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    // The depth is remembered whenever it is read from a context, so a bitmap that has since lost
    // its pixels answers the last depth read, and SetSize can use that for new pixels.
    if (m_record->GetContext() != nullptr)
        m_bitsPerPixel = CBitmap::GetBitsPerPixel();
    return m_bitsPerPixel;
}

NativeContext CBitmapAdapter::Detach()
{
    // The emptied record leaves LetGo no pixel memory to free, so the context's owner keeps it.
    return static_cast<NativeContext>(m_record->TakeHandle());
}
} // namespace Orvak::Graphics
