#pragma once

#include "Orvak/Graphics/IBitmap.h"

#include <cstdint>

namespace Orvak::Graphics
{
// The pixel formats of bitmap memory, as tags.
struct CDIB32BGRIterator; // 32-bit words 0xAARRGGBB
struct CDIB24BGRIterator; // blue, green, red bytes; rows padded to 4 bytes
struct CDIB16BGRIterator; // 16-bit words x1r5g5b5; rows of an even number of pixels
struct CDIB8MonoIterator; // grey bytes; rows padded to 4 bytes

// Bytes per row of a bitmap of `bitsPerPixel` (8, 16, 24 or 32) and `width`; 0 for another format.
[[nodiscard]] std::size_t GetDIBRowBytes(int bitsPerPixel, int width);

// Per-pixel access to memory in the tag's format. The row length is counted in the format's unit:
// bytes for 8 and 24 bits, 16-bit words for 16 bits, 32-bit words for 32 bits.
template <class Format>
class TDIBPixelAccess final : public IRGBPixelAccess
{
public:
    TDIBPixelAccess(void* memory, int width, int height, int rowLength)
        : m_memory(memory), m_width(width), m_height(height), m_rowLength(rowLength)
    {
    }

    [[nodiscard]] CRGBColor GetPixel(const Core::C2DPoint& point) const override;
    void SetPixel(const Core::C2DPoint& point, const CRGBColor& color) override;

private:
    void* m_memory;
    int m_width;
    int m_height;
    int m_rowLength;
};

template <>
CRGBColor TDIBPixelAccess<CDIB32BGRIterator>::GetPixel(const Core::C2DPoint& point) const;
template <>
void TDIBPixelAccess<CDIB32BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color);
template <>
CRGBColor TDIBPixelAccess<CDIB24BGRIterator>::GetPixel(const Core::C2DPoint& point) const;
template <>
void TDIBPixelAccess<CDIB24BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color);
template <>
CRGBColor TDIBPixelAccess<CDIB16BGRIterator>::GetPixel(const Core::C2DPoint& point) const;
template <>
void TDIBPixelAccess<CDIB16BGRIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color);
template <>
CRGBColor TDIBPixelAccess<CDIB8MonoIterator>::GetPixel(const Core::C2DPoint& point) const;
template <>
void TDIBPixelAccess<CDIB8MonoIterator>::SetPixel(const Core::C2DPoint& point, const CRGBColor& color);

extern template class TDIBPixelAccess<CDIB32BGRIterator>;
extern template class TDIBPixelAccess<CDIB24BGRIterator>;
extern template class TDIBPixelAccess<CDIB16BGRIterator>;
extern template class TDIBPixelAccess<CDIB8MonoIterator>;

// A new accessor for the format of `bitsPerPixel`, or null for another format or null memory.
// Rows are rowBytes apart when that is given (above 0), as the format packs them otherwise.
[[nodiscard]] IRGBPixelAccess* CreateDIBPixelAccess(void* memory, int bitsPerPixel, int width, int height,
                                                    int rowBytes = 0);
} // namespace Orvak::Graphics
