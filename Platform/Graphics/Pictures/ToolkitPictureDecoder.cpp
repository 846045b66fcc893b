// The platform's pictures module: the decoder of the picture formats besides PNG on the toolkit's
// image library, loaded on first use so that a run that decodes no such picture loads none of it.

#include "Platform/Graphics/PictureDecoder.h"
#include "Platform/Runtime/RegularFile.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace Platform::Graphics
{
namespace
{
// The toolkit's loader of the format the content starts with; null for anything else.
const char* LoaderTypeOf(const uint8_t* head, std::size_t size)
{
    const auto startsWith = [head, size](const char* magic, std::size_t length) {
        return size >= length && std::memcmp(head, magic, length) == 0;
    };
    if (startsWith("\xFF\xD8\xFF", 3))
        return "jpeg";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "gif";
    if (startsWith("BM", 2))
        return "bmp";
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return "tiff";
    return nullptr;
}

uint32_t ReadLittleEndian(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// The toolkit's BMP loader sizes its buffers from the file's header before it tells the picture's
// size (a damaged header length had it ask for 4 GiB): the header is checked here first. Its length
// is one of the known ones, the pixels start soon after it (a palette of 256 colours and masks, with
// room to spare) and the size is within the limits.
bool IsSoundBmpHeader(const uint8_t* head, std::size_t size, int maxPixels, int maxSide)
{
    if (size < 26)
        return false;
    const uint32_t headerLength = ReadLittleEndian(head + 14, 4);
    const uint32_t pixelsAt = ReadLittleEndian(head + 10, 4);
    static const uint32_t kLengths[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kLengths), std::end(kLengths), headerLength) == std::end(kLengths) ||
        pixelsAt > 14 + headerLength + 65536)
        return false;
    int64_t width = 0;
    int64_t height = 0;
    if (headerLength == 12)
    {
        width = ReadLittleEndian(head + 18, 2);
        height = ReadLittleEndian(head + 20, 2);
    }
    else
    {
        width = static_cast<int32_t>(ReadLittleEndian(head + 18, 4));
        // Negative for rows stored top-down.
        height = static_cast<int32_t>(ReadLittleEndian(head + 22, 4));
        height = height < 0 ? -height : height;
    }
    return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

// The toolkit's GIF loader complains aloud of a frame without rows or columns, also of one left so
// by cutting it to the picture (it lies beyond the picture's right or bottom edge): every frame's
// descriptor is checked here first. False also for a structure cut short before its first frame.
bool HasSoundGifFrames(const uint8_t* bytes, std::size_t size)
{
    std::size_t at = 13;
    if (size < at)
        return false;
    if ((bytes[10] & 0x80) != 0)
        at += 3u << ((bytes[10] & 7) + 1);
    // Sub-blocks up to their empty one; false when they run past the end.
    const auto skipBlocks = [bytes, size, &at] {
        while (at < size && bytes[at] != 0)
            at += std::size_t(bytes[at]) + 1;
        ++at;
        return at <= size;
    };
    const uint32_t screenWidth = ReadLittleEndian(&bytes[6], 2);
    const uint32_t screenHeight = ReadLittleEndian(&bytes[8], 2);
    bool frames = false;
    while (at < size)
    {
        const uint8_t kind = bytes[at];
        if (kind == 0x3B)
            break;
        if (kind == 0x21)
        {
            at += 2;
            if (!skipBlocks())
                return frames;
        }
        else if (kind == 0x2C)
        {
            if (at + 10 > size || ReadLittleEndian(&bytes[at + 5], 2) == 0 ||
                ReadLittleEndian(&bytes[at + 7], 2) == 0 || ReadLittleEndian(&bytes[at + 1], 2) >= screenWidth ||
                ReadLittleEndian(&bytes[at + 3], 2) >= screenHeight)
                return false;
            const uint8_t packed = bytes[at + 9];
            at += 10;
            if ((packed & 0x80) != 0)
                at += 3u << ((packed & 7) + 1);
            // The LZW code size, then the data.
            ++at;
            frames = true;
            if (!skipBlocks())
                return true;
        }
        else
        {
            // The loader passes over a stray byte, and so does the check.
            ++at;
        }
    }
    return frames;
}

struct SSizeCheck
{
    int maxPixels;
    int maxSide;
    bool refused = false;
    // The rows the loader has written so far, once the size is known.
    std::vector<bool> rowsWritten;
};

// The size the file declares, before the loader allocates anything: a size set to nothing makes
// every loader stop with an error there.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data)
{
    auto* check = static_cast<SSizeCheck*>(data);
    if (width < 1 || height < 1 || width > check->maxSide || height > check->maxSide ||
        int64_t{width} * height > check->maxPixels)
    {
        check->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    check->rowsWritten.assign(std::size_t(height), false);
}

void OnAreaUpdated(GdkPixbufLoader*, gint, gint y, gint, gint height, gpointer data)
{
    std::vector<bool>& rows = static_cast<SSizeCheck*>(data)->rowsWritten;
    for (gint row = std::max(y, 0); row < y + height && std::size_t(row) < rows.size(); ++row)
        rows[std::size_t(row)] = true;
}

// Some loaders (BMP) end a file cut short without an error, their pixel memory left as it was
// allocated: a picture is whole only when each of its rows was written. A GIF's frame may cover
// part of the picture only, and its loader reports a cut itself.
bool EveryRowWritten(const SSizeCheck& check, const char* type)
{
    return std::strcmp(type, "gif") == 0 ||
           std::find(check.rowsWritten.begin(), check.rowsWritten.end(), false) == check.rowsWritten.end();
}

// Copies the toolkit's unpremultiplied red, green, blue (and alpha) bytes; true when some pixel is
// not opaque.
bool CopyPixels(const GdkPixbuf* pixbuf, uint8_t* out)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    bool transparent = false;
    for (int y = 0; y < height; ++y)
    {
        const guint8* in = pixels + std::size_t(y) * stride;
        uint8_t* row = out + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, in += channels)
        {
            const uint32_t a = alpha ? in[3] : 255;
            row[x * 4 + 0] = static_cast<uint8_t>(in[2] * a / 255);
            row[x * 4 + 1] = static_cast<uint8_t>(in[1] * a / 255);
            row[x * 4 + 2] = static_cast<uint8_t>(in[0] * a / 255);
            row[x * 4 + 3] = static_cast<uint8_t>(a);
            transparent = transparent || a != 255;
        }
    }
    return transparent;
}

bool IsPlainRgb(const GdkPixbuf* pixbuf)
{
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    return gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
           channels == (alpha ? 4 : 3) && gdk_pixbuf_get_rowstride(pixbuf) >= gdk_pixbuf_get_width(pixbuf) * channels;
}

bool DecodeWithToolkit(const char* path, int maxPixels, int maxSide, PicturePixelsProvider provide,
                       void* providerContext, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    if (path == nullptr || provide == nullptr)
        return false;
    // Room for the largest picture within the limits, uncompressed, and its headers.
    // A skin names its pictures freely: only a regular file is read, never a folder or a FIFO that
    // would keep the editor waiting for a writer.
    std::string file;
    std::string reason;
    if (!Runtime::ReadRegularFile(path, std::size_t(maxPixels) * 4 + (1u << 20), file, reason))
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const std::size_t size = file.size();
    const char* type = LoaderTypeOf(bytes, size);
    if (type != nullptr && std::strcmp(type, "bmp") == 0 && !IsSoundBmpHeader(bytes, size, maxPixels, maxSide))
        type = nullptr;
    if (type != nullptr && std::strcmp(type, "gif") == 0 && !HasSoundGifFrames(bytes, size))
        type = nullptr;
    GdkPixbufLoader* loader = type != nullptr ? gdk_pixbuf_loader_new_with_type(type, nullptr) : nullptr;
    if (loader == nullptr)
        return false;
    SSizeCheck check{maxPixels, maxSide, false, {}};
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    g_signal_connect(loader, "area-updated", G_CALLBACK(OnAreaUpdated), &check);
    const bool fed = gdk_pixbuf_loader_write(loader, bytes, size, nullptr) && !check.refused;
    // Closed in every case, also after an error: a loader dropped open complains. A picture cut short
    // is an error of the close.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
    bool decoded = false;
    GdkPixbuf* pixbuf = fed && closed && !check.refused && EveryRowWritten(check, type)
                            ? gdk_pixbuf_loader_get_pixbuf(loader)
                            : nullptr;
    if (pixbuf != nullptr && IsPlainRgb(pixbuf))
    {
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        if (std::size_t(height) == check.rowsWritten.size() && width >= 1 && height >= 1 && width <= maxSide && height <= maxSide && int64_t{width} * height <= maxPixels)
        {
            if (uint8_t* out = provide(providerContext, width, height))
            {
                const bool anyTransparent = CopyPixels(pixbuf, out);
                if (transparent != nullptr)
                    *transparent = anyTransparent;
                decoded = true;
            }
        }
    }
    g_object_unref(loader);
    return decoded;
}
} // namespace
} // namespace Platform::Graphics

// The module's entry, as Platform/Graphics/PictureDecoder.h describes it.
extern "C" __attribute__((visibility("default"))) bool OrvakDecodePictureFile(
    const char* path, int maxPixels, int maxSide, Platform::Graphics::PicturePixelsProvider provide,
    void* providerContext, bool* transparent)
{
    return Platform::Graphics::DecodeWithToolkit(path, maxPixels, maxSide, provide, providerContext, transparent);
}
