#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/CSharedNativeRef.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PictureDecoder.h"
#include "Platform/Graphics/PictureHeader.h"
#include "Platform/Runtime/RegularFile.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Orvak::Graphics
{
// A picture decodes into a bitmap of its size: one that no bitmap can hold would be left out unnamed.
static_assert(kMaxDecodedImageSide <= Platform::Graphics::kMaxBitmapSide);

namespace
{
void DeleteAdoptedPixels(void*, void* memory)
{
    delete[] static_cast<uint8_t*>(memory);
}

// Releases a context made by CreateBitmapContext together with its pixel memory.
void DestroyOwnedContext(NativeContext context)
{
    auto* memory = static_cast<uint8_t*>(GetBitmapContextData(context));
    ReleaseNativeContext(context);
    delete[] memory;
}

// In memory: alpha, red, green, blue bytes as libpng wrote them; out: the little-endian word
// 0xAARRGGBB with each colour times alpha / 255, truncated. True when some pixel is not opaque.
bool PremultiplyAlphaFirstPixels(uint8_t* pixels, std::size_t count)
{
    bool transparent = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        uint8_t* pixel = pixels + i * 4;
        const uint32_t a = pixel[0];
        const uint32_t r = pixel[1] * a / 255;
        const uint32_t g = pixel[2] * a / 255;
        const uint32_t b = pixel[3] * a / 255;
        pixel[0] = static_cast<uint8_t>(b);
        pixel[1] = static_cast<uint8_t>(g);
        pixel[2] = static_cast<uint8_t>(r);
        pixel[3] = static_cast<uint8_t>(a);
        transparent = transparent || a != 255;
    }
    return transparent;
}

// libpng's default handlers print to stderr; a failed load is the caller's to report.
[[noreturn]] void PngFailQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

// The decoding proper. Nothing with a destructor lives in this frame: libpng leaves it with longjmp
// on any error. Everything acquired after setjmp is kept in volatile locals so that the error path
// sees it.
NativeContext DecodePng(std::FILE* file, bool* transparent)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFailQuietly, &PngIgnoreWarning);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    NativeContext volatile context = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        DestroyOwnedContext(context);
        return nullptr;
    }
    png_set_user_limits(png, kMaxDecodedImageSide, kMaxDecodedImageSide);
    // The header chunk opens every PNG, right after the signature; the decoder would also take one
    // behind chunks it skips, and so a picture whose size no reader finds at its place.
    {
        png_byte opening[16];
        if (std::fread(opening, 1, sizeof opening, file) != sizeof opening || png_sig_cmp(opening, 0, 8) != 0 ||
            std::memcmp(opening + 12, "IHDR", 4) != 0 || std::fseek(file, 0, SEEK_SET) != 0)
            png_error(png, "no header first");
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || std::size_t{width} * height > std::size_t{kMaxDecodedImagePixels})
        png_error(png, "image too large");

    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (hasTrns)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    else if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_GRAY_ALPHA || hasTrns)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are written straight into the bitmap: they must be exactly 4 bytes a pixel.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        png_error(png, "unexpected row layout");

    context = CreateTopDownBitmapContext({static_cast<int>(width), static_cast<int>(height)}, 32);
    auto* pixels = static_cast<uint8_t*>(GetBitmapContextData(context));
    if (pixels == nullptr)
        png_error(png, "no bitmap");
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (rows == nullptr)
        png_error(png, "no row table");
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = pixels + y * width * 4;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);

    const bool anyTransparent = PremultiplyAlphaFirstPixels(pixels, std::size_t{width} * height);
    if (transparent != nullptr)
        *transparent = anyTransparent;
    return context;
}

bool HasPngExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr)
        return false;
    static const char kPng[] = ".png";
    for (std::size_t i = 0; i < sizeof kPng; ++i)
    {
        const char c = dot[i] >= 'A' && dot[i] <= 'Z' ? char(dot[i] - 'A' + 'a') : dot[i];
        if (c != kPng[i])
            return false;
    }
    return true;
}

// What is read of a file of another format for its header: a JPEG's frame header may follow a
// thumbnail or two.
constexpr std::size_t kHeaderBytes = std::size_t{1} << 18;

bool IsWithinDecodedLimits(uint32_t width, uint32_t height)
{
    return width >= 1 && height >= 1 && width <= uint32_t(kMaxDecodedImageSide) &&
           height <= uint32_t(kMaxDecodedImageSide) && uint64_t{width} * height <= uint64_t(kMaxDecodedImagePixels);
}

std::atomic<unsigned> g_decodeCount{0};

uint32_t BigEndian32(const uint8_t* at)
{
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}
} // namespace

bool ResolveImageFilePath(const char* path, std::string& resolved)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::string reason;
    return Platform::Runtime::ResolveRegularFilePath(path, resolved, reason);
}

Core::C2DSize ReadImageFileSize(const char* path, bool* pastDecoderLimit)
{
    if (pastDecoderLimit != nullptr)
        *pastDecoderLimit = false;
    const auto past = [pastDecoderLimit](int64_t width, int64_t height) {
        if (pastDecoderLimit != nullptr && width >= 1 && height >= 1)
            *pastDecoderLimit = width > kMaxDecodedImageSide || height > kMaxDecodedImageSide ||
                                width * height > int64_t{kMaxDecodedImagePixels};
    };
    if (path == nullptr || *path == '\0')
        return {};
    Platform::Runtime::CRegularFileReader reader;
    std::string reason;
    if (!reader.Open(path, Platform::Runtime::kAnyRegularFileSize, reason))
        return {};
    if (HasPngExtension(path))
    {
        // The signature, then the header chunk's length, its type, the width and the height.
        uint8_t opening[24];
        if (!reader.Read(opening, sizeof opening, reason) || png_sig_cmp(opening, 0, 8) != 0 ||
            std::memcmp(opening + 12, "IHDR", 4) != 0)
            return {};
        const uint32_t width = BigEndian32(opening + 16);
        const uint32_t height = BigEndian32(opening + 20);
        past(width, height);
        return IsWithinDecodedLimits(width, height) ? Core::C2DSize(int(width), int(height)) : Core::C2DSize();
    }
    const std::size_t fileSize = reader.GetSize();
    std::string bytes(std::min(fileSize, kHeaderBytes), '\0');
    if (bytes.empty() || !reader.Read(bytes.data(), bytes.size(), reason))
        return {};
    const Platform::Graphics::SPictureHeader header =
        Platform::Graphics::ReadPictureHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), fileSize,
                                              kMaxDecodedImagePixels, kMaxDecodedImageSide);
    if (header.refusal != nullptr || header.width <= 0 || header.height <= 0)
    {
        past(header.width, header.height);
        return {};
    }
    return Core::C2DSize(int(header.width), int(header.height));
}

unsigned GetImageDecodeCount()
{
    return g_decodeCount.load(std::memory_order_relaxed);
}

NativeImage LoadImageFile(const char* path, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    if (path == nullptr || *path == '\0')
        return nullptr;
    if (!HasPngExtension(path))
        return LoadImageWithPlatformDecoder(path, transparent);
    bool anyTransparent = false;
    NativeContext context = LoadPngBitmapContext(path, &anyTransparent);
    NativeImage image = CreateImageFromBitmapContext(context, true, nullptr, nullptr);
    // The decoded pixels are the image's alone and never change: without transparency they are
    // drawn by copying.
    if (image != nullptr && !anyTransparent)
        Platform::Graphics::MarkImageOpaque(image);
    if (transparent != nullptr)
        *transparent = image != nullptr && anyTransparent;
    return image;
}

NativeContext LoadPngBitmapContext(const char* path, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    if (path == nullptr)
        return nullptr;
    // A skin names its pictures freely: a folder or a FIFO is refused before libpng waits on it.
    Platform::Runtime::CRegularFileReader reader;
    std::string reason;
    std::FILE* file = reader.Open(path, Platform::Runtime::kAnyRegularFileSize, reason) ? reader.TakeStream() : nullptr;
    if (file == nullptr)
        return nullptr;
    g_decodeCount.fetch_add(1, std::memory_order_relaxed);
    NativeContext context = DecodePng(file, transparent);
    std::fclose(file);
    return context;
}

NativeImage LoadImageWithPlatformDecoder(const char* path, bool* transparent)
{
    // The context is made only once the picture is decoded, its pixels written straight into it.
    NativeContext context = nullptr;
    const auto provide = [](void* made, int width, int height) -> uint8_t* {
        NativeContext& out = *static_cast<NativeContext*>(made);
        out = CreateTopDownBitmapContext({width, height}, 32);
        return out != nullptr ? static_cast<uint8_t*>(GetBitmapContextData(out)) : nullptr;
    };
    bool anyTransparent = false;
    g_decodeCount.fetch_add(1, std::memory_order_relaxed);
    if (!Platform::Graphics::DecodePictureFile(path, kMaxDecodedImagePixels, kMaxDecodedImageSide, provide, &context,
                                               &anyTransparent))
    {
        if (context != nullptr)
            DestroyOwnedContext(context);
        if (transparent != nullptr)
            *transparent = false;
        return nullptr;
    }
    NativeImage image = CreateImageFromBitmapContext(context, true, nullptr, nullptr);
    if (image != nullptr && !anyTransparent)
        Platform::Graphics::MarkImageOpaque(image);
    if (transparent != nullptr)
        *transparent = image != nullptr && anyTransparent;
    return image;
}

NativeImage CreateImageFromBitmapContext(NativeContext context, bool adopt, ImageReleaseCallback release,
                                         void* callbackContext)
{
    if (context == nullptr)
    {
        return nullptr;
    }
    void* memory = GetBitmapContextData(context);
    const Core::C2DSize size = GetBitmapContextSize(context);
    const int bitsPerPixel = GetBitmapContextBitsPerPixel(context);
    uint32_t bitmapInfo = 0;
    Platform::Graphics::ColorSpace space = Platform::Graphics::ColorSpace::Rgb;
    int bytesPerRow = 0;
    int bitsPerComponent = 8;
    GetNativePixelLayout(bitsPerPixel, size.width, bitmapInfo, space, bytesPerRow, bitsPerComponent);
    // Rows are read as the context lays them out: an offscreen's rows are longer than its pixels.
    bytesPerRow = GetBitmapContextBytesPerRow(context);
    if (bitsPerPixel == 24)
    {
        // Only contexts made elsewhere have 24-bit pixels.
        bitmapInfo = Platform::Graphics::kBitmapInfoBgr24;
    }
    if (adopt && release == nullptr)
        release = &DeleteAdoptedPixels;

    NativeImage image = nullptr;
    if (bitsPerComponent != 0)
    {
        // The platform runs the callback at once when it cannot make the image.
        image = Platform::Graphics::CreateImage(size.width, size.height, bitsPerComponent, bitsPerPixel, bytesPerRow,
                                                space, bitmapInfo, memory, release, callbackContext);
    }
    else
    {
        image = Platform::Graphics::CreateImageFromContext(context);
        // The copy does not read the memory: its release is due now.
        if (release != nullptr)
            release(callbackContext, memory);
    }
    if (adopt)
        ReleaseNativeContext(context);
    return image;
}

NativeImage CreateImageSharingBitmap(CSharedNativeRef& bitmapRecord)
{
    NativeContext context = bitmapRecord.GetContext();
    if (GetBitmapContextData(context) == nullptr)
        return nullptr;
    // The image's share is taken first: the callback gives it back, also when no image is made.
    bitmapRecord.AddRef();
    return CreateImageFromBitmapContext(context, false, &ReleaseSharedBitmapPixels, &bitmapRecord);
}

void ReleaseSharedBitmapPixels(void* bitmapRecord, void* memory)
{
    auto* record = static_cast<CSharedNativeRef*>(bitmapRecord);
    if (record->GetCount() == 1)
        delete[] static_cast<uint8_t*>(memory);
    record->Release();
}
} // namespace Orvak::Graphics
