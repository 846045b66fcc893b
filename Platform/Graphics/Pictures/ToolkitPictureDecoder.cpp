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

uint32_t ReadBigEndian(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

bool IsWithinLimits(int64_t width, int64_t height, int maxPixels, int maxSide)
{
    return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

// Each format's header is checked here before its loader sees a byte: a loader sizes its first buffers
// from the header, before it tells the picture's size (a damaged header length had the BMP loader ask
// for 4 GiB, a palette of 2^31 colours for 3.55 GB), and the picture is held to the limits before its
// pixels exist.

// The header's length is one of those the loader reads, the pixels start soon after it (a palette of
// 256 colours and masks, with room to spare), the size is within the limits, and every field the
// loader allocates by is one the format allows: one plane, a known bit depth, a compression that goes
// with it, and no more palette colours than the depth can index.
bool IsSoundBmpHeader(const uint8_t* head, std::size_t size, int maxPixels, int maxSide)
{
    if (size < 26)
        return false;
    const uint32_t headerLength = ReadLittleEndian(head + 14, 4);
    const uint32_t pixelsAt = ReadLittleEndian(head + 10, 4);
    static const uint32_t kLengths[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kLengths), std::end(kLengths), headerLength) == std::end(kLengths) ||
        pixelsAt > 14 + headerLength + 65536)
        return false;
    const bool core = headerLength == 12;
    if (size < (core ? 26u : 54u))
        return false;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t depth = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;
    if (core)
    {
        width = ReadLittleEndian(head + 18, 2);
        height = ReadLittleEndian(head + 20, 2);
        planes = ReadLittleEndian(head + 22, 2);
        depth = ReadLittleEndian(head + 24, 2);
    }
    else
    {
        width = static_cast<int32_t>(ReadLittleEndian(head + 18, 4));
        // Negative for rows stored top-down.
        height = static_cast<int32_t>(ReadLittleEndian(head + 22, 4));
        height = height < 0 ? -height : height;
        planes = ReadLittleEndian(head + 26, 2);
        depth = ReadLittleEndian(head + 28, 2);
        compression = ReadLittleEndian(head + 30, 4);
        colours = ReadLittleEndian(head + 46, 4);
    }
    static const uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (planes != 1 || std::find(std::begin(kDepths), std::end(kDepths), depth) == std::end(kDepths))
        return false;
    // None, run lengths of 8 and of 4 bits, bit fields.
    const bool compressionFits = compression == 0 || (compression == 1 && depth == 8) ||
                                 (compression == 2 && depth == 4) || (compression == 3 && (depth == 16 || depth == 32));
    return compressionFits && colours <= uint32_t{1} << std::min<uint32_t>(depth, 24) &&
           IsWithinLimits(width, height, maxPixels, maxSide);
}

// The frame header of a JPEG comes before its first scan: its size and colour components are what the
// loader allocates by. Bytes between markers are passed over, as the loader passes over them.
bool IsSoundJpegHeader(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide)
{
    std::size_t at = 2;
    while (at + 2 <= size)
    {
        if (bytes[at] != 0xFF || bytes[at + 1] == 0xFF)
        {
            ++at;
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        at += 2;
        // Markers without a segment: restarts and the reserved one.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // The image ends, starts again or its scan begins before any frame header.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || at + 2 > size)
            return false;
        const std::size_t length = ReadBigEndian(bytes + at, 2);
        // Start of frame, of every coding process; not the tables (C4, CC) nor the reserved C8.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (length < 8 || at + 8 > size)
                return false;
            const uint32_t height = ReadBigEndian(bytes + at + 3, 2);
            const uint32_t width = ReadBigEndian(bytes + at + 5, 2);
            const uint8_t components = bytes[at + 7];
            return components >= 1 && components <= 4 && IsWithinLimits(width, height, maxPixels, maxSide);
        }
        if (length < 2)
            return false;
        at += length;
    }
    return false;
}

// The first directory of a TIFF: the picture's size, and its samples and tiles, which size the strips
// and tiles the loader reads whole, within the limits.
bool IsSoundTiffHeader(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide)
{
    if (size < 8)
        return false;
    const bool little = bytes[0] == 'I';
    const auto read = [bytes, little](std::size_t at, int count) {
        return little ? ReadLittleEndian(bytes + at, count) : ReadBigEndian(bytes + at, count);
    };
    const std::size_t directory = read(4, 4);
    if (directory < 8 || directory > size - 2)
        return false;
    const std::size_t entries = read(directory, 2);
    if (entries * 12 > size - directory - 2)
        return false;
    enum : uint32_t
    {
        kWidth = 256,
        kHeight = 257,
        kBitsPerSample = 258,
        kSamplesPerPixel = 277,
        kTileWidth = 322,
        kTileHeight = 323,
        kShort = 3,
        kLong = 4,
    };
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 1;
    uint32_t samples = 1;
    int64_t tileWidth = -1;
    int64_t tileHeight = -1;
    for (std::size_t i = 0; i < entries; ++i)
    {
        const std::size_t entry = directory + 2 + i * 12;
        const uint32_t tag = read(entry, 2);
        const uint32_t type = read(entry + 2, 2);
        const uint32_t count = read(entry + 4, 4);
        if (type != kShort && type != kLong)
            continue;
        const int width4 = type == kShort ? 2 : 4;
        // Values longer than four bytes lie elsewhere: the first one is read there.
        std::size_t valueAt = entry + 8;
        if (uint64_t{count} * width4 > 4)
        {
            valueAt = read(entry + 8, 4);
            if (valueAt > size - width4)
                return false;
        }
        const uint32_t value = count == 0 ? 0 : read(valueAt, width4);
        if (tag == kWidth)
            width = value;
        else if (tag == kHeight)
            height = value;
        else if (tag == kBitsPerSample)
            bits = value;
        else if (tag == kSamplesPerPixel)
            samples = value;
        else if (tag == kTileWidth)
            tileWidth = value;
        else if (tag == kTileHeight)
            tileHeight = value;
    }
    const bool tilesFit =
        (tileWidth < 0 && tileHeight < 0) || IsWithinLimits(tileWidth, tileHeight, maxPixels, maxSide);
    return (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) && samples >= 1 && samples <= 8 &&
           tilesFit && IsWithinLimits(width, height, maxPixels, maxSide);
}

// The toolkit's GIF loader complains aloud of a frame without rows or columns, also of one left so
// by cutting it to the picture (it lies beyond the picture's right or bottom edge), and of a frame
// past the picture's edges that is to be restored to the picture before it (it copies the frame's
// whole area, uncut, from the picture); it allocates by each frame's size. The picture's and every
// frame's descriptor are checked here first. False also for a structure cut short before its first
// frame.
bool HasSoundGifFrames(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide)
{
    std::size_t at = 13;
    if (size < at)
        return false;
    const uint32_t screenWidth = ReadLittleEndian(&bytes[6], 2);
    const uint32_t screenHeight = ReadLittleEndian(&bytes[8], 2);
    if (!IsWithinLimits(screenWidth, screenHeight, maxPixels, maxSide))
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
    bool frames = false;
    // What the last graphic control extension said; it holds until the next one.
    bool restoresPrevious = false;
    while (at < size)
    {
        const uint8_t kind = bytes[at];
        if (kind == 0x3B)
            break;
        if (kind == 0x21)
        {
            const uint8_t label = at + 1 < size ? bytes[at + 1] : 0;
            at += 2;
            // The loader reads the first block of a graphic control or an application extension whole,
            // even an empty one (its size byte then counts as the block), before the run of blocks up
            // to an empty one.
            if ((label == 0xF9 || label == 0xFF) && at < size)
            {
                const std::size_t count = bytes[at];
                // An empty control block leaves in its place whatever the loader read before: it may
                // say anything.
                if (label == 0xF9)
                    restoresPrevious = count == 0 || at + 1 >= size || (bytes[at + 1] >> 2 & 7) == 3;
                at += count + 1;
            }
            if (at > size || !skipBlocks())
                return frames;
        }
        else if (kind == 0x2C)
        {
            if (at + 10 > size)
                return false;
            const uint32_t left = ReadLittleEndian(&bytes[at + 1], 2);
            const uint32_t top = ReadLittleEndian(&bytes[at + 3], 2);
            const uint32_t width = ReadLittleEndian(&bytes[at + 5], 2);
            const uint32_t height = ReadLittleEndian(&bytes[at + 7], 2);
            const bool pastEdges = left + width > screenWidth || top + height > screenHeight;
            if (!IsWithinLimits(width, height, maxPixels, maxSide) || left >= screenWidth || top >= screenHeight ||
                (restoresPrevious && pastEdges))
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

// Whether the file's header is one its loader may be given.
bool IsSoundHeader(const char* type, const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide)
{
    if (std::strcmp(type, "bmp") == 0)
        return IsSoundBmpHeader(bytes, size, maxPixels, maxSide);
    if (std::strcmp(type, "gif") == 0)
        return HasSoundGifFrames(bytes, size, maxPixels, maxSide);
    if (std::strcmp(type, "jpeg") == 0)
        return IsSoundJpegHeader(bytes, size, maxPixels, maxSide);
    return IsSoundTiffHeader(bytes, size, maxPixels, maxSide);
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
    if (type != nullptr && !IsSoundHeader(type, bytes, size, maxPixels, maxSide))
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
