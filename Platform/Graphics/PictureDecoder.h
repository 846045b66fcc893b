#pragma once

#include <cstdint>

// The platform's decoder of the picture formats other than PNG: JPEG, GIF (its first frame), BMP and
// TIFF, told apart by their first bytes, whatever the file's name says. Every other content is
// refused, so that no further decoder of the toolkit is reached through a picture file.
namespace Platform::Graphics
{
// Called once, when the picture has been decoded whole within the limits: memory for the pixels, 4
// bytes a pixel in rows of exactly width * 4 bytes, or null to give up.
using PicturePixelsProvider = uint8_t* (*)(void* providerContext, int width, int height);

// Decodes the file into the memory the provider gives: premultiplied blue, green, red, alpha bytes,
// top row first. False (and the flag false) when the file cannot be read, is of another format, is
// damaged or cut short, or is wider or taller than maxSide or has more than maxPixels pixels; a larger
// picture is refused before the toolkit allocates its pixels. True only when the provider's memory
// was filled. The flag, when given, says whether some pixel is not fully opaque. Silent: no message
// is printed or logged for a failure.
bool DecodePictureFile(const char* path, int maxPixels, int maxSide, PicturePixelsProvider provide,
                       void* providerContext, bool* transparent);
} // namespace Platform::Graphics
