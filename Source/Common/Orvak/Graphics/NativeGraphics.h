#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/NativeHandles.h"
#include "Platform/Graphics/Types.h"

#include <cstddef>
#include <cstdint>

// The small platform layer under fonts, images, bitmaps and draw surfaces: pixel layouts, native
// bitmap contexts and their null-guarded queries, image sizes, and native fonts from and to font
// descriptions. Nothing here draws.
namespace Orvak::Graphics
{
class IFontDescription;

// The largest bitmap made, in pixels (64 Mi, e.g. 8192 x 8192: 256 MiB at 32 bits a pixel).
// Anything larger gives no context and allocates nothing.
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

// The layout of a native bitmap of `bitsPerPixel` and `width`:
//   1 or 8:   grey, info 0, rows of the width rounded up to a multiple of 4 bytes, 8 bits;
//   16:       RGB, info 0x1006 (no alpha, skip first, 16-bit little-endian), (width + (width & 1)) * 2
//             bytes, 5 bits;
//   24 or 32: RGB, info 0x2002 (premultiplied alpha first, 32-bit little-endian), width * 4 bytes,
//             bits per component left as given (callers preset 8); for 24 (offscreens), rows
//             that would be a multiple of 512 bytes get 64 unseen bytes more;
//   other:    RGB, info 0, 0 bytes, 0 bits: no bitmap can be made.
// A negative width, or rows longer than an int, give 0 bytes a row.
void GetNativePixelLayout(int bitsPerPixel, int width, uint32_t& bitmapInfo, Platform::Graphics::ColorSpace& space,
                          int& bytesPerRow, int& bitsPerComponent);

// A native bitmap context over new zeroed memory, or null for an empty size, an unsupported format
// or more than kMaxBitmapPixels pixels. The memory is not freed with the context: its owner frees it
// (delete[] of GetBitmapContextData's answer, taken before the last release).
[[nodiscard]] NativeContext CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel);
// The same, with user space turned top-down: the origin at the top-left corner, y growing downward,
// and text drawn upright.
[[nodiscard]] NativeContext CreateTopDownBitmapContext(const Core::C2DSize& size, int bitsPerPixel);
// Turns the user space of a new bitmap context top-down, as CreateTopDownBitmapContext does.
void TurnTopDown(NativeContext context);

// Null-guarded queries: (0, 0), null and 0 for a null context.
[[nodiscard]] Core::C2DSize GetBitmapContextSize(NativeContext context);
[[nodiscard]] void* GetBitmapContextData(NativeContext context);
[[nodiscard]] int GetBitmapContextBitsPerPixel(NativeContext context);
[[nodiscard]] int GetBitmapContextBytesPerRow(NativeContext context);
// The context itself when it has pixel memory (a bitmap context), otherwise null.
[[nodiscard]] NativeContext AsBitmapContext(NativeContext context);

// A platform coordinate as whole pixels, truncated toward zero; saturated at the ends of the int
// range, and 0 for NaN.
[[nodiscard]] int TruncateToInt(double value);

// Give up one platform reference; null is skipped.
void ReleaseNativeContext(NativeContext context);
void ReleaseNativeImage(NativeImage image);
void ReleaseNativeFont(NativeFont font);

// Width and height of a native image; (0, 0) for null.
[[nodiscard]] Core::C2DSize GetNativeImageSize(NativeImage image);

// A native font for the description (owned by the caller), or null when the face name is not UTF-8.
// The point size is height * 0.75; bold when the weight is exactly 700, italic when set. A height of
// 0 (or less) gives the platform's default size, 12 points.
[[nodiscard]] NativeFont CreateNativeFont(const IFontDescription& description);
// Fills the description from the native font: its family (when it is plain ASCII), height
// (int)(size * 1.3333334), italic, weight 700 or 400, quality 2, width 0, no underline or strike-out,
// escapement 0. Null changes nothing.
void ReadNativeFontDescription(NativeFont font, IFontDescription& description);
} // namespace Orvak::Graphics
