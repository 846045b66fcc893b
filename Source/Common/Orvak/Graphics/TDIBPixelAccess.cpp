/*
 * Reads and writes single pixels in raw bitmap memory of 8, 16, 24 or 32 bits a pixel.
 * CreateDIBPixelAccess works out the row length in the format's own unit and picks the matching
 * accessor; after that GetPixel and SetPixel turn a point into a byte offset and convert between
 * the stored bytes and a CRGBColor. An accessor keeps the memory pointer but does not free it, so
 * the memory must outlive the accessor.
 */
#include "Orvak/Graphics/TDIBPixelAccess.h"

#include <algorithm>
#include <cstring>

namespace Orvak::Graphics
{
namespace
{
// Row lengths in the unit of each format.
int64_t DIBRowLength(int bitsPerPixel, int width)
{
    // Widened first, so that 24 * w cannot overflow an int. At width 5 the results are 8 bytes, 6
    // words, 16 bytes and 5 words for 8, 16, 24 and 32 bits.
    const int64_t w = width;
    switch (bitsPerPixel)
    {
    case 8:
        return ((8 * w + 31) / 32) * 4;
    case 16:
        return w + (w & 1);
    case 24:
        return ((24 * w + 31) / 32) * 4;
    case 32:
        return w;
    default:
        return 0;
    }
}

uint8_t* BytesAt(void* memory, int64_t offset)
{
    return static_cast<uint8_t*>(memory) + offset;
}

// Takes the low byte first whatever the machine's byte order, and works at odd addresses too.
uint16_t ReadWord16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}
} // namespace

std::size_t GetDIBRowBytes(int bitsPerPixel, int width)
{
    if (width <= 0)
        return 0;
    const auto length = static_cast<std::size_t>(DIBRowLength(bitsPerPixel, width));
    // Lengths counted in words become bytes here: a 16-bit row of width 5 is 6 words, so 12 bytes.
    switch (bitsPerPixel)
    {
    case 16:
        return length * 2;
    case 32:
        return length * 4;
    default:
        return length;
    }
}

// The point must lie inside the bitmap, here and in the accessors below: the offset is computed
// from it as it stands. The alpha byte is not reported.
template <>
CRGBColor TDIBPixelAccess<CDIB32BGRIterator>::GetPixel(const Core::C2DPoint& point) const
{
    const uint8_t* at = BytesAt(m_memory, (int64_t{point.y} * m_rowLength + point.x) * 4);
    return {at[2], at[1], at[0]};
}

// A written pixel becomes opaque, whatever alpha it had before.
template <>
void TDIBPixelAccess<CDIB32BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color)
{
    uint8_t* at = BytesAt(m_memory, (int64_t{point.y} * m_rowLength + point.x) * 4);
    at[0] = color.blue;
    at[1] = color.green;
    at[2] = color.red;
    at[3] = 0xFF;
}

template <>
CRGBColor TDIBPixelAccess<CDIB24BGRIterator>::GetPixel(const Core::C2DPoint& point) const
{
    const uint8_t* at = BytesAt(m_memory, int64_t{point.y} * m_rowLength + int64_t{point.x} * 3);
    return {at[2], at[1], at[0]};
}

template <>
void TDIBPixelAccess<CDIB24BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color)
{
    uint8_t* at = BytesAt(m_memory, int64_t{point.y} * m_rowLength + int64_t{point.x} * 3);
    at[0] = color.blue;
    at[1] = color.green;
    at[2] = color.red;
}

// Five bits times 8 reach 248 at most, so a channel written as 255 reads back as 248.
template <>
CRGBColor TDIBPixelAccess<CDIB16BGRIterator>::GetPixel(const Core::C2DPoint& point) const
{
    const uint16_t v = ReadWord16(BytesAt(m_memory, (int64_t{point.y} * m_rowLength + point.x) * 2));
    return {static_cast<uint8_t>(((v >> 10) & 31) * 8), static_cast<uint8_t>(((v >> 5) & 31) * 8),
            static_cast<uint8_t>((v & 31) * 8)};
}

// The low three bits of each channel are lost: (200, 100, 50) is stored as 25, 12 and 6, the word
// 0x6586, and reads back as (200, 96, 48).
template <>
void TDIBPixelAccess<CDIB16BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color)
{
    const auto v = static_cast<uint16_t>((color.red / 8) << 10 | (color.green / 8) << 5 | (color.blue / 8));
    uint8_t* at = BytesAt(m_memory, (int64_t{point.y} * m_rowLength + point.x) * 2);
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

template <>
CRGBColor TDIBPixelAccess<CDIB8MonoIterator>::GetPixel(const Core::C2DPoint& point) const
{
    const uint8_t v = *BytesAt(m_memory, int64_t{point.y} * m_rowLength + point.x);
    return {v, v, v};
}

// Green counts double and the weights add up to 4, so white stays 255 while pure green becomes
// 127.
template <>
void TDIBPixelAccess<CDIB8MonoIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color)
{
    *BytesAt(m_memory, int64_t{point.y} * m_rowLength + point.x) =
        static_cast<uint8_t>((color.red + 2 * color.green + color.blue) / 4);
}

template class TDIBPixelAccess<CDIB32BGRIterator>;
template class TDIBPixelAccess<CDIB24BGRIterator>;
template class TDIBPixelAccess<CDIB16BGRIterator>;
template class TDIBPixelAccess<CDIB8MonoIterator>;

IRGBPixelAccess* CreateDIBPixelAccess(void* memory, int bitsPerPixel, int width, int height, int rowBytes)
{
    if (memory == nullptr)
        return nullptr;
    int rowLength = static_cast<int>(DIBRowLength(bitsPerPixel, width));
    if (rowBytes > 0)
    {
        // rowBytes is in bytes but the accessor counts in units: 448 bytes at 32 bits a pixel are
        // 112 words.
        const int unit = bitsPerPixel == 32 ? 4 : bitsPerPixel == 16 ? 2 : 1;
        // Never shorter than the pixels: a row cannot reach into the next.
        rowLength = std::max(rowLength, rowBytes / unit);
    }
    switch (bitsPerPixel)
    {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(memory, width, height, rowLength);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(memory, width, height, rowLength);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(memory, width, height, rowLength);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(memory, width, height, rowLength);
    default:
        return nullptr;
    }
}
} // namespace Orvak::Graphics
