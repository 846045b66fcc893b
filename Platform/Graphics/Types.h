#pragma once

#include <cstdint>

// Value types of the 2D graphics layer. Coordinates are doubles in user space; the transform
// convention is the usual one: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
namespace Platform::Graphics
{
struct Point
{
    double x = 0.0;
    double y = 0.0;
};

struct Rect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct AffineTransform
{
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

// A colour with components in [0, 1], not premultiplied.
struct Rgba
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

enum class ColorSpace
{
    Grey,
    Rgb,
};

// Pixel layouts, as bitmap-info values. Memory orders: grey one byte a pixel; 16 bits a
// little-endian word 0b0RRRRRGGGGGBBBBB; 24 bits bytes blue, green, red (with RGB and 8 bits a
// component; no alpha); 32 bits premultiplied, bytes blue, green, red, alpha.
inline constexpr uint32_t kBitmapInfoGrey = 0;
inline constexpr uint32_t kBitmapInfoXrgb1555 = 0x1006;
inline constexpr uint32_t kBitmapInfoBgr24 = 0;
inline constexpr uint32_t kBitmapInfoPremultipliedBgra = 0x2002;
} // namespace Platform::Graphics
