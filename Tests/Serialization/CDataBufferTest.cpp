/*
 * Checks a buffer that holds one value together with a code for its kind, through its setters,
 * typed getters, comparisons and stream form. Serialize writes the code as "type" and the content
 * as "value", and DeSerialize reads them back. The helpers inspect what a buffer wrote or build a
 * stream with chosen contents, damaged ones included. The codes seen here are -1 for nothing, 0
 * for a nested object, and 1 to 6 for bool, int, float, double, text and raw data.
 */
#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
// ReadData hands over an array that the caller must delete. It may be null for an empty block, and
// the size is then ignored so that no pointer arithmetic is done on null.
std::vector<unsigned char> ReadBlock(const IReadDataStream& stream, const char* name)
{
    void* data = nullptr;
    int size = -1;
    EXPECT_TRUE(stream.ReadData(name, data, size)) << name;
    std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
    return std::vector<unsigned char>(owned.get(), owned.get() + (owned ? size : 0));
}

// What a buffer writes: its type code and its value bytes.
void ExpectSerialized(const CDataBuffer& buffer, int type, const std::vector<unsigned char>& bytes)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    CMemDataObject stream;
    ASSERT_TRUE(buffer.Serialize(stream));
    int written = 99;
    EXPECT_TRUE(stream.ReadInt("type", written));
    EXPECT_EQ(written, type);
    EXPECT_EQ(ReadBlock(stream, "value"), bytes);
}

// A stream holding "type" and "value" as a damaged dump could.
std::unique_ptr<CMemDataObject> Dump(int type, const std::vector<unsigned char>& bytes)
{
    // The item names must match those that CDataBuffer reads, or each test would see a missing
    // item instead of a damaged one.
    auto stream = std::make_unique<CMemDataObject>();
    stream->WriteInt("type", type);
    stream->WriteData("value", bytes.data(), static_cast<int>(bytes.size()));
    return stream;
}
} // namespace

TEST(CDataBuffer, NewBufferHoldsNothingAndWritesAnEmptyBlock)
{
    CDataBuffer buffer;
    // The outputs start with values a getter would hardly produce, so the checks below can show
    // that a refused read leaves them alone.
    bool b = true;
    int i = 3;
    float f = 3;
    double d = 3;
    char* text = nullptr;
    void* data = nullptr;
    int size = 3;
    CMemDataObject object;
    EXPECT_FALSE(buffer.GetBool(b));
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_FALSE(buffer.GetFloat(f));
    EXPECT_FALSE(buffer.GetDouble(d));
    EXPECT_FALSE(buffer.GetString(text));
    EXPECT_FALSE(buffer.GetData(data, size));
    EXPECT_FALSE(buffer.GetObject(object));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(size, 3);
    ExpectSerialized(buffer, -1, {});
}

// One buffer is used throughout, so each setter must replace both the code and the bytes of the
// value before it, even when the new value is shorter.
TEST(CDataBuffer, ScalarsAreHeldAndWrittenAsLittleEndianBytes)
{
    CDataBuffer buffer;
    buffer.SetInt(5);
    ExpectSerialized(buffer, 2, {0x05, 0x00, 0x00, 0x00});
    // In two's complement -2 is 0xFFFFFFFE, so the lowest byte, FE, comes first.
    buffer.SetInt(-2);
    ExpectSerialized(buffer, 2, {0xFE, 0xFF, 0xFF, 0xFF});
    buffer.SetBool(true);
    ExpectSerialized(buffer, 1, {0x01});
    // 1.0f has the bits 0x3F800000, written from the lowest byte up.
    buffer.SetFloat(1.0f);
    ExpectSerialized(buffer, 3, {0x00, 0x00, 0x80, 0x3F});
    buffer.SetDouble(-2.0);
    ExpectSerialized(buffer, 4, {0, 0, 0, 0, 0, 0, 0x00, 0xC0});
    // The terminating NUL is part of the stored block, so two letters take three bytes.
    buffer.SetString("hi");
    ExpectSerialized(buffer, 5, {'h', 'i', 0});
    buffer.SetData("\x01\x02", 2);
    ExpectSerialized(buffer, 6, {1, 2});
}

TEST(CDataBuffer, GettersNeverConvertBetweenKinds)
{
    CDataBuffer buffer;
    buffer.SetInt(5);
    float f = 7;
    EXPECT_FALSE(buffer.GetFloat(f));
    EXPECT_EQ(f, 7);
    int i = 0;
    EXPECT_TRUE(buffer.GetInt(i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(buffer.IsEqual(5));
    // The overload chosen by the argument's type decides the kind, so an equal number of another
    // kind does not match.
    EXPECT_FALSE(buffer.IsEqual(5.0f));
    EXPECT_FALSE(buffer.IsEqual(true));
}

TEST(CDataBuffer, NullTextAndEmptyBlock)
{
    CDataBuffer buffer;
    buffer.SetString(nullptr);
    // Starts as a non-null address that is never followed, so the null below must come from the
    // getter.
    char* text = reinterpret_cast<char*>(&buffer);
    EXPECT_TRUE(buffer.GetString(text));
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(buffer.IsEqual(static_cast<const char*>(nullptr)));
    // A null text and an empty text are different values, in both directions.
    EXPECT_FALSE(buffer.IsEqual(""));

    buffer.SetString("");
    EXPECT_TRUE(buffer.IsEqual(""));
    EXPECT_FALSE(buffer.IsEqual(static_cast<const char*>(nullptr)));

    buffer.SetData(nullptr, 0);
    void* data = &buffer;
    int size = 9;
    EXPECT_TRUE(buffer.GetData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    // Null data is accepted only with size 0, and a negative size is refused even with valid data.
    EXPECT_FALSE(buffer.SetData(nullptr, 4));
    EXPECT_FALSE(buffer.SetData("abc", -1));
}

// A plain == is false whenever a NaN takes part, so replacing the buffer's comparison with one
// would break this rule. It holds whether the NaN is the stored value or the argument.
TEST(CDataBuffer, NaNCountsAsEqualToAnyNumber)
{
    CDataBuffer buffer;
    buffer.SetFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(buffer.IsEqual(1.5f));
    EXPECT_TRUE(buffer.IsEqual(std::numeric_limits<float>::quiet_NaN()));
    buffer.SetDouble(2.5);
    EXPECT_TRUE(buffer.IsEqual(std::numeric_limits<double>::quiet_NaN()));
    // Both numbers are exact in binary, so the difference is real and no rounding is involved.
    EXPECT_FALSE(buffer.IsEqual(2.25));
}

TEST(CDataBuffer, NestedObjectKeepsWhatWasWrittenAndReportsTheWritersFailure)
{
    // Reads a single named int, which is enough to look into a nested object without a full type
    // of its own.
    struct SIntReader : IDeSerialize
    {
        const char* name;
        int value = -1;
        explicit SIntReader(const char* itemName) : name(itemName) {}
        bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt(name, value); }
    };

    CDataBuffer buffer;
    // The writer is a temporary that is gone after this statement, so the buffer must keep the
    // written items and not the writer. Its failure is returned, yet what it wrote stays readable.
    EXPECT_FALSE(buffer.SetObject(SerializationTest::CFailingWriter()));
    SIntReader written("written");
    EXPECT_TRUE(buffer.GetObject(written));
    EXPECT_EQ(written.value, 7);

    // Written out, the nested object is a dump of its own items under "value".
    CMemDataObject stream;
    EXPECT_TRUE(buffer.Serialize(stream));
    int type = -1;
    EXPECT_TRUE(stream.ReadInt("type", type));
    EXPECT_EQ(type, 0);
    // The count is 1 because the writer left a single item, "written".
    SIntReader count("ItemsCount");
    EXPECT_TRUE(stream.ReadObject("value", count));
    EXPECT_EQ(count.value, 1);
}

TEST(CDataBuffer, ReadingKeepsWhatItCanAndReportsWhatIsMissing)
{
    // "type" missing: the block is read, the code stays "none", the result is false.
    CMemDataObject valueOnly;
    valueOnly.WriteData("value", "\x05\x00\x00\x00", 4);
    CDataBuffer buffer;
    EXPECT_FALSE(buffer.DeSerialize(valueOnly));
    // Four good bytes are present, but without the int code they cannot be read as an int.
    int i = 0;
    EXPECT_FALSE(buffer.GetInt(i));
    ExpectSerialized(buffer, -1, {5, 0, 0, 0});

    // A nested kind without its object: false, and no object to read.
    CMemDataObject typeOnly;
    typeOnly.WriteInt("type", 0);
    EXPECT_FALSE(buffer.DeSerialize(typeOnly));
    CMemDataObject nested;
    EXPECT_FALSE(buffer.GetObject(nested));
    CMemDataObject out;
    // Writing fails too, since code 0 calls for an object and there is none to write.
    EXPECT_FALSE(buffer.Serialize(out));
}

// Each dump is a temporary destroyed after its statement, so the buffer must own a copy of the
// bytes. DeSerialize accepts the damaged blocks, and it is the getters and comparisons that have
// to cope with them.
TEST(CDataBuffer, DamagedBytesNeverGiveUndefinedValuesOrOverReads)
{
    CDataBuffer buffer;
    // A bool byte other than 0 or 1.
    ASSERT_TRUE(buffer.DeSerialize(*Dump(1, {2})));
    // Starts as false so that the byte 2 must actually turn it to true. Copying that byte straight
    // into a bool would be undefined.
    bool b = false;
    EXPECT_TRUE(buffer.GetBool(b));
    EXPECT_TRUE(b);

    // An int of three bytes is kept as it came but cannot be read.
    ASSERT_TRUE(buffer.DeSerialize(*Dump(2, {1, 2, 3})));
    int i = 0;
    EXPECT_FALSE(buffer.GetInt(i));
    // This is the number the three bytes would form in little-endian order, so a lenient
    // comparison would show here.
    EXPECT_FALSE(buffer.IsEqual(0x030201));

    // A text without its NUL comes back terminated, and comparisons stop at the block's end.
    ASSERT_TRUE(buffer.DeSerialize(*Dump(5, {'a', 'b', 'c'})));
    char* text = nullptr;
    EXPECT_TRUE(buffer.GetString(text));
    // The text is a new array that the caller deletes, with room for the NUL the block lacked.
    std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(buffer.IsEqual("abc"));
    // The block holds three bytes, so a comparison that looked for a fourth would read past its
    // end. The shorter "ab" must not pass as a match either.
    EXPECT_FALSE(buffer.IsEqual("abcd"));
    EXPECT_FALSE(buffer.IsEqual("ab"));

    // Unknown type codes are kept and read as nothing.
    ASSERT_TRUE(buffer.DeSerialize(*Dump(42, {1})));
    EXPECT_FALSE(buffer.GetBool(b));
    ExpectSerialized(buffer, 42, {1});
}
