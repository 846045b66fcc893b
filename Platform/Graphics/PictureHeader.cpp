#include "Platform/Graphics/PictureHeader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Platform::Graphics
{
namespace
{
constexpr const char* kTooLarge = "larger than the limits";

// The decoder of the format the content starts with; null for anything else.
const char* FormatOf(const uint8_t* head, std::size_t size)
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

// The header's length is one of those the decoder reads, the pixels start inside the file and soon
// after the header (a palette of 256 colours and masks, with room to spare), the size is within the
// limits, and every field the decoder allocates by is one the format allows: one plane, a known bit
// depth, a compression that goes with it, and no more palette colours than the depth can index.
const char* CheckBmp(const uint8_t* head, std::size_t size, std::size_t fileSize, int maxPixels, int maxSide,
                     SPictureHeader& out)
{
    if (size < 26)
        return "cut short in its header";
    const uint32_t headerLength = ReadLittleEndian(head + 14, 4);
    const uint32_t pixelsAt = ReadLittleEndian(head + 10, 4);
    static const uint32_t kLengths[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kLengths), std::end(kLengths), headerLength) == std::end(kLengths))
        return "a header length the format does not have";
    // The decoder reads everything up to the pixels into one buffer first.
    if (pixelsAt >= fileSize)
        return "its pixels start past the file's end";
    if (pixelsAt > 14 + headerLength + 65536)
        return "its pixels start far past its header";
    const bool core = headerLength == 12;
    if (size < (core ? 26u : 54u))
        return "cut short in its header";
    uint32_t planes = 0;
    uint32_t depth = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;
    if (core)
    {
        out.width = ReadLittleEndian(head + 18, 2);
        out.height = ReadLittleEndian(head + 20, 2);
        planes = ReadLittleEndian(head + 22, 2);
        depth = ReadLittleEndian(head + 24, 2);
    }
    else
    {
        out.width = static_cast<int32_t>(ReadLittleEndian(head + 18, 4));
        // Negative for rows stored top-down.
        const int64_t height = static_cast<int32_t>(ReadLittleEndian(head + 22, 4));
        out.height = height < 0 ? -height : height;
        planes = ReadLittleEndian(head + 26, 2);
        depth = ReadLittleEndian(head + 28, 2);
        compression = ReadLittleEndian(head + 30, 4);
        colours = ReadLittleEndian(head + 46, 4);
    }
    static const uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (planes != 1)
        return "not one plane";
    if (std::find(std::begin(kDepths), std::end(kDepths), depth) == std::end(kDepths))
        return "a bit depth the format does not have";
    // None, run lengths of 8 and of 4 bits, bit fields.
    const bool compressionFits = compression == 0 || (compression == 1 && depth == 8) ||
                                 (compression == 2 && depth == 4) || (compression == 3 && (depth == 16 || depth == 32));
    if (!compressionFits)
        return "a compression that does not go with its depth";
    if (colours > uint32_t{1} << std::min<uint32_t>(depth, 24))
        return "a palette larger than its depth indexes";
    return IsWithinLimits(out.width, out.height, maxPixels, maxSide) ? nullptr : kTooLarge;
}

// The frame header of a JPEG comes before its first scan: its size and colour components are what the
// decoder allocates by. Bytes between markers are passed over, as the decoder passes over them.
const char* CheckJpeg(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide, SPictureHeader& out)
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
            return "no frame header before its data";
        const std::size_t length = ReadBigEndian(bytes + at, 2);
        // Start of frame, of every coding process; not the tables (C4, CC) nor the reserved C8.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (length < 8 || at + 8 > size)
                return "a damaged frame header";
            out.height = ReadBigEndian(bytes + at + 3, 2);
            out.width = ReadBigEndian(bytes + at + 5, 2);
            const uint8_t components = bytes[at + 7];
            if (components < 1 || components > 4)
                return "a colour component count the format does not have";
            return IsWithinLimits(out.width, out.height, maxPixels, maxSide) ? nullptr : kTooLarge;
        }
        if (length < 2)
            return "a damaged segment";
        at += length;
    }
    return "no frame header before its end";
}

// The first directory of a TIFF: the picture's size, and its samples and tiles, which size the strips
// and tiles the decoder reads whole, within the limits.
const char* CheckTiff(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide, SPictureHeader& out)
{
    if (size < 8)
        return "cut short in its header";
    const bool little = bytes[0] == 'I';
    const auto read = [bytes, little](std::size_t at, int count) {
        return little ? ReadLittleEndian(bytes + at, count) : ReadBigEndian(bytes + at, count);
    };
    const std::size_t directory = read(4, 4);
    if (directory < 8 || directory > size - 2)
        return "its directory lies outside the file";
    const std::size_t entries = read(directory, 2);
    if (entries * 12 > size - directory - 2)
        return "its directory runs past the file's end";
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
                return "a value lies outside the file";
        }
        const uint32_t value = count == 0 ? 0 : read(valueAt, width4);
        if (tag == kWidth)
            out.width = value;
        else if (tag == kHeight)
            out.height = value;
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
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return "a bit depth the format does not have";
    if (samples < 1 || samples > 8)
        return "a sample count the decoder does not take";
    if (!tilesFit)
        return "tiles larger than the limits";
    return IsWithinLimits(out.width, out.height, maxPixels, maxSide) ? nullptr : kTooLarge;
}

// The toolkit's GIF decoder complains aloud of a frame without rows or columns, also of one left so
// by cutting it to the picture (it lies beyond the picture's right or bottom edge), and of a frame
// past the picture's edges that is to be restored to the picture before it (it copies the frame's
// whole area, uncut, from the picture); it allocates by each frame's size. The picture's and every
// frame's descriptor are checked here first. Refused also when cut short before its first frame.
const char* CheckGif(const uint8_t* bytes, std::size_t size, int maxPixels, int maxSide, SPictureHeader& out)
{
    constexpr const char* kNoFrame = "no whole frame";
    std::size_t at = 13;
    if (size < at)
        return "cut short in its header";
    const uint32_t screenWidth = ReadLittleEndian(&bytes[6], 2);
    const uint32_t screenHeight = ReadLittleEndian(&bytes[8], 2);
    out.width = screenWidth;
    out.height = screenHeight;
    if (!IsWithinLimits(screenWidth, screenHeight, maxPixels, maxSide))
        return kTooLarge;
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
            // The decoder reads the first block of a graphic control or an application extension whole,
            // even an empty one (its size byte then counts as the block), before the run of blocks up
            // to an empty one.
            if ((label == 0xF9 || label == 0xFF) && at < size)
            {
                const std::size_t count = bytes[at];
                // An empty control block leaves in its place whatever the decoder read before: it may
                // say anything.
                if (label == 0xF9)
                    restoresPrevious = count == 0 || at + 1 >= size || (bytes[at + 1] >> 2 & 7) == 3;
                at += count + 1;
            }
            if (at > size || !skipBlocks())
                return frames ? nullptr : kNoFrame;
        }
        else if (kind == 0x2C)
        {
            if (at + 10 > size)
                return kNoFrame;
            const uint32_t left = ReadLittleEndian(&bytes[at + 1], 2);
            const uint32_t top = ReadLittleEndian(&bytes[at + 3], 2);
            const uint32_t width = ReadLittleEndian(&bytes[at + 5], 2);
            const uint32_t height = ReadLittleEndian(&bytes[at + 7], 2);
            const bool pastEdges = left + width > screenWidth || top + height > screenHeight;
            if (!IsWithinLimits(width, height, maxPixels, maxSide) || left >= screenWidth || top >= screenHeight ||
                (restoresPrevious && pastEdges))
                return "a frame the decoder cannot place";
            const uint8_t packed = bytes[at + 9];
            at += 10;
            if ((packed & 0x80) != 0)
                at += 3u << ((packed & 7) + 1);
            // The LZW code size, then the data.
            ++at;
            frames = true;
            if (!skipBlocks())
                return nullptr;
        }
        else
        {
            // The decoder passes over a stray byte, and so does the check.
            ++at;
        }
    }
    return frames ? nullptr : kNoFrame;
}
} // namespace

SPictureHeader ReadPictureHeader(const uint8_t* bytes, std::size_t size, std::size_t fileSize, int maxPixels,
                                 int maxSide)
{
    SPictureHeader header;
    header.format = bytes != nullptr ? FormatOf(bytes, size) : nullptr;
    if (header.format == nullptr)
    {
        header.refusal = "no format of ours";
        return header;
    }
    const std::string_view format = header.format;
    if (format == "bmp")
        header.refusal = CheckBmp(bytes, size, std::max(fileSize, size), maxPixels, maxSide, header);
    else if (format == "gif")
        header.refusal = CheckGif(bytes, size, maxPixels, maxSide, header);
    else if (format == "jpeg")
        header.refusal = CheckJpeg(bytes, size, maxPixels, maxSide, header);
    else
        header.refusal = CheckTiff(bytes, size, maxPixels, maxSide, header);
    return header;
}
} // namespace Platform::Graphics
