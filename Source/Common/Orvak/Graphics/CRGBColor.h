#pragma once

#include <cstdint>

namespace Orvak::Graphics
{
// An opaque colour, one byte per component; the drawing layer scales each by 1/255 and always draws
// with alpha 1 (opacity is a setting of its own).
class CRGBColor
{
public:
    constexpr CRGBColor() = default;
    constexpr CRGBColor(uint8_t red, uint8_t green, uint8_t blue) : red(red), green(green), blue(blue) {}

    constexpr bool operator==(const CRGBColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    constexpr bool operator!=(const CRGBColor& other) const { return !(*this == other); }

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};
} // namespace Orvak::Graphics
