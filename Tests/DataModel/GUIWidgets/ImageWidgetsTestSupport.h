#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/IImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Flat images, hit-test masks and pixel readings for the image widgets' tests.
namespace OrvakTest
{
inline const Orvak::Graphics::CRGBColor kBackgroundColor(40, 90, 200);
inline const Orvak::Graphics::CRGBColor kSelectedColor(230, 120, 10);
inline const Orvak::Graphics::CRGBColor kThumbColor(20, 180, 60);

// An image of one colour.
[[nodiscard]] std::unique_ptr<Orvak::Graphics::ISharedImage> FlatImage(const Orvak::Core::C2DSize& size,
                                                                       const Orvak::Graphics::CRGBColor& color);

// A mask that lets the mouse through where `hits(x, y)` is false.
[[nodiscard]] std::unique_ptr<Orvak::Graphics::CDIBBitmap> HitMask(const Orvak::Core::C2DSize& size,
                                                                   const std::function<bool(int x, int y)>& hits);

// A letter for a pixel: 'b' background, 's' selected, 't' thumb, 'w' white, '.' black (untouched), '?' other.
[[nodiscard]] char Band(const Orvak::Graphics::CRGBColor& color);

// The letters along a line, from the reading of each place.
[[nodiscard]] std::string Bands(int count, const std::function<Orvak::Graphics::CRGBColor(int)>& pixel);

// A colour as the 32-bit pixel a window shows it (opaque ARGB).
[[nodiscard]] uint32_t Argb(const Orvak::Graphics::CRGBColor& color);

// The colour of such a pixel.
[[nodiscard]] Orvak::Graphics::CRGBColor ColorOf(uint32_t pixel);

// The text of runs: {{'b', 3}, {'s', 2}} is "bbbss".
[[nodiscard]] std::string Runs(std::initializer_list<std::pair<char, int>> runs);
} // namespace OrvakTest
