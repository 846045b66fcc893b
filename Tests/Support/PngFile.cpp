/*
 * Writes pixel buffers to disk as PNG through libpng's row-by-row interface, and turns PNG bytes
 * back into RGBA through its simplified one. Failures come back as false or as an empty picture,
 * not as exceptions.
 */
#include "Support/PngFile.h"

#include <png.h>

#include <cstdio>

namespace OrvakTest
{
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, int channels)
{
    // Checked before the file is opened, so bad arguments leave an existing file alone. A 2 by 2
    // RGB picture needs 2 * 2 * 3 = 12 bytes; surplus bytes are ignored.
    if ((channels != 3 && channels != 4) || pixels.size() < std::size_t(width) * height * channels)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool written = false;
    // libpng reports an error by jumping back here with a non-zero value. The block is then
    // skipped, written stays false, and the cleanup below runs on both paths.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, pixels.data() + std::size_t(y) * width * channels);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}

uint32_t SRgbaPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* pixel = rgba.data() + (std::size_t(y) * width + x) * 4;
    // Stored as R, G, B, A: bytes 11 22 33 44 (hex) give 0x44112233.
    return uint32_t{pixel[3]} << 24 | uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
}

SRgbaPicture DecodePng(const std::vector<unsigned char>& bytes)
{
    SRgbaPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return picture;
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; it also makes
    // libpng convert grey, palette or RGB files to four channels.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return picture;
    }
    // Filled in only after a complete decode, so a truncated file yields size 0 by 0, for which At
    // answers 0 everywhere.
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(rgba);
    return picture;
}
} // namespace OrvakTest
