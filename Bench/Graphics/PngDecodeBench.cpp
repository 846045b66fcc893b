// Decoding a knob strip, as the editor does for every distinct picture of a skin when it opens.

#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A 64 x 6400 strip of 100 knob frames: an antialiased disc with a pointer on transparency.
std::string WriteKnobStrip()
{
    const int width = 64;
    const int height = 6400;
    std::vector<uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        // Rows 0 to 63 are frame 0 and rows 6336 to 6399 frame 99, so the angle runs from 0 to
        // 4.95 radians.
        const int frame = y / 64;
        const double angle = frame * 0.05;
        for (int x = 0; x < width; ++x)
        {
            // The centre lies between pixels 31 and 32, which keeps the disc symmetric in its
            // 64-pixel cell.
            const double dx = x - 31.5;
            const double dy = (y % 64) - 31.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            // Opaque up to radius 27, clear from 28, and a linear edge between: radius 27.5 gives
            // 0.5, stored as alpha 127.
            const double coverage = std::fmin(std::fmax(28.0 - radius, 0.0), 1.0);
            // Distance to a line through the centre: at angle 0 it takes columns 30 to 33. The
            // radius limit keeps the pointer inside the opaque part.
            const bool pointer = std::fabs(dx * std::cos(angle) + dy * std::sin(angle)) < 2.0 && radius < 26.0;
            uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            // The gradient peaks at 90 + 63 = 153, so it fits a byte.
            p[0] = pointer ? 240 : uint8_t(90 + x);
            p[1] = pointer ? 240 : uint8_t(90 + (y % 64));
            p[2] = pointer ? 240 : 110;
            p[3] = uint8_t(coverage * 255.0);
        }
    }
    const std::string path = (std::filesystem::temp_directory_path() / "orvak-bench-knob-strip.png").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failed write by jumping back here.
    if (setjmp(png_jmpbuf(png)) != 0)
        std::abort();
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &pixels[std::size_t(y) * width * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

void BM_DecodeKnobStrip(benchmark::State& state)
{
    // Written before the loop, so encoding stays out of the measured time.
    const std::string path = WriteKnobStrip();
    for (auto _ : state)
    {
        bool transparent = false;
        Orvak::Graphics::NativeImage image = Orvak::Graphics::LoadImageFile(path.c_str(), &transparent);
        if (image == nullptr || !transparent)
            state.SkipWithError("the strip did not decode");
        // Released in every pass, so the time includes freeing the image and decoded strips don't
        // pile up.
        Orvak::Graphics::ReleaseNativeImage(image);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_DecodeKnobStrip)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
