#include "Platform/Graphics/PictureHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Platform::Graphics::ReadPictureHeader;
using Platform::Graphics::SPictureHeader;

namespace
{
constexpr int kMaxPixels = 1 << 24;
constexpr int kMaxSide = 1 << 15;

void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct SBmpFields
{
    uint32_t pixelsAt = 54;
    uint32_t headerLength = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t depth = 24;
    uint32_t compression = 0;
    uint32_t colours = 0;
    // What follows the headers; 4 bytes hold the one pixel of the default.
    std::size_t rest = 4;
};

// A BMP's file header and an information header of the given length (the fields past the 40 bytes
// of the common one are zero), then `rest` bytes.
std::vector<uint8_t> Bmp(const SBmpFields& fields)
{
    std::vector<uint8_t> out = {'B', 'M'};
    PutLittleEndian(out, 14 + fields.headerLength + fields.rest, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, fields.pixelsAt, 4);
    PutLittleEndian(out, fields.headerLength, 4);
    PutLittleEndian(out, uint32_t(fields.width), 4);
    PutLittleEndian(out, uint32_t(fields.height), 4);
    PutLittleEndian(out, fields.planes, 2);
    PutLittleEndian(out, fields.depth, 2);
    PutLittleEndian(out, fields.compression, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, fields.colours, 4);
    PutLittleEndian(out, 0, 4);
    out.resize(14 + fields.headerLength + fields.rest, 0);
    return out;
}

SPictureHeader Read(const std::vector<uint8_t>& bytes)
{
    return ReadPictureHeader(bytes.data(), bytes.size(), bytes.size(), kMaxPixels, kMaxSide);
}
} // namespace

// The decoder sizes its first buffers by these fields before it tells the picture's size: each is
// refused here, with its reason, before anything is allocated for it. The sanitizers' allocator would
// refuse some of those buffers too, but a build without it would hand them out.
TEST(PictureHeader, EachBmpFieldTheDecoderAllocatesByIsRefusedWithItsReason)
{
    const auto with = [](auto change) {
        SBmpFields fields;
        change(fields);
        return Bmp(fields);
    };
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a palette of 2^31 colours", with([](SBmpFields& f) { f.depth = 8; f.colours = 0x80000000; }),
         "a palette larger than its depth indexes"},
        {"a palette of 17 colours at 4 bits", with([](SBmpFields& f) { f.depth = 4; f.colours = 17; f.rest = 72; }),
         "a palette larger than its depth indexes"},
        // 122 bytes: the file header and a header of 108, nothing after them.
        {"pixels 2 GiB into a file of 122 bytes",
         with([](SBmpFields& f) { f.headerLength = 108; f.pixelsAt = 0x7FFFFF00; f.rest = 0; }),
         "its pixels start past the file's end"},
        {"pixels just past the end", with([](SBmpFields& f) { f.pixelsAt = 58; }),
         "its pixels start past the file's end"},
        {"pixels far past the header", with([](SBmpFields& f) { f.pixelsAt = 54 + 70000; f.rest = 70004; }),
         "its pixels start far past its header"},
        {"a header 4 GiB long", [] {
             std::vector<uint8_t> bytes = Bmp(SBmpFields());
             bytes[15] = bytes[16] = bytes[17] = 0xFF;
             return bytes;
         }(),
         "a header length the format does not have"},
        {"no planes", with([](SBmpFields& f) { f.planes = 0; }), "not one plane"},
        {"7 bits a pixel", with([](SBmpFields& f) { f.depth = 7; }), "a bit depth the format does not have"},
        {"run lengths at 24 bits", with([](SBmpFields& f) { f.compression = 1; }),
         "a compression that does not go with its depth"},
        {"above the pixel limit", with([](SBmpFields& f) { f.width = 8192; f.height = 4096; }),
         "larger than the limits"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SPictureHeader header = Read(c.bytes);
        EXPECT_STREQ(header.format, "bmp");
        EXPECT_STREQ(header.refusal, c.reason);
    }
    ASSERT_EQ(cases[2].bytes.size(), 122u);
}

TEST(PictureHeader, ASoundBmpIsPassedWithTheSizeItsHeaderDeclares)
{
    SBmpFields fields;
    fields.width = 3;
    fields.height = -2;
    fields.rest = 2 * 12;
    SPictureHeader header = Read(Bmp(fields));
    EXPECT_STREQ(header.format, "bmp");
    EXPECT_EQ(header.refusal, nullptr);
    EXPECT_EQ(header.width, 3);
    EXPECT_EQ(header.height, 2) << "rows stored top-down";

    // Read from the file's start only: where its pixels start is held to the whole file's size.
    const std::vector<uint8_t> whole = Bmp(fields);
    header = ReadPictureHeader(whole.data(), 54, whole.size(), kMaxPixels, kMaxSide);
    EXPECT_EQ(header.refusal, nullptr);
    EXPECT_EQ(header.width, 3);

    const std::vector<uint8_t> other = {'P', '6', '\n', '1', ' ', '1', '\n'};
    header = Read(other);
    EXPECT_EQ(header.format, nullptr);
    EXPECT_NE(header.refusal, nullptr);
}
