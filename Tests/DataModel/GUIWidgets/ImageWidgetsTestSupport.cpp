/*
 * Makes flat test images and hit masks, and turns pixels into letters so that a line of a picture
 * can be compared as text. Bands reads a line through a callback and names each colour with Band,
 * while Runs writes the expected text for it. ColorOf turns a window pixel into the colour Band
 * needs, and Argb goes the other way.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"

#include "Graphics/SurfaceTestSupport.h"

namespace OrvakTest
{
std::unique_ptr<Orvak::Graphics::ISharedImage> FlatImage(const Orvak::Core::C2DSize& size,
                                                         const Orvak::Graphics::CRGBColor& color)
{
    return MakeImage(size, [color](int, int) { return color; });
}

std::unique_ptr<Orvak::Graphics::CDIBBitmap> HitMask(const Orvak::Core::C2DSize& size,
                                                     const std::function<bool(int x, int y)>& hits)
{
    auto mask = std::make_unique<Orvak::Graphics::CDIBBitmap>(size, 8);
    // Owns the accessor returned by the bitmap; it goes at the end of the function, while the
    // bitmap passes to the caller.
    std::unique_ptr<Orvak::Graphics::IRGBPixelAccess> pixels(mask->GetPixelAccess());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels->SetPixel({x, y}, hits(x, y) ? Orvak::Graphics::CRGBColor(255, 255, 255)
                                                : Orvak::Graphics::CRGBColor(0, 0, 0));
    return mask;
}

char Band(const Orvak::Graphics::CRGBColor& color)
{
    // Matches all three channels exactly, so a blended or scaled edge pixel ends up as '?'.
    const auto same = [&color](const Orvak::Graphics::CRGBColor& other) {
        return color.red == other.red && color.green == other.green && color.blue == other.blue;
    };
    if (same(kBackgroundColor))
        return 'b';
    if (same(kSelectedColor))
        return 's';
    if (same(kThumbColor))
        return 't';
    if (same(Orvak::Graphics::CRGBColor(255, 255, 255)))
        return 'w';
    if (same(Orvak::Graphics::CRGBColor(0, 0, 0)))
        return '.';
    return '?';
}

std::string Bands(int count, const std::function<Orvak::Graphics::CRGBColor(int)>& pixel)
{
    std::string bands;
    for (int i = 0; i < count; ++i)
        bands += Band(pixel(i));
    return bands;
}

uint32_t Argb(const Orvak::Graphics::CRGBColor& color)
{
    // The selected colour (230, 120, 10) becomes 0xFFE6780A.
    return 0xFF000000U | (uint32_t(color.red) << 16U) | (uint32_t(color.green) << 8U) | color.blue;
}

Orvak::Graphics::CRGBColor ColorOf(uint32_t pixel)
{
    // Each cast keeps the low 8 bits of the shifted pixel, and the alpha byte is dropped.
    return Orvak::Graphics::CRGBColor(static_cast<uint8_t>(pixel >> 16U), static_cast<uint8_t>(pixel >> 8U),
                                      static_cast<uint8_t>(pixel));
}

std::string Runs(std::initializer_list<std::pair<char, int>> runs)
{
    std::string text;
    // Neighbouring runs of one letter simply join, so {'b', 10}, {'b', 40} equals {'b', 50}.
    for (const auto& [letter, count] : runs)
        text.append(static_cast<size_t>(count), letter);
    return text;
}
} // namespace OrvakTest
