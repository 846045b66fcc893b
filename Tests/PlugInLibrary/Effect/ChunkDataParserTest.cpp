/*
 * Checks the byte format that the chunk parser writes and reads. After a 56-byte header come the
 * marker 1 1 1 1 and then the entries: a tag letter with an underscore, a name ending in NUL,
 * zeros up to a four-byte boundary, and a big-endian value. The helpers add and strip the header,
 * so that the tests spell out just the data behind it.
 */
#include "PlugInLibrary/Effect/ChunkDataParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A heap record of exactly the chunk's size, so that a read past it is caught.
std::vector<uint8_t> Record(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> record(56 + data.size());
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    chunk->totalSize = static_cast<int32_t>(record.size());
    chunk->version = 7;
    if (!data.empty())
        std::memcpy(record.data() + 56, data.data(), data.size());
    return record;
}

// Returns the data part of what the parser writes. The record is filled with 0xEE first, so a
// padding byte that the parser leaves unwritten shows up in the comparison.
std::vector<uint8_t> Written(const ChunkDataParser& parser)
{
    // GetDataSize leaves out the header, hence the added 56.
    std::vector<uint8_t> record(56 + static_cast<size_t>(parser.GetDataSize()), 0xEE);
    parser.WriteChunk(reinterpret_cast<SFicPlugInChunk*>(record.data()));
    EXPECT_EQ(reinterpret_cast<SFicPlugInChunk*>(record.data())->totalSize, static_cast<int32_t>(record.size()));
    return std::vector<uint8_t>(record.begin() + 56, record.end());
}

// The pointer leads into the vector, which must outlive its use.
const SFicPlugInChunk* AsChunk(const std::vector<uint8_t>& record)
{
    return reinterpret_cast<const SFicPlugInChunk*>(record.data());
}
} // namespace

TEST(ChunkDataParser, WritesBigEndianEntriesOnFourByteBoundaries)
{
    ChunkDataParser doubles;
    // Tag 2, name 4 and NUL 1 make 7 bytes, padded to 8; the eight bytes of 0.5 follow without
    // further alignment.
    doubles.AddDouble("abcd", 0.5);
    EXPECT_EQ(Written(doubles), (std::vector<uint8_t>{1, 1, 1, 1, 0x64, 0x5F, 0x61, 0x62, 0x63, 0x64, 0, 0, 0x3F, 0xE0,
                                    0, 0, 0, 0, 0, 0}));
    ChunkDataParser longs;
    longs.AddLong("abcd", 3);
    EXPECT_EQ(Written(longs),
        (std::vector<uint8_t>{1, 1, 1, 1, 0x6C, 0x5F, 0x61, 0x62, 0x63, 0x64, 0, 0, 0, 0, 0, 3}));
    ChunkDataParser empty;
    EXPECT_EQ(Written(empty), (std::vector<uint8_t>{1, 1, 1, 1}));
    ChunkDataParser shortName;
    shortName.AddLong("x", -2);
    EXPECT_EQ(Written(shortName), (std::vector<uint8_t>{1, 1, 1, 1, 0x6C, 0x5F, 0x78, 0, 0xFF, 0xFF, 0xFF, 0xFE}))
        << "a one-character name needs no padding";
    ChunkDataParser tooLong;
    // Tag, name and NUL take 255 bytes here and would take 256 with one more character. The
    // refused entry isn't counted.
    EXPECT_TRUE(tooLong.AddLong(std::string(252, 'n').c_str(), 1));
    EXPECT_FALSE(tooLong.AddLong(std::string(253, 'n').c_str(), 1)) << "could not be read back";
    EXPECT_EQ(tooLong.GetCount(), 1);
}

TEST(ChunkDataParser, RoundTripsEveryTypeAndLooksUpInOrder)
{
    // "f_" and "s_" entries come from other writers: two bytes of a short and two zeros.
    const auto record = Record({1, 1, 1, 1, 'f', '_', 'g', 0, 0x3F, 0x80, 0, 0, 's', '_', 'h', 0, 0x12, 0x34, 0, 0,
        'l', '_', 'k', 'k', 'k', 0, 0, 0, 0, 0, 0, 9, 'd', '_', 'm', 0, 0x40, 0, 0, 0, 0, 0, 0, 0});
    ChunkDataParser parser;
    ASSERT_TRUE(parser.ReadChunk(AsChunk(record)));
    EXPECT_EQ(parser.GetVersion(), 7);
    EXPECT_EQ(parser.GetCount(), 4);
    int32_t value = 0;
    double real = 0;
    EXPECT_EQ(parser.FindEntry("g"), 0);
    EXPECT_EQ(parser.FindEntry("h"), 1);
    EXPECT_TRUE(parser.GetLong("kkk", &value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(parser.GetDouble("m", &real));
    EXPECT_EQ(real, 2.0);
    EXPECT_EQ(parser.FindEntry("g"), 0) << "wraps around";
    EXPECT_FALSE(parser.GetLong("m", &value)) << "a double is no long";
    EXPECT_FALSE(parser.GetDouble("kkk", &real));
    // Names match as a whole: "kk" is just the beginning of "kkk".
    EXPECT_EQ(parser.FindEntry("kk"), -1);

    ChunkDataParser writer;
    writer.AddLong("l", 5);
    writer.AddDouble("dd", -1.25);
    ChunkDataParser reader;
    std::vector<uint8_t> again = Record(Written(writer));
    ASSERT_TRUE(reader.ReadChunk(AsChunk(again)));
    EXPECT_TRUE(reader.GetLong("l", &value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(reader.GetDouble("dd", &real));
    EXPECT_EQ(real, -1.25);
}

TEST(ChunkDataParser, DamagedChunksReadNothing)
{
    const std::vector<uint8_t> good = {1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1};
    // Data that lacks the marker reads as an empty chunk, while an entry that breaks off or has an
    // unknown tag fails the whole read.
    struct
    {
        const char* what;
        std::vector<uint8_t> data;
        int32_t sizeDelta; // added to the size word
        bool readable;
        int32_t entries;
    } const cases[] = {
        {"a good chunk", good, 0, true, 1},
        {"marker only", {1, 1, 1, 1}, 0, true, 0},
        {"no marker", {2, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1}, 0, true, 0},
        {"data under four bytes", {1, 1}, 0, true, 0},
        {"no data", {}, 0, true, 0},
        {"a value past the end", {1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0}, 0, false, 0},
        {"a double cut short", {1, 1, 1, 1, 'd', '_', 'a', 0, 0, 0, 0, 1}, 0, false, 0},
        {"a name without its NUL", {1, 1, 1, 1, 'l', '_', 'a', 'b'}, 0, false, 0},
        {"an unknown tag", {1, 1, 1, 1, 'x', '_', 'a', 0, 0, 0, 0, 1}, 0, false, 0},
        {"a tag without a name", {1, 1, 1, 1, 'l', 0, 0, 0, 0, 0, 0, 1}, 0, false, 0},
        {"size word below the header", {1, 1, 1, 1}, -20, false, 0},
    };
    for (const auto& c : cases)
    {
        auto record = Record(c.data);
        // A 60-byte record with a delta of -20 claims 40 bytes, less than its own header.
        reinterpret_cast<SFicPlugInChunk*>(record.data())->totalSize += c.sizeDelta;
        ChunkDataParser parser;
        // Reading replaces what the parser held, even when it fails: a leftover "old" would make
        // the count 1 instead of 0.
        parser.AddLong("old", 1);
        EXPECT_EQ(parser.ReadChunk(AsChunk(record)), c.readable) << c.what;
        EXPECT_EQ(parser.GetCount(), c.entries) << c.what;
    }
}
