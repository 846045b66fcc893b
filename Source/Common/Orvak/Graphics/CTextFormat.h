#pragma once

#include <cstdint>

namespace Orvak::Graphics
{
// How a text is laid out in its rectangle.
class CTextFormat
{
public:
    // Flag bits.
    static constexpr int32_t kSingleLine = 1 << 0;
    static constexpr int32_t kWordBreak = 1 << 1;
    // Alignments; any other value counts as centre.
    static constexpr int32_t kAlignTop = 0;
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCenter = 1;
    static constexpr int32_t kAlignBottom = 2;
    static constexpr int32_t kAlignRight = 2;

    constexpr CTextFormat() = default;
    constexpr CTextFormat(int32_t flags, int32_t verticalAlignment, int32_t horizontalAlignment)
        : flags(flags), verticalAlignment(verticalAlignment), horizontalAlignment(horizontalAlignment)
    {
    }

    constexpr bool operator==(const CTextFormat& other) const
    {
        return flags == other.flags && verticalAlignment == other.verticalAlignment &&
               horizontalAlignment == other.horizontalAlignment;
    }
    constexpr bool operator!=(const CTextFormat& other) const { return !(*this == other); }

    [[nodiscard]] constexpr bool IsSingleLine() const { return (flags & kSingleLine) != 0; }

    // One line, centred both ways.
    int32_t flags = kSingleLine;
    int32_t verticalAlignment = kAlignCenter;
    int32_t horizontalAlignment = kAlignCenter;
};
} // namespace Orvak::Graphics
