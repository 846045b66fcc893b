/*
 * Checks the in-memory stream and the dump it makes of itself into another stream. A dump holds
 * ItemsCount and, for each item, its name under ItemName0, ItemName1 and so on, with its type and
 * bytes in a nested object under Item0, Item1 and so on. The tests write items, dump them and read
 * the dump back, either directly or through DeSerialize into another object. For the damage tests
 * the dump is itself an in-memory stream, so entries can be removed or overwritten before loading.
 */
#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
using SerializationTest::ReadText;

// Reads "type" and "value" of a dumped item.
struct SItemReader : IDeSerialize
{
    // A start value that the tests do not expect from a dump, so a type that was never read stands
    // out.
    int type = -9;
    std::vector<unsigned char> bytes;
    bool DeSerialize(const IReadDataStream& stream) override
    {
        void* data = nullptr;
        int size = 0;
        // Both reads are made before the results are joined, so the type is filled in even when
        // the bytes are missing.
        const bool value = stream.ReadData("value", data, size);
        std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
        if (owned)
            bytes.assign(owned.get(), owned.get() + size);
        return stream.ReadInt("type", type) && value;
    }
};

// A dump of three int items a=1, b=2, c=3 into an in-memory stream.
std::unique_ptr<CMemDataObject> ThreeItemDump()
{
    // Dumping gives seven items: the count plus a name and a nested object for each of the three.
    // Their order in the dump need not be the order of writing, so a test must look up which name
    // stands at an index.
    CMemDataObject source;
    source.WriteInt("a", 1);
    source.WriteInt("b", 2);
    source.WriteInt("c", 3);
    auto dump = std::make_unique<CMemDataObject>();
    EXPECT_TRUE(source.Serialize(*dump));
    return dump;
}

int ReadIntOr(const IReadDataStream& stream, const char* name, int fallback)
{
    // Relies on a failed read leaving the variable untouched, so the fallback should be a value
    // the stream would not hold. EmptyObjectReadsNothingAndDumpsACountOfZero checks this with the
    // 4 that stays.
    int value = fallback;
    stream.ReadInt(name, value);
    return value;
}
} // namespace

TEST(CMemDataObject, EmptyObjectReadsNothingAndDumpsACountOfZero)
{
    CMemDataObject object;
    int i = 4;
    char* text = nullptr;
    EXPECT_FALSE(object.ReadInt("", i));
    EXPECT_FALSE(object.ReadString("x", text));
    EXPECT_EQ(i, 4);
    CMemDataObject dump;
    EXPECT_TRUE(object.Serialize(dump));
    EXPECT_EQ(ReadIntOr(dump, "ItemsCount", -1), 0);
    EXPECT_FALSE(dump.HasValue("ItemName0"));
}

TEST(CMemDataObject, LastWriteOfANameWinsWhateverItsKind)
{
    CMemDataObject object;
    object.WriteInt("a", 1);
    object.WriteFloat("a", 2.0f);
    int i = 0;
    float f = 0;
    // The name belongs to one item whatever its kind, so the float has replaced the int. A read of
    // the old kind fails instead of converting.
    EXPECT_FALSE(object.ReadInt("a", i));
    EXPECT_TRUE(object.ReadFloat("a", f));
    EXPECT_EQ(f, 2.0f);
    EXPECT_TRUE(object.HasValue("a"));

    SItemReader reader;
    EXPECT_FALSE(object.ReadObject("a", reader));

    EXPECT_TRUE(object.RemoveValue("a"));
    // Removing a name that is already gone still succeeds.
    EXPECT_TRUE(object.RemoveValue("a"));
    EXPECT_FALSE(object.HasValue("a"));
}

TEST(CMemDataObject, DumpsEachItemAsItsNameAndItsBuffer)
{
    CMemDataObject object;
    object.WriteInt("x", 5);
    CMemDataObject dump;
    ASSERT_TRUE(object.Serialize(dump));
    EXPECT_EQ(ReadIntOr(dump, "ItemsCount", -1), 1);
    EXPECT_EQ(ReadText(dump, "ItemName0"), "x");
    SItemReader item;
    ASSERT_TRUE(dump.ReadObject("Item0", item));
    // An int is dumped with type 2 and its four bytes, lowest first, so 5 becomes 05 00 00 00.
    EXPECT_EQ(item.type, 2);
    EXPECT_EQ(item.bytes, (std::vector<unsigned char>{0x05, 0x00, 0x00, 0x00}));
}

TEST(CMemDataObject, DumpAndLoadKeepNamesKindsValuesAndNesting)
{
    struct SInner : ISerialize
    {
        bool Serialize(IWriteDataStream& stream) const override
        {
            return stream.WriteString("label", "inner") && stream.WriteDouble("d", 0.25);
        }
    };

    CMemDataObject source;
    source.WriteBool("flag", true);
    // The values are picked for their edges: an empty name, a null text that must not come back as
    // an empty one, and a block that begins with a zero byte.
    source.WriteInt("", -7);
    source.WriteString("none", nullptr);
    source.WriteData("blob", "\x00\x01\x02", 3);
    source.WriteObject("inner", SInner());

    CMemDataObject dump;
    ASSERT_TRUE(source.Serialize(dump));
    CMemDataObject copy;
    ASSERT_TRUE(copy.DeSerialize(dump));

    bool flag = false;
    EXPECT_TRUE(copy.ReadBool("flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(ReadIntOr(copy, "", 0), -7);
    EXPECT_EQ(ReadText(copy, "none"), "<null>");
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(copy.ReadData("blob", data, size));
    std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
    // Both strings are built with an explicit length, since the leading zero byte would otherwise
    // end them at once.
    EXPECT_EQ(std::string(static_cast<char*>(data), size), std::string("\x00\x01\x02", 3));

    struct SInnerReader : IDeSerialize
    {
        std::string label;
        double d = 0;
        bool DeSerialize(const IReadDataStream& stream) override
        {
            label = ReadText(stream, "label");
            return stream.ReadDouble("d", d);
        }
    } inner;
    ASSERT_TRUE(copy.ReadObject("inner", inner));
    EXPECT_EQ(inner.label, "inner");
    EXPECT_EQ(inner.d, 0.25);
}

TEST(CMemDataObject, WriteObjectKeepsTheItemAndReportsTheWritersFailure)
{
    CMemDataObject object;
    // The item stays although the write reports failure, so a caller has to use the result and
    // cannot tell from HasValue that the object is incomplete.
    EXPECT_FALSE(object.WriteObject("broken", SerializationTest::CFailingWriter()));
    EXPECT_TRUE(object.HasValue("broken"));
}

TEST(CMemDataObject, LoadKeepsEveryCompleteItemOfADamagedDump)
{
    // Items are removed from the dump by index; a dump's order is the index's own, so the names
    // behind the indexes are looked up first.
    struct Case
    {
        const char* what;
        std::vector<std::string> removed;
        bool result;
        std::vector<int> keptIndexes;
    };
    // The full dump has seven items. Taking one entry away leaves six, and the other two items
    // still load, though the result is false. Taking two away leaves five, too few for a count of
    // three, so nothing is loaded.
    const Case cases[] = {
        {"intact", {}, true, {0, 1, 2}},
        {"middle item missing", {"Item1"}, false, {0, 2}},
        {"middle name missing", {"ItemName1"}, false, {0, 2}},
        // Two items per entry: a count of three is more than the rest of the dump can hold.
        {"last item missing", {"Item2", "ItemName2"}, false, {}},
        {"count missing", {"ItemsCount"}, false, {}},
    };
    for (const Case& c : cases)
    {
        auto dump = ThreeItemDump();
        // The names are read before anything is removed, because the removal may take away the
        // very entry that tells them.
        const std::string names[] = {ReadText(*dump, "ItemName0"), ReadText(*dump, "ItemName1"),
                                     ReadText(*dump, "ItemName2")};
        for (const std::string& name : c.removed)
            dump->RemoveValue(name.c_str());
        CMemDataObject object;
        // Loading must replace the old contents even when it fails, so this item has to be gone in
        // every case.
        object.WriteInt("stale", 1);
        EXPECT_EQ(object.DeSerialize(*dump), c.result) << c.what;
        EXPECT_FALSE(object.HasValue("stale")) << c.what;
        for (int index = 0; index < 3; ++index)
        {
            const bool expected = std::find(c.keptIndexes.begin(), c.keptIndexes.end(), index) != c.keptIndexes.end();
            EXPECT_EQ(object.HasValue(names[index].c_str()), expected) << c.what << ": " << names[index];
        }
    }
}

TEST(CMemDataObject, RepeatedNameInADumpKeepsTheFirstItem)
{
    auto dump = ThreeItemDump();
    const std::string first = ReadText(*dump, "ItemName0");
    // Entries 0 and 1 now carry the same name. The first one is kept, the second is passed over,
    // and the load still counts as a success.
    dump->WriteString("ItemName1", first.c_str());
    CMemDataObject object;
    EXPECT_TRUE(object.DeSerialize(*dump));
    SItemReader item;
    ASSERT_TRUE(dump->ReadObject("Item0", item));
    // The first byte is enough for the comparison, as the values are 1 to 3 and the lowest byte
    // comes first.
    EXPECT_EQ(ReadIntOr(object, first.c_str(), 0), item.bytes[0]);
}

TEST(CMemDataObject, DamagedCountsNeitherReadItemsNorRunAway)
{
    // A negative count reads nothing.
    auto dump = ThreeItemDump();
    // The write replaces the true count of 3, while the three items themselves remain in the dump.
    dump->WriteInt("ItemsCount", -3);
    CMemDataObject object;
    EXPECT_FALSE(object.DeSerialize(*dump));
    EXPECT_FALSE(object.HasValue("a"));

    // A count beyond what the dump holds is refused at once, like a negative one.
    dump = ThreeItemDump();
    // Trying every index up to this count would take billions of lookups, so the load has to
    // compare the count with the size of the dump first.
    dump->WriteInt("ItemsCount", INT_MAX);
    EXPECT_FALSE(object.DeSerialize(*dump));
    EXPECT_FALSE(object.HasValue("a") || object.HasValue("b") || object.HasValue("c"));

    // Empty stream: empty object, false.
    CMemDataObject empty;
    // With no ItemsCount to read, the load fails, just as it does for a dump whose count was
    // removed.
    EXPECT_FALSE(object.DeSerialize(empty));
    EXPECT_FALSE(object.HasValue("a"));
}
