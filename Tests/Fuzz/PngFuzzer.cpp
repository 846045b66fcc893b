// libFuzzer target over picture loading (built with ORVAK_FUZZ=ON and clang).
//
// Each input is written to a file named .png (fuzz_png: the PNG decoder) or, built with
// ORVAK_FUZZ_PICTURE_EXTENSION=".picture" (fuzz_picture), to a file the platform decoder takes (JPEG,
// GIF, BMP, TIFF), and loaded the way skins load their pictures. Besides
// crashes, leaks and sanitizer findings, it checks what image users rely on: an image comes with its
// size within the decoding limits and 32 bits a pixel, a failure comes with the flag false, and no
// file is left open. The system's PNG decoder is not instrumented, so for fuzz_png the input's own
// header says what the loader must do: only a file that starts as a PNG gives an image, of the size
// its header announces, and a header beyond the limits gives none. The corpus starts from the test fixtures,
// sound and hostile.
//
//   fuzz_png -max_len=65536 -max_total_time=300 new-units/ Tests/Fuzz/corpus/png
//   G_DEBUG=fatal-criticals fuzz_picture -max_len=65536 -max_total_time=300 new-units/ Tests/Fuzz/corpus/picture
// (the toolkit's image library logs instead of failing; made fatal, its criticals become findings, and
// the input that caused one is left in $TMPDIR/orvak-fuzz-png-<pid>.picture)

#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifndef ORVAK_FUZZ_PICTURE_EXTENSION
#define ORVAK_FUZZ_PICTURE_EXTENSION ".png"
// Only the PNG decoder's images are held to the size their header announces.
constexpr bool kPngHeaderSaysTheSize = true;
#else
constexpr bool kPngHeaderSaysTheSize = false;
#endif

namespace
{
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The size the input's header announces: its signature, then the header chunk first. False for an
// input that does not start so, which no decoder takes for a PNG.
bool AnnouncedSize(const uint8_t* data, std::size_t size, int64_t& width, int64_t& height)
{
    if (size < 24 || std::memcmp(data, kSignature, sizeof kSignature) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian(data + 16);
    height = BigEndian(data + 20);
    return true;
}

const std::string& InputPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/orvak-fuzz-png-" +
               std::to_string(getpid()) + ORVAK_FUZZ_PICTURE_EXTENSION;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;

    int64_t width = 0;
    int64_t height = 0;
    const bool png = AnnouncedSize(data, size, width, height);
    const bool withinLimits = width <= Orvak::Graphics::kMaxDecodedImageSide &&
                              height <= Orvak::Graphics::kMaxDecodedImageSide &&
                              width * height <= Orvak::Graphics::kMaxDecodedImagePixels;

    bool transparent = true;
    Orvak::Graphics::NativeImage image = Orvak::Graphics::LoadImageFile(path.c_str(), &transparent);
    if (image == nullptr)
    {
        if (transparent)
            std::abort();
    }
    else
    {
        const Orvak::Core::C2DSize imageSize = Orvak::Graphics::GetNativeImageSize(image);
        if (kPngHeaderSaysTheSize && (!png || !withinLimits || imageSize.width != width || imageSize.height != height))
            std::abort();
        if (imageSize.width < 1 || imageSize.height < 1 ||
            int64_t{imageSize.width} * imageSize.height > Orvak::Graphics::kMaxDecodedImagePixels ||
            Platform::Graphics::GetImageBitsPerPixel(image) != 32)
            std::abort();
        Orvak::Graphics::ReleaseNativeImage(image);
    }
    std::remove(path.c_str());
    return 0;
}
