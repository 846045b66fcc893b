#pragma once

#include "Platform/Graphics/Types.h"

#include <cstdint>

// Images: pixels read in place from memory that someone else owns, counted like contexts.
namespace Platform::Graphics
{
struct Context;
struct Image;

// Called once with (callback context, memory) when the last image reading the memory is gone.
using ImageReleaseCallback = void (*)(void* callbackContext, void* memory);

// An image reading `memory` in place, in one of the layouts of CreateBitmapContext (the bits per
// pixel must match: 8, 16, 24 or 32). When the image cannot be made (a null memory, a size below 1,
// rows too short, another layout) the callback, if any, runs at once, as the memory's provider
// would be dropped; the result is then null.
[[nodiscard]] Image* CreateImage(int width, int height, int bitsPerComponent, int bitsPerPixel, int bytesPerRow,
                                 ColorSpace space, uint32_t bitmapInfo, void* memory,
                                 ImageReleaseCallback release, void* callbackContext);

// A copy of a bitmap context's pixels as a new image; null for a context without visible memory.
[[nodiscard]] Image* CreateImageFromContext(const Context* context);

// The part of the image inside the rectangle (edges rounded outward, cut to the image), sharing
// its pixels; the whole image again (one more reference) when the rectangle covers it; null when
// nothing is left.
[[nodiscard]] Image* CreateImageInRect(Image* image, const Rect& rect);

// A 32-bit image of its own holding copies of the image side by side and one above the other, as
// many as make each side at least `minimumSide` pixels (a side already that long is not repeated):
// drawn tiled at whole multiples of the image's size it gives the same pixels as the image, with far
// fewer copies to lay. Null for null or when the copy would be larger than `maximumPixels`.
[[nodiscard]] Image* CreateRepeatedImage(const Image* image, int minimumSide, int64_t maximumPixels);

// The caller vouches that every pixel of the image is fully opaque and stays so (a picture decoded
// without any transparency): it is then copied where it is drawn rather than blended, which gives
// the same pixels for less work. Its parts and repeated copies made afterwards are opaque too.
void MarkImageOpaque(Image* image);
[[nodiscard]] bool IsImageOpaque(const Image* image);

Image* RetainImage(Image* image);
void ReleaseImage(Image* image);

[[nodiscard]] int GetImageWidth(const Image* image);
[[nodiscard]] int GetImageHeight(const Image* image);
[[nodiscard]] int GetImageBitsPerPixel(const Image* image);
} // namespace Platform::Graphics
