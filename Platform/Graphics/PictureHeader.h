#pragma once

#include <cstddef>
#include <cstdint>

// What the first bytes of a picture file of the formats besides PNG say, read before any decoder sees
// the file: a decoder sizes its first buffers from the header, before it tells the picture's size (a
// damaged header length had the BMP decoder ask for 4 GiB, a palette of 2^31 colours for 3.55 GB, pixels
// said to start 2 GiB into a file of 122 bytes for 1.5 to 3 GB), so every field it allocates by is held
// here to what the format allows and the picture to the limits.
namespace Platform::Graphics
{
struct SPictureHeader
{
    // "jpeg", "gif", "bmp" or "tiff", by the content; null for anything else.
    const char* format = nullptr;
    // The size the header declares (a GIF's: its screen); 0 where it was not reached.
    int64_t width = 0;
    int64_t height = 0;
    // Why no decoder may be given the file, in a few words; null when the header is sound.
    const char* refusal = nullptr;
};

// `bytes` are the first `size` bytes of a file of `fileSize` bytes (the whole file, or its start).
[[nodiscard]] SPictureHeader ReadPictureHeader(const uint8_t* bytes, std::size_t size, std::size_t fileSize,
                                               int maxPixels, int maxSide);
} // namespace Platform::Graphics
