#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PNG files for fixtures, and PNG bytes read back for probing.
namespace OrvakTest
{
// Writes an 8-bit picture, rows top first, with 4 (RGBA) or 3 (RGB) bytes a pixel; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, int channels = 4);

// A picture read from PNG bytes as 8-bit RGBA, rows top first; empty when the bytes are no PNG.
struct SRgbaPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel as 0xAARRGGBB; 0 outside.
    [[nodiscard]] uint32_t At(int x, int y) const;
};
[[nodiscard]] SRgbaPicture DecodePng(const std::vector<unsigned char>& bytes);
} // namespace OrvakTest
