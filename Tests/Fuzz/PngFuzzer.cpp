// libFuzzer target over picture loading (built with ORVAK_FUZZ=ON and clang).
//
// Each input is written to a file named .png (fuzz_png: the PNG decoder) or, built with
// ORVAK_FUZZ_PICTURE_EXTENSION=".picture" (fuzz_picture), to a file the platform decoder takes (JPEG,
// GIF, BMP, TIFF), and loaded the way skins load their pictures. Besides
// crashes, leaks and sanitizer findings, it checks what image users rely on: an image comes with its
// size within the decoding limits and 32 bits a pixel, a failure comes with the flag false, and no
// file is left open.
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
#include <string>
#include <unistd.h>

#ifndef ORVAK_FUZZ_PICTURE_EXTENSION
#define ORVAK_FUZZ_PICTURE_EXTENSION ".png"
#endif

namespace
{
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
        if (imageSize.width < 1 || imageSize.height < 1 ||
            int64_t{imageSize.width} * imageSize.height > Orvak::Graphics::kMaxDecodedImagePixels ||
            Platform::Graphics::GetImageBitsPerPixel(image) != 32)
            std::abort();
        Orvak::Graphics::ReleaseNativeImage(image);
    }
    std::remove(path.c_str());
    return 0;
}
