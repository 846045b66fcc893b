#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/ImageLoading.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Graphics;
using Orvak::Core::C2DSize;

namespace
{
struct SPngSpec
{
    int width;
    int height;
    int colorType;
    int bitDepth;
    std::vector<uint8_t> rows; // packed rows as libpng takes them
    std::vector<png_color> palette;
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
    png_write_info(png, info);
    const std::size_t rowBytes = spec.rows.size() / spec.height;
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < spec.height; ++y)
            png_write_row(png, spec.rows.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

uint32_t Crc32(const uint8_t* data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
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
    header.insert(header.end(), {8, colorType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::size_t OpenFileCount()
{
    std::size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd"))
    {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

class ImageLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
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

SDecoded Decode(const std::string& path)
{
    SDecoded decoded;
    decoded.transparent = true;
    NativeContext context = LoadPngBitmapContext(path.c_str(), &decoded.transparent);
    if (context == nullptr)
        return decoded;
    const C2DSize size = GetBitmapContextSize(context);
    auto* memory = static_cast<uint8_t*>(GetBitmapContextData(context));
    decoded.bytes.assign(memory, memory + std::size_t(size.width) * size.height * 4);
    decoded.bitsPerPixel = GetBitmapContextBitsPerPixel(context);
    ReleaseNativeContext(context);
    delete[] memory;
    return decoded;
}
} // namespace

TEST_F(ImageLoading, EveryPngKindDecodesToPremultipliedBlueGreenRedAlpha)
{
    const struct
    {
        const char* name;
        SPngSpec spec;
        std::vector<uint8_t> bytes; // two pixels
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
        const SDecoded decoded = Decode(Write(std::string(c.name) + ".png", c.spec));
        EXPECT_EQ(decoded.bitsPerPixel, 32);
        EXPECT_EQ(decoded.bytes, c.bytes);
        EXPECT_EQ(decoded.transparent, c.transparent);
    }
}

TEST_F(ImageLoading, TheExtensionChoosesTheDecoder)
{
    const SPngSpec spec{64, 2, PNG_COLOR_TYPE_RGBA, 8, std::vector<uint8_t>(64 * 2 * 4, 255), {}, {}};
    const struct
    {
        const char* name;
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
        ReleaseNativeImage(image);
    }
    EXPECT_EQ(LoadImageFile(nullptr, nullptr), nullptr);
    EXPECT_EQ(LoadImageFile("", nullptr), nullptr);
    EXPECT_EQ(LoadImageFile((m_dir / "missing.png").c_str(), nullptr), nullptr);
}

TEST_F(ImageLoading, HostileFilesGiveNothingAndCloseTheFile)
{
    const SPngSpec spec{8, 8, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(8 * 8 * 3, 77), {}, {}};
    const std::vector<uint8_t> good = ReadBytes(Write("good.png", spec));
    ASSERT_GT(good.size(), 40u);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badCrc = good;
    badCrc[8 + 8 + 13] ^= 0x55; // the IHDR's CRC
    std::vector<uint8_t> idat;
    PutChunk(idat, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    PutChunk(idat, "IEND", {});
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'};

    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"text", text},
        {"truncated", truncated},
        {"bad crc", badCrc},
        {"100000 square", HandMadePng(100000, 100000, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"65535 square", HandMadePng(65535, 65535, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"above the pixel limit", HandMadePng(8192, 4096, PNG_COLOR_TYPE_RGB_ALPHA, idat)},
        {"palette without PLTE", HandMadePng(1, 1, PNG_COLOR_TYPE_PALETTE, idat)},
        {"empty", {}},
    };
    const std::size_t filesBefore = OpenFileCount();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteBytes("hostile.png", c.bytes);
        bool transparent = true;
        EXPECT_EQ(LoadPngBitmapContext(path.c_str(), &transparent), nullptr);
        EXPECT_FALSE(transparent);
        transparent = true;
        EXPECT_EQ(LoadImageFile(path.c_str(), &transparent), nullptr);
        EXPECT_FALSE(transparent);
        EXPECT_EQ(OpenFileCount(), filesBefore);
    }
}

TEST(SharedImage, TheNativeImageIsReleasedOnceAtTheLastShare)
{
    static int releases = 0;
    releases = 0;
    std::vector<uint8_t> pixels(4 * 2 * 2, 0);
    uint32_t info = 0;
    Platform::Graphics::ColorSpace space = Platform::Graphics::ColorSpace::Rgb;
    int rowBytes = 0;
    int bitsPerComponent = 8;
    GetNativePixelLayout(32, 2, info, space, rowBytes, bitsPerComponent);
    NativeImage native = Platform::Graphics::CreateImage(2, 2, bitsPerComponent, 32, rowBytes, space, info, pixels.data(),
                                                         [](void*, void*) { ++releases; }, nullptr);
    ASSERT_NE(native, nullptr);
    auto* first = new CSharedImage(native);
    ISharedImage* second = first->Share();
    ISharedImage* third = static_cast<const CSharedImage*>(first)->Share();
    EXPECT_EQ(first->GetShareCount(), 3);
    EXPECT_EQ(third->GetNativeImage(), native);
    EXPECT_EQ(second->GetSize(), C2DSize(2, 2));
    delete second;
    delete first;
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(third->GetShareCount(), 1);
    delete third;
    EXPECT_EQ(releases, 1);
}
