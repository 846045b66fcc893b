/*
 * Checks the loading of picture files from start to end: the files are built byte by byte or with
 * libpng and gdk-pixbuf, written into a temporary folder and handed to the loaders. Good files
 * must give the expected premultiplied pixels and transparency flag; bad ones must give null and a
 * false flag, leave no descriptor open and draw no complaint from the toolkit. Sizes claimed in
 * headers are checked through the largest allocation seen while loading. The last test stands
 * apart and follows the life of a native image held by several shares.
 */
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/PictureDecoder.h"
#include "Support/FifoWithoutWriter.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Declared weak, so that the program still links where no sanitizer provides it; its address is
// then null, and InstallAllocationRecorder tests for that before calling.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

using namespace Orvak::Graphics;
using Orvak::Core::C2DSize;

namespace
{
// What WritePngFile needs to write a picture. The rows must all have the same packed length,
// because the length of one is found by dividing the size of `rows` by the height.
struct SPngSpec
{
    int width;
    int height;
    int colorType;
    int bitDepth;
    std::vector<uint8_t> rows; // packed rows as libpng takes them
    std::vector<png_color> palette;
    // The alpha of each palette entry by index; in the PNG format, entries past the end of this
    // list are opaque.
    std::vector<uint8_t> trns;
    bool interlaced = false;
};

// Writes the file with libpng; the frame holds no object with a destructor past setjmp.
bool WritePngFile(const char* path, const SPngSpec& spec)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value. The file and both
    // structures are then released, and none of the three variables is assigned after this point,
    // so their values hold after the jump.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.trns.empty())
        png_set_tRNS(png, info, spec.trns.data(), int(spec.trns.size()), nullptr);
    // Writes out the header together with the palette and transparency, so those must have been
    // set before it.
    png_write_info(png, info);
    // A 2 x 2 RGB picture has 12 bytes in `rows`, hence 6 a row. The height must not be 0.
    const std::size_t rowBytes = spec.rows.size() / spec.height;
    // Seven passes for an interlaced picture and one otherwise. The full set of rows is handed
    // over in each pass, and libpng picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < spec.height; ++y)
            png_write_row(png, spec.rows.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// The CRC-32 that PNG chunks end with, computed bit by bit: it starts from all ones and is
// inverted at the end.
uint32_t Crc32(const uint8_t* data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // `0u - (crc & 1u)` is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is applied just for the set bits without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends four bytes, the highest first: 300 becomes 0, 0, 1, 44.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Appends a whole chunk: length, type, data and checksum. The type must have at least four
// characters, of which four are taken.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the checksum covers type and data; a decoder that
    // checks it would refuse the chunk for its checksum if the two were mixed up.
    PutBigEndian(out, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// A signature and an IHDR of the given size and colour type, then `rest`.
std::vector<uint8_t> HandMadePng(uint32_t width, uint32_t height, uint8_t colorType,
                                 const std::vector<uint8_t>& rest = {})
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // Eight bits a sample, the colour type, then the standard compression and filter methods and
    // no interlacing, which makes up the 13 bytes of an IHDR.
    header.insert(header.end(), {8, colorType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}


// Appends the lowest `bytes` bytes of the value, the lowest first: 300 in 2 bytes becomes 44, 1.
// At most 8 bytes can be asked for.
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP of the given declared size holding the pixels (red, green, blue; top row first),
// stored bottom-up in rows padded to 4 bytes.
std::vector<uint8_t> MakeBmp(int width, int height, const std::vector<uint8_t>& rgb)
{
    // Rounds up to a multiple of 4: three pixels take 9 bytes, and (9 + 3) & ~3 = 12.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> out = {'B', 'M'};
    // The pixels follow the file header of 14 bytes and the information header of 40.
    PutLittleEndian(out, 54 + uint32_t(stride) * height, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 54, 4);
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, uint32_t(width), 4);
    PutLittleEndian(out, uint32_t(height), 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 24, 2);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, uint32_t(stride) * height, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 8);
    // The last row is stored first. Without pixels the loop is skipped and a bare header remains,
    // so a huge size can be claimed without building the data for it.
    for (int y = height - 1; y >= 0 && !rgb.empty(); --y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* pixel = &rgb[(std::size_t(y) * width + x) * 3];
            // BMP stores a pixel as blue, green, red.
            out.insert(out.end(), {pixel[2], pixel[1], pixel[0]});
        }
        out.insert(out.end(), std::size_t(stride - width * 3), 0);
    }
    return out;
}

// The 54 bytes of a BMP's file and information headers (40 bytes long), the fields the loaders size
// their buffers by as given, then `rest`.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height, uint16_t planes, uint16_t depth, uint32_t compression,
                               uint32_t colours, const std::vector<uint8_t>& rest)
{
    std::vector<uint8_t> out = {'B', 'M'};
    // The file size and the size of the data are true to what is written, so the fields passed in
    // are what a loader has to object to. The pixel offset stays at 54 even where `rest` stands
    // for a palette.
    PutLittleEndian(out, 54 + rest.size(), 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 54, 4);
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, uint32_t(width), 4);
    PutLittleEndian(out, uint32_t(height), 4);
    PutLittleEndian(out, planes, 2);
    PutLittleEndian(out, depth, 2);
    PutLittleEndian(out, compression, 4);
    PutLittleEndian(out, rest.size(), 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, colours, 4);
    PutLittleEndian(out, 0, 4);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A GIF of four palette colours (index 3 transparent when asked) holding the indices, top row first.
// Its compressed data sends every index as a literal and clears the code table every two codes, so
// that every code stays 3 bits wide.
std::vector<uint8_t> MakeGif(int width, int height, const std::vector<uint8_t>& palette,
                             const std::vector<uint8_t>& indices, bool transparentIndex3)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLittleEndian(out, uint32_t(width), 2);
    PutLittleEndian(out, uint32_t(height), 2);
    // 0x81 announces a global table of four colours, so `palette` must hold exactly 12 bytes. The
    // frame's descriptor would otherwise not start at offset 6 + 7 + 12 = 25, where the tests
    // patch it.
    out.insert(out.end(), {0x81, 0, 0});
    out.insert(out.end(), palette.begin(), palette.end());
    // The graphic control block takes 8 bytes and moves the frame's descriptor from offset 25 to
    // 33.
    if (transparentIndex3)
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, 3, 0});
    out.push_back(0x2C);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, uint32_t(width), 2);
    PutLittleEndian(out, uint32_t(height), 2);
    // No colour table of its own, and 2-bit indices. That makes 4 the code that clears the table
    // and 5 the code that ends the data, with codes 3 bits wide at first.
    out.insert(out.end(), {0, 2});
    std::vector<uint8_t> codes = {4};
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        // The second code after a clear adds table entry 6 and a third would add entry 7, after
        // which a decoder reads 4 bits. Clearing in time prevents that: the indices 0, 1, 2, 3 are
        // sent as 4, 0, 1, 4, 2, 3, 5.
        if (i > 0 && i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indices[i]);
    }
    codes.push_back(5);
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    for (const uint8_t code : codes)
    {
        // Codes fill each byte from its lowest bit up: 4, 0, 1 give 4 + (0 << 3) + (1 << 6) =
        // 0x44, and the ninth bit is carried into the next byte.
        bits |= uint32_t(code) << count;
        count += 3;
        for (; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(static_cast<uint8_t>(bits));
    }
    // The last bits go out in a byte of their own, with zeros above them.
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits));
    // GIF data travels in blocks of at most 255 bytes, each led by its length; the empty block
    // written after the loop ends them.
    for (std::size_t at = 0; at < packed.size(); at += 255)
    {
        const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + length));
    }
    out.insert(out.end(), {0, 0x3B});
    return out;
}

// The picture encoded by the toolkit's image library in a format it writes (JPEG, TIFF).
std::vector<uint8_t> Encode(const char* type, int width, int height, bool alpha, const std::vector<uint8_t>& pixels)
{
    const int channels = alpha ? 4 : 3;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    // Copied row by row, because the library may pad its rows beyond width x channels.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[std::size_t(y) * width * channels], width * channels,
                    rows + std::size_t(y) * gdk_pixbuf_get_rowstride(pixbuf));
    gchar* buffer = nullptr;
    gsize size = 0;
    // JPEG gets the highest quality to keep its loss small. The options are pairs of names and
    // values, ended by a null pointer.
    const bool saved = std::string(type) == "jpeg"
                           ? gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, "quality", "100", nullptr)
                           : gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
    g_object_unref(pixbuf);
    std::vector<uint8_t> out;
    // A failed save leaves the result empty; where the exact size matters to what follows, callers
    // assert a minimum length.
    if (saved)
        out.assign(buffer, buffer + size);
    g_free(buffer);
    return out;
}

// The descriptors of this process open on a file under the folder (or on the folder itself), by the
// files they name: what the loaders leave open of the files a test gives them. Counted by name, not
// by number, so that what other threads of the process hold meanwhile (a FIFO guard's looks into
// /proc, the toolkit's own files) never counts.
std::size_t FilesOpenUnder(const std::filesystem::path& folder)
{
    // The links under /proc/self/fd name real paths, so a temporary folder reached through a
    // symbolic link would match nothing if it were not resolved first.
    const std::string root = std::filesystem::weakly_canonical(folder).string();
    std::size_t count = 0;
    std::error_code error;
    // Where the folder cannot be listed, the error ends the loop at once and the count is 0.
    std::filesystem::directory_iterator descriptor("/proc/self/fd", error);
    for (; !error && descriptor != std::filesystem::directory_iterator(); descriptor.increment(error))
    {
        // One closed since it was listed names nothing.
        std::error_code gone;
        const std::string file = std::filesystem::read_symlink(descriptor->path(), gone).string();
        // The character after the folder's name must be a slash or the end; otherwise a folder
        // whose name merely begins with this one would be counted too.
        const bool under = file.compare(0, root.size(), root) == 0 &&
                           (file.size() == root.size() || file[root.size()] == '/');
        if (!gone && under)
            ++count;
    }
    return count;
}

// Gives each test a new folder of its own and removes it afterwards with whatever was written
// there.
class ImageLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a string that can be written to.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvak-images-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const SPngSpec& spec)
    {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(WritePngFile(path.c_str(), spec));
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_dir / name).string();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a loader opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_dir;
};

// Decodes through the bitmap path and answers the pixel bytes and the flag.
struct SDecoded
{
    std::vector<uint8_t> bytes;
    bool transparent = false;
    int bitsPerPixel = 0;
};

// Copies out what the loader returned and releases it, so callers have nothing to free. A refused
// file gives no bytes and a depth of 0.
SDecoded Decode(const std::string& path)
{
    SDecoded decoded;
    // Starts as true, so that a loader which left the flag untouched would show up in the opaque
    // cases.
    decoded.transparent = true;
    NativeContext context = LoadPngBitmapContext(path.c_str(), &decoded.transparent);
    if (context == nullptr)
        return decoded;
    const C2DSize size = GetBitmapContextSize(context);
    // The context does not own its pixels: the address is fetched while the context lives, and the
    // memory is freed by the caller after the context is released.
    auto* memory = static_cast<uint8_t*>(GetBitmapContextData(context));
    // Takes the rows to be exactly width x 4 bytes long, with nothing between them.
    decoded.bytes.assign(memory, memory + std::size_t(size.width) * size.height * 4);
    decoded.bitsPerPixel = GetBitmapContextBitsPerPixel(context);
    ReleaseNativeContext(context);
    delete[] memory;
    return decoded;
}

// The pixels the platform decoder writes for a file (premultiplied blue, green, red, alpha bytes).
std::vector<uint8_t> PixelsOf(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // The decoder calls this for memory once it knows the picture's size. The lambda captures
    // nothing, so the vector reaches it through the `&bytes` pointer passed along below.
    const auto provide = [](void* out, int width, int height) -> uint8_t* {
        auto& memory = *static_cast<std::vector<uint8_t>*>(out);
        memory.resize(std::size_t(width) * height * 4);
        return memory.data();
    };
    // A decoder may fail after the memory was provided, so the bytes are dropped to make a failure
    // show as an empty result.
    if (!Platform::Graphics::DecodePictureFile(path.c_str(), kMaxDecodedImagePixels, kMaxDecodedImageSide, provide,
                                               &bytes, nullptr))
        bytes.clear();
    return bytes;
}
} // namespace

TEST_F(ImageLoading, EveryPngKindDecodesToPremultipliedBlueGreenRedAlpha)
{
    const struct
    {
        const char* name;
        // Samples of 16 bits keep their high byte: 200, 0 must give 200, where scaling 51200 / 257
        // would give 199. In the 1-bit rows 0x40 is binary 01 followed by padding, so the first
        // pixel is 0 and the second is 1.
        SPngSpec spec;
        // Colours are multiplied by alpha and stored blue first: (200, 100, 50) at alpha 128 gives
        // 25, 50, 100, 128, since 200 * 128 / 255 is 100. With alpha 0 all four bytes are 0.
        std::vector<uint8_t> bytes; // two pixels
        // Follows the pixels and not the file's colour type: an RGBA file whose alpha is 255
        // throughout counts as opaque, and a single pixel at 254 is enough to make it transparent.
        bool transparent;
    } cases[] = {
        {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, {200, 100, 50, 1, 2, 3}, {}, {}}, {50, 100, 200, 255, 3, 2, 1, 255}, false},
        {"rgba", {2, 1, PNG_COLOR_TYPE_RGBA, 8, {200, 100, 50, 128, 10, 20, 30, 255}, {}, {}},
         {25, 50, 100, 128, 30, 20, 10, 255}, true},
        {"rgba opaque", {2, 1, PNG_COLOR_TYPE_RGBA, 8, {200, 100, 50, 255, 10, 20, 30, 255}, {}, {}},
         {50, 100, 200, 255, 30, 20, 10, 255}, false},
        {"rgba 254", {2, 1, PNG_COLOR_TYPE_RGBA, 8, {0, 0, 0, 255, 255, 255, 255, 254}, {}, {}},
         {0, 0, 0, 255, 254, 254, 254, 254}, true},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}, {}, {}}, {7, 7, 7, 255, 200, 200, 200, 255}, false},
        {"grey alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128, 9, 0}, {}, {}}, {100, 100, 100, 128, 0, 0, 0, 0}, true},
        {"palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{1, 2, 3}, {200, 100, 50}}, {}},
         {50, 100, 200, 255, 3, 2, 1, 255}, false},
        {"palette trns", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{1, 2, 3}, {200, 100, 50}}, {255, 128}},
         {25, 50, 100, 128, 3, 2, 1, 255}, true},
        {"rgb 16", {2, 1, PNG_COLOR_TYPE_RGB, 16, {200, 0, 100, 0, 50, 0, 1, 0, 2, 0, 3, 0}, {}, {}},
         {50, 100, 200, 255, 3, 2, 1, 255}, false},
        {"rgba 16", {2, 1, PNG_COLOR_TYPE_RGBA, 16, {200, 9, 100, 9, 50, 9, 128, 9, 0, 0, 0, 0, 0, 0, 255, 255}, {}, {}},
         {25, 50, 100, 128, 0, 0, 0, 255}, true},
        {"grey 1 bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40}, {}, {}}, {0, 0, 0, 255, 255, 255, 255, 255}, false},
        {"interlaced", {2, 2, PNG_COLOR_TYPE_RGB, 8, {200, 100, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, true},
         {50, 100, 200, 255, 3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255}, false},
        {"palette 1 bit", {2, 1, PNG_COLOR_TYPE_PALETTE, 1, {0x40}, {{1, 2, 3}, {200, 100, 50}}, {}},
         {3, 2, 1, 255, 50, 100, 200, 255}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The .png ending is what sends the file to the PNG decoder.
        const std::string path = Write(std::string(c.name) + ".png", c.spec);
        const SDecoded decoded = Decode(path);
        EXPECT_EQ(decoded.bitsPerPixel, 32);
        EXPECT_EQ(decoded.bytes, c.bytes);
        EXPECT_EQ(decoded.transparent, c.transparent);
        // A picture without transparency is drawn by copying; one with any is blended.
        bool transparent = !c.transparent;
        NativeImage image = LoadImageFile(path.c_str(), &transparent);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(transparent, c.transparent);
        EXPECT_EQ(Platform::Graphics::IsImageOpaque(image), !c.transparent);
        ReleaseNativeImage(image);
    }
}

TEST_F(ImageLoading, TheExtensionChoosesTheDecoder)
{
    // A valid PNG with an alpha channel in which every pixel is opaque. The flag must therefore be
    // false in each case, whether the file is decoded or refused.
    const SPngSpec spec{64, 2, PNG_COLOR_TYPE_RGBA, 8, std::vector<uint8_t>(64 * 2 * 4, 255), {}, {}};
    const struct
    {
        const char* name;
        // The content is the same PNG throughout, so the name alone decides. The ending counts
        // without regard to case and must come last; under another name the platform decoder gets
        // the file and does not take PNG.
        bool decoded;
    } cases[] = {{"knob.PNG", true}, {"knob.png", true}, {"strip.png.bak", false}, {"knob", false}, {"k.jpg", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool transparent = true;
        NativeImage image = LoadImageFile(Write(c.name, spec).c_str(), &transparent);
        EXPECT_EQ(image != nullptr, c.decoded);
        EXPECT_FALSE(transparent);
        if (image != nullptr)
        {
            EXPECT_EQ(GetNativeImageSize(image), C2DSize(64, 2));
            EXPECT_EQ(Platform::Graphics::GetImageBitsPerPixel(image), 32);
        }
        // Also reached with null for the names that are refused, so releasing null has to be
        // harmless.
        ReleaseNativeImage(image);
    }
    // Neither a null path nor a null flag pointer may be followed.
    EXPECT_EQ(LoadImageFile(nullptr, nullptr), nullptr);
    EXPECT_EQ(LoadImageFile("", nullptr), nullptr);
    EXPECT_EQ(LoadImageFile((m_dir / "missing.png").c_str(), nullptr), nullptr);
}

TEST_F(ImageLoading, HostileFilesGiveNothingAndCloseTheFile)
{
    const SPngSpec spec{8, 8, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(8 * 8 * 3, 77), {}, {}};
    const std::vector<uint8_t> good = ReadBytes(Write("good.png", spec));
    // The cuts and patches below reach into the first 33 bytes, the signature and the whole IHDR,
    // so the file has to be longer than that.
    ASSERT_GT(good.size(), 40u);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badCrc = good;
    // The signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so the
    // checksum begins at byte 29.
    badCrc[8 + 8 + 13] ^= 0x55; // the IHDR's CRC
    std::vector<uint8_t> idat;
    // Far too little data for the sizes claimed below, which are meant to be refused for what the
    // header says.
    PutChunk(idat, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    PutChunk(idat, "IEND", {});
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'};
    // The header must open the file; a chunk the decoder may skip, put before it, hides it from
    // whoever reads the size at its place.
    std::vector<uint8_t> headerSecond(good.begin(), good.begin() + 8);
    PutChunk(headerSecond, "vIHD", {1, 2, 3});
    headerSecond.insert(headerSecond.end(), good.begin() + 8, good.end());

    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"text", text},
        {"truncated", truncated},
        {"bad crc", badCrc},
        {"a chunk before the header", headerSecond},
        {"100000 square", HandMadePng(100000, 100000, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"65535 square", HandMadePng(65535, 65535, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"above the pixel limit", HandMadePng(8192, 4096, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"palette without PLTE", HandMadePng(1, 1, PNG_COLOR_TYPE_PALETTE, idat)},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same file is written over in each round, so a descriptor left open would be seen by
        // the check at the end of the round.
        const std::string path = WriteBytes("hostile.png", c.bytes);
        bool transparent = true;
        EXPECT_EQ(LoadPngBitmapContext(path.c_str(), &transparent), nullptr);
        EXPECT_FALSE(transparent);
        // Set again because the call before must have made it false; without this the second check
        // would prove nothing.
        transparent = true;
        EXPECT_EQ(LoadImageFile(path.c_str(), &transparent), nullptr);
        EXPECT_FALSE(transparent);
        EXPECT_EQ(FilesOpenUnder(m_dir), 0u);
    }
}

// A skin may name anything as its picture: what is no regular file gives nothing at once, through
// either decoder, where a FIFO nobody writes to would otherwise keep the editor waiting for ever.
TEST_F(ImageLoading, WhatIsNoRegularFileGivesNothingWithoutWaiting)
{
    // Opening a FIFO for reading blocks until somebody opens it for writing, so a loader must find
    // out what the file is without such an open.
    const OrvakTest::CFifoWithoutWriter pngPipe((m_dir / "pipe.png").string());
    const OrvakTest::CFifoWithoutWriter jpegPipe((m_dir / "pipe.jpg").string());
    ASSERT_TRUE(pngPipe.IsMade() && jpegPipe.IsMade());
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open does not prove a regular file.
    std::filesystem::create_directory(m_dir / "folder.png");
    std::filesystem::create_directory(m_dir / "folder.jpg");
    for (const char* name : {"pipe.png", "pipe.jpg", "folder.png", "folder.jpg"})
    {
        SCOPED_TRACE(name);
        const std::string path = (m_dir / name).string();
        bool transparent = true;
        EXPECT_EQ(LoadImageFile(path.c_str(), &transparent), nullptr);
        EXPECT_FALSE(transparent);
        EXPECT_EQ(FilesOpenUnder(m_dir), 0u);
    }
    EXPECT_EQ(LoadPngBitmapContext(pngPipe.Path().c_str(), nullptr), nullptr);
    // The guard counts the readers it had to let go; 0 means that no loader was stuck on the pipe.
    EXPECT_EQ(pngPipe.ReleasedReaders(), 0) << "the PNG decoder waited on the FIFO";
    EXPECT_EQ(jpegPipe.ReleasedReaders(), 0) << "the platform decoder waited on the FIFO";
}

TEST_F(ImageLoading, JpegGifBmpAndTiffDecodeByTheirContentToPremultipliedBlueGreenRedAlpha)
{
    // Four colours as red, green, blue: indices 0 and 1 are the two colours compared below, and
    // index 3 is the one that can be made transparent.
    const std::vector<uint8_t> palette = {200, 100, 50, 1, 2, 3, 0, 255, 0, 9, 9, 9};
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        C2DSize size;
        // In the order they are shown, as premultiplied blue, green, red, alpha. The BMP stores
        // its rows bottom-up, so a loader that forgot to turn them would start with 12, 11, 10;
        // the transparent GIF pixel comes back as four zeros.
        std::vector<uint8_t> pixels; // the first two
        bool transparent;
    } cases[] = {
        {"strip.bmp", MakeBmp(3, 2, {200, 100, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), {3, 2},
         {50, 100, 200, 255, 3, 2, 1, 255}, false},
        {"knob.gif", MakeGif(3, 2, palette, {0, 1, 2, 3, 0, 1}, false), {3, 2}, {50, 100, 200, 255, 3, 2, 1, 255}, false},
        {"see-through.gif", MakeGif(2, 2, palette, {3, 0, 1, 3}, true), {2, 2}, {0, 0, 0, 0, 50, 100, 200, 255}, true},
        {"strip.tif", Encode("tiff", 2, 1, false, {200, 100, 50, 10, 20, 30}), {2, 1},
         {50, 100, 200, 255, 30, 20, 10, 255}, false},
        // A GIF by its content, whatever the name says.
        {"named.png.bak", MakeGif(1, 1, palette, {1}, false), {1, 1}, {3, 2, 1, 255}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so a flag left untouched fails.
        bool transparent = !c.transparent;
        const std::string path = WriteBytes(c.name, c.bytes);
        NativeImage image = LoadImageFile(path.c_str(), &transparent);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(GetNativeImageSize(image), c.size);
        EXPECT_EQ(Platform::Graphics::GetImageBitsPerPixel(image), 32);
        // LoadImageFile gives a native image, so the pixels are checked by decoding the file a
        // second time through the platform decoder.
        const std::vector<uint8_t> pixels = PixelsOf(path);
        ASSERT_EQ(pixels.size(), std::size_t(c.size.width) * c.size.height * 4);
        // Compares as many bytes as the case lists, which is a single pixel for the 1 x 1 GIF.
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + std::ptrdiff_t(c.pixels.size())), c.pixels);
        EXPECT_EQ(transparent, c.transparent);
        ReleaseNativeImage(image);
    }

    // JPEG is lossy: two flat blocks of 8 × 8 come back within a few steps of their colours.
    std::vector<uint8_t> blocks;
    // Eight columns of each colour match the 8 x 8 blocks that JPEG works in, so the edge between
    // the colours lies on a block's border.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            blocks.insert(blocks.end(), {uint8_t(x < 8 ? 200 : 20), 100, uint8_t(x < 8 ? 50 : 220)});
    bool transparent = true;
    const std::string photo = WriteBytes("photo.jpg", Encode("jpeg", 16, 8, false, blocks));
    NativeImage jpeg = LoadImageFile(photo.c_str(), &transparent);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(GetNativeImageSize(jpeg), C2DSize(16, 8));
    EXPECT_FALSE(transparent);
    const std::vector<uint8_t> pixels = PixelsOf(photo);
    ASSERT_EQ(pixels.size(), 16u * 8u * 4u);
    const auto near = [](uint8_t value, int expected) { return std::abs(int(value) - expected) <= 6; };
    // Row 4, columns 3 and 12: both lie well inside their block, away from the edge where the
    // colours may run into each other.
    const uint8_t* left = &pixels[(4 * 16 + 3) * 4];
    const uint8_t* right = &pixels[(4 * 16 + 12) * 4];
    EXPECT_TRUE(near(left[0], 50) && near(left[1], 100) && near(left[2], 200) && left[3] == 255)
        << int(left[0]) << "," << int(left[1]) << "," << int(left[2]);
    EXPECT_TRUE(near(right[0], 220) && near(right[1], 100) && near(right[2], 20) && right[3] == 255)
        << int(right[0]) << "," << int(right[1]) << "," << int(right[2]);
    ReleaseNativeImage(jpeg);
}

TEST_F(ImageLoading, DamagedOrOversizedPicturesOfEveryFormatGiveNothingQuietly)
{
    const std::vector<uint8_t> palette = {200, 100, 50, 1, 2, 3, 0, 255, 0, 9, 9, 9};
    std::vector<uint8_t> flat(32 * 32 * 3, 90);
    const std::vector<uint8_t> jpeg = Encode("jpeg", 32, 32, false, flat);
    ASSERT_GT(jpeg.size(), 100u);
    const std::vector<uint8_t> gif = MakeGif(4, 4, palette, std::vector<uint8_t>(16, 1), false);
    const std::vector<uint8_t> bmp = MakeBmp(4, 4, std::vector<uint8_t>(48, 7));
    const std::vector<uint8_t> tiff = Encode("tiff", 4, 4, false, std::vector<uint8_t>(48, 7));
    ASSERT_GT(tiff.size(), 50u);
    // Keeps the first `keep` bytes; `keep` must not exceed the length.
    const auto cut = [](const std::vector<uint8_t>& bytes, std::size_t keep) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
    };
    // The first three bytes are kept, as they carry a JPEG's signature, and garbage follows, so
    // the file still begins as a JPEG does.
    std::vector<uint8_t> jpegGarbage = cut(jpeg, 3);
    jpegGarbage.insert(jpegGarbage.end(), 200, 0x5A);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"jpeg cut in half", cut(jpeg, jpeg.size() / 2)},
        {"jpeg of garbage", jpegGarbage},
        {"gif cut in its data", cut(gif, gif.size() - 6)},
        {"gif cut in its header", cut(gif, 10)},
        {"gif wider than the longest side", MakeGif(40000, 1, palette, {1}, false)},
        // Its frame has no columns: the toolkit's loader would complain aloud.
        {"gif frame without columns", [&gif] {
             std::vector<uint8_t> bytes = gif;
             // The frame's descriptor starts at 6 + 7 + 12 = 25, and its bytes 5 and 6 hold the
             // width, which becomes 0.
             bytes[6 + 7 + 12 + 5] = bytes[6 + 7 + 12 + 6] = 0;
             return bytes;
         }()},
        // The loader copies a frame to be restored whole, uncut, out of the picture.
        {"gif frame past the edges, restored after", [&palette] {
             std::vector<uint8_t> bytes = MakeGif(3, 2, palette, {0, 1, 2, 3, 0, 1}, true);
             // Here a control block stands at offset 25, and its byte 3 holds the flags; the value
             // 3 in the disposal bits asks for the earlier picture to be restored.
             bytes[6 + 7 + 12 + 3] |= 3 << 2;
             // Past the control block's 8 bytes the descriptor starts at 33, so this makes the
             // frame 49 wide in a picture that is 3 wide.
             bytes[6 + 7 + 12 + 8 + 5] = 49;
             return bytes;
         }()},
        // The loader reads the control's empty block, and the next one, where a frame's header seemed to
        // stand: the frame it finds after them has no columns.
        {"gif frame hidden behind an empty control block",
         {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 200, 100, 50, 1, 2, 3,  //
          0x21, 0xF9, 0,                                                              //
          11, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 0,                                  //
          0, 0x2C, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 1, 0x44, 0, 0x3B}},
        {"bmp cut short", cut(bmp, bmp.size() - 20)},
        {"bmp above the pixel limit", MakeBmp(8192, 4096, {})},
        {"bmp taller than the longest side", MakeBmp(1, 40000, {})},
        {"bmp of a header 4 GiB long", [&bmp] {
             std::vector<uint8_t> bytes = bmp;
             // Bytes 14 to 17 hold the length of the information header, lowest byte first: it
             // becomes 0xFFFFFF28, just below 4 GiB, with the low byte still at its usual 40.
             bytes[14] = 0x28;
             bytes[15] = bytes[16] = bytes[17] = 0xFF;
             return bytes;
         }()},
        {"tiff cut short", cut(tiff, tiff.size() / 2)},
        {"no format of ours", {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3}},
        {"empty", {}},
    };
    // Quietly: the toolkit's image library says nothing either.
    std::vector<std::string> said;
    // Takes the messages of every level, fatal ones included, and appends them to `said`, which
    // reaches the handler as its last argument because the lambda captures nothing.
    const guint handler = g_log_set_handler(
        "GdkPixbuf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        [](const gchar*, GLogLevelFlags, const gchar* message, gpointer out) {
            static_cast<std::vector<std::string>*>(out)->push_back(message != nullptr ? message : "");
        },
        &said);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool transparent = true;
        // The ending is not that of a PNG, so the content decides how the file is read.
        EXPECT_EQ(LoadImageFile(WriteBytes("damaged.pic", c.bytes).c_str(), &transparent), nullptr);
        EXPECT_EQ(said, std::vector<std::string>{});
        // Emptied so that a message from one case is not held against those after it.
        said.clear();
        EXPECT_FALSE(transparent);
        EXPECT_EQ(FilesOpenUnder(m_dir), 0u);
    }
    EXPECT_EQ(LoadImageFile((m_dir / "missing.jpg").c_str(), nullptr), nullptr);
    // The handler points at a local vector, so it must go before the test returns. The loop above
    // uses only checks that carry on after a failure; one that returned early would leave the
    // handler behind.
    g_log_remove_handler("GdkPixbuf", handler);
}

namespace
{
// The largest single allocation made while recording, seen through the sanitizers' allocator hooks
// (which cannot be removed once installed: they record only when asked).
std::atomic<bool> g_recordAllocations{false};
// Reset by the test before each file, so it holds the largest size for that file alone.
std::atomic<std::size_t> g_largestAllocation{0};

// Called from inside the allocator and possibly on several threads at once, so it touches nothing
// but atomics and must not allocate.
void RecordAllocation(const volatile void*, std::size_t size)
{
    if (!g_recordAllocations.load(std::memory_order_relaxed))
        return;
    std::size_t largest = g_largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange loads the current value into `largest`, and the size is then compared
    // again. If 300 is stored while another thread tries to replace 100 with 500, that thread sees
    // 300, tries again and stores 500.
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size))
    {
    }
}

// The hooks are installed as a pair; a free has no bearing on the largest allocation.
void IgnoreFree(const volatile void*) {}

// False in a build whose allocator no sanitizer runs.
bool InstallAllocationRecorder()
{
    // The static runs the installation once, however often the function is called. The null check
    // comes first, because calling the missing function would crash.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(RecordAllocation, IgnoreFree) != 0;
    return installed;
}

// The picture with the 16-bit field at the byte offset set to the value, big-endian.
std::vector<uint8_t> WithBigEndian16(std::vector<uint8_t> bytes, std::size_t at, uint16_t value)
{
    // Works on its own copy, so calls can be nested to patch two fields. 65500 is stored as 0xFF,
    // 0xDC.
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
    return bytes;
}
} // namespace

// A loader sizes its first buffers from the file's header: every field it sizes them by is checked
// before it sees the file, so that no header makes it ask for more than a picture within the limits
// needs. A BMP of 67 bytes whose palette claims 2^31 colours once had it ask for 3.55 GB.
TEST_F(ImageLoading, NoHeaderMakesTheToolkitAllocateBeyondThePictureLimits)
{
    const std::vector<uint8_t> palette = {200, 100, 50, 1, 2, 3, 0, 255, 0, 9, 9, 9};
    const std::vector<uint8_t> jpeg = Encode("jpeg", 32, 32, false, std::vector<uint8_t>(32 * 32 * 3, 90));
    std::size_t frameAt = 0;
    // Looks for the marker 0xFF 0xC0 that opens a baseline JPEG frame, starting behind the two
    // bytes that open the file. 0 stands for not found, which no match can give, as the smallest
    // is 4.
    for (std::size_t at = 2; at + 1 < jpeg.size() && frameAt == 0; ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0)
            frameAt = at + 2;
    ASSERT_NE(frameAt, 0u) << "the encoder's frame header";
    std::vector<uint8_t> giantFrame = MakeGif(4, 4, palette, std::vector<uint8_t>(16, 1), false);
    // Bytes 5 to 8 of the descriptor at offset 25 are the frame's width and height; all set to
    // 0xFF, they read 65535 each, while the picture itself still claims 4 x 4.
    giantFrame[6 + 7 + 12 + 5] = giantFrame[6 + 7 + 12 + 6] = giantFrame[6 + 7 + 12 + 7] =
        giantFrame[6 + 7 + 12 + 8] = 0xFF;
    const struct
    {
        const char* name;
        // The 4-bit BMP asks for 17 colours where 4 bits can index 16. Its 72 bytes have room for
        // them, 17 x 4 = 68, so the colour count itself is what must be refused and not a file
        // that is too short.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"bmp palette of 2^31 colours", BmpHeader(1, 1, 1, 8, 0, 0xB5000000, std::vector<uint8_t>(13, 0))},
        {"bmp palette larger than its depth indexes", BmpHeader(1, 1, 1, 4, 0, 17, std::vector<uint8_t>(72, 0))},
        {"bmp of no planes", BmpHeader(1, 1, 0, 24, 0, 0, {0, 0, 0, 0})},
        {"bmp of 7 bits a pixel", BmpHeader(1, 1, 1, 7, 0, 0, {0, 0, 0, 0})},
        {"bmp of run lengths at 24 bits", BmpHeader(1, 1, 1, 24, 1, 0, {0, 0, 0, 0})},
        // 122 bytes: a header of 108, no pixels, and the pixels said to start 2 GiB in.
        {"bmp whose pixels start past its end", [] {
             std::vector<uint8_t> bytes = BmpHeader(1, 1, 1, 24, 0, 0, std::vector<uint8_t>(68, 0));
             // Bytes 10 to 13 say where the pixels start, lowest byte first: 0x7FFFFF00, just
             // under 2 GiB.
             bytes[10] = 0x00;
             bytes[11] = 0xFF;
             bytes[12] = 0xFF;
             bytes[13] = 0x7F;
             // The information header now claims 108 bytes, and 14 + 108 = 122 is the length of
             // the whole file, so the header itself is complete.
             bytes[14] = 108;
             return bytes;
         }()},
        {"jpeg of 65500 by 65500", WithBigEndian16(WithBigEndian16(jpeg, frameAt + 3, 65500), frameAt + 5, 65500)},
        {"gif frame of 65535 by 65535", giantFrame},
        {"tiff of 100000 by 100000",
         {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0,  //
          0, 1, 4, 0, 1, 0, 0, 0, 0xA0, 0x86, 0x01, 0,  //
          1, 1, 4, 0, 1, 0, 0, 0, 0xA0, 0x86, 0x01, 0,  //
          0, 0, 0, 0}},
    };
    // Without the hooks the files are still loaded and must still be refused; just the check on
    // the allocation size is left out.
    const bool recording = InstallAllocationRecorder();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written before recording starts, so the memory used to write the file is not counted.
        const std::string path = WriteBytes("hostile.pic", c.bytes);
        g_largestAllocation = 0;
        g_recordAllocations = true;
        bool transparent = true;
        NativeImage image = LoadImageFile(path.c_str(), &transparent);
        // Stopped before the checks, as a failure message would allocate too.
        g_recordAllocations = false;
        EXPECT_EQ(image, nullptr);
        EXPECT_FALSE(transparent);
        if (recording)
        {
            // Four bytes for each pixel of the largest picture allowed: no single buffer may be
            // larger than that.
            EXPECT_LE(g_largestAllocation.load(), std::size_t(kMaxDecodedImagePixels) * 4);
        }
        // Reached with an image only if the check above has failed; it then keeps the failure from
        // leaking as well.
        if (image != nullptr)
            ReleaseNativeImage(image);
    }
}

TEST(SharedImage, TheNativeImageIsReleasedOnceAtTheLastShare)
{
    // Static, because the release callback captures nothing and can reach only a variable of this
    // kind. It is set to 0 again below, so that running the test repeatedly in one process starts
    // afresh.
    static int releases = 0;
    releases = 0;
    std::vector<uint8_t> pixels(4 * 2 * 2, 0);
    uint32_t info = 0;
    Platform::Graphics::ColorSpace space = Platform::Graphics::ColorSpace::Rgb;
    int rowBytes = 0;
    int bitsPerComponent = 8;
    GetNativePixelLayout(32, 2, info, space, rowBytes, bitsPerComponent);
    // The callback counts and does not free, since the pixels belong to the vector above, which
    // outlives the image.
    NativeImage native = Platform::Graphics::CreateImage(2, 2, bitsPerComponent, 32, rowBytes, space, info, pixels.data(),
                                                         [](void*, void*) { ++releases; }, nullptr);
    ASSERT_NE(native, nullptr);
    // The shared image takes over the native one, so the test does not release `native` itself.
    // Plain pointers are used because the order of the deletions is what is tested.
    auto* first = new CSharedImage(native);
    ISharedImage* second = first->Share();
    // Sharing must work through a const object too, and adds to the same count.
    ISharedImage* third = static_cast<const CSharedImage*>(first)->Share();
    EXPECT_EQ(first->GetShareCount(), 3);
    EXPECT_EQ(third->GetNativeImage(), native);
    EXPECT_EQ(second->GetSize(), C2DSize(2, 2));
    delete second;
    // The original goes before its last share: the count drops from 3 to 1, and the native image
    // must live on for `third`.
    delete first;
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(third->GetShareCount(), 1);
    delete third;
    EXPECT_EQ(releases, 1);
}
