/*
 * Writes lists to a stream and reads them back, for TDynamicVector and for a standard list. A list
 * is stored as a count, such as valueCount, and numbered items, such as value0 and value1. The
 * three readers treat damage differently: the dynamic vector reader resizes to a plausible count
 * and reads on past gaps, the plain one fills only elements already there, and the standard
 * container reader appends until the first failure.
 */
#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"
#include "Orvak/Serialization/TStdContainerSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Serialization;
using namespace SerializationTest;

namespace
{
using FloatVector = TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier>;
using ShapeReaders = TDynamicVector<TRuntimeDeSerializer<ITestShape>, CStepGrowthStrategy, TEqualOperatorCopier>;
using ShapeWriters = TDynamicVector<CTypeSerializer, CStepGrowthStrategy, TEqualOperatorCopier>;
using NamedInts = std::list<TSerializableNamedValue<int>>;

// A saved float list with the given count and items at the given indexes (value = index + 0.5).
std::unique_ptr<CMemDataObject> FloatList(int count, std::initializer_list<int> indexes)
{
    // The count and the indexes are independent, so a list can claim more than it holds:
    // FloatList(3, {0, 2}) stores valueCount 3, value0 0.5 and value2 2.5, but no value1.
    auto stream = std::make_unique<CMemDataObject>();
    stream->WriteInt("valueCount", count);
    for (int index : indexes)
        stream->WriteFloat(("value" + std::to_string(index)).c_str(), index + 0.5f);
    return stream;
}

FloatVector Floats(std::initializer_list<float> values)
{
    FloatVector vector;
    vector.Resize(static_cast<int>(values.size()), true);
    int i = 0;
    for (float v : values)
        vector[i++] = v;
    return vector;
}
} // namespace

TEST(TVectorSerializer, WritesTheCountAndOneItemPerElement)
{
    const FloatVector values = Floats({1.5f, -2.0f});
    CXmlDataObject xml("Preset", CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(xml.WriteObject("values", TVectorSerializer<FloatVector>(&values, "value")));
    char* text = nullptr;
    ASSERT_TRUE(xml.SaveToText(text));
    std::unique_ptr<char[]> owned(text);
    EXPECT_NE(std::string(text).find("<values><valueCount>2</valueCount><value0>1.5</value0><value1>-2</value1></values>"),
              std::string::npos);

    FloatVector back;
    // The vector is still empty here; the reader resizes it to the saved count of 2 before filling
    // it.
    TDynamicVectorDeSerializer<FloatVector> reader(&back, "value");
    ASSERT_TRUE(xml.ReadObject("values", reader));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back[0], 1.5f);
    EXPECT_EQ(back[1], -2.0f);
}

TEST(TVectorSerializer, DynamicVectorReaderSizesFromTheCountWithinTheItemsPresent)
{
    // The vector starts as {9, 9}; a missing item keeps the element's value, new elements start at 0.
    struct Case
    {
        const char* what;
        std::unique_ptr<CMemDataObject> stream;
        bool result;
        std::vector<float> values;
    };
    // With the middle item missing, {9, 9} grows to {9, 9, 0}, value0 and value2 are read, and
    // index 1 keeps its 9. A count of 3 with two values present is accepted, but 4 with the same
    // two is refused before any resize. A false result can thus mean a partly filled vector or an
    // untouched one.
    Case cases[] = {
        {"intact", FloatList(3, {0, 1, 2}), true, {0.5f, 1.5f, 2.5f}},
        {"empty list", FloatList(0, {}), true, {}},
        {"middle item missing", FloatList(3, {0, 2}), false, {0.5f, 9.0f, 2.5f}},
        {"last item missing", FloatList(3, {0, 1}), false, {0.5f, 1.5f, 0.0f}},
        {"count missing", std::make_unique<CMemDataObject>(), false, {9.0f, 9.0f}},
        {"negative count", FloatList(-1, {0}), false, {9.0f, 9.0f}},
        // Counts beyond what the list's items can hold are refused like a negative one.
        {"last items missing", FloatList(4, {0, 1}), false, {9.0f, 9.0f}},
        {"huge count", FloatList(INT_MAX, {0, 1, 2}), false, {9.0f, 9.0f}},
        {"count far beyond the items", FloatList(40, {0}), false, {9.0f, 9.0f}},
    };
    for (Case& c : cases)
    {
        FloatVector vector = Floats({9.0f, 9.0f});
        TDynamicVectorDeSerializer<FloatVector> reader(&vector, "value");
        EXPECT_EQ(reader.DeSerialize(*c.stream), c.result) << c.what;
        EXPECT_EQ(std::vector<float>(vector.GetItems(), vector.GetItems() + vector.GetCount()), c.values) << c.what;
    }
}

TEST(TVectorSerializer, PlainReaderFillsOnlyTheElementsThatExist)
{
    FloatVector empty;
    TVectorDeSerializer<FloatVector> emptyReader(&empty, "value");
    // An empty stream is enough, because this reader needs no count and there is no element whose
    // read could fail.
    EXPECT_TRUE(emptyReader.DeSerialize(CMemDataObject()));

    FloatVector two = Floats({0, 0});
    TVectorDeSerializer<FloatVector> reader(&two, "value");
    // The saved count of 5 does not resize the vector. Index 0 becomes 0.5, the missing value1
    // makes the result false, and value3 lies past the end and is ignored.
    EXPECT_FALSE(reader.DeSerialize(*FloatList(5, {0, 3})));
    EXPECT_EQ(two.GetCount(), 2);
    EXPECT_EQ(two[0], 0.5f);
    EXPECT_EQ(two[1], 0.0f);
}

TEST(TVectorSerializer, ListOfTypedPointersReCreatesEveryObject)
{
    RegisterTestShapes();
    const int liveBefore = LiveShapes();
    {
        CTestCircle first(1.0f), second(2.0f);
        ShapeWriters writers;
        // Element 1 is never assigned, so a default CTypeSerializer is written there. It comes
        // back as a null object without failing the list.
        writers.Resize(3, true);
        writers[0] = CTypeSerializer(&first);
        writers[2] = CTypeSerializer(&second);
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteObject("functions", TVectorSerializer<ShapeWriters>(&writers, "item")));

        ShapeReaders readers;
        TDynamicVectorDeSerializer<ShapeReaders> reader(&readers, "item");
        ASSERT_TRUE(stream.ReadObject("functions", reader));
        ASSERT_EQ(readers.GetCount(), 3);
        // The objects belong to the caller, so all three go into unique_ptrs before the null
        // checks, which can leave the test early.
        std::unique_ptr<ITestShape> a(readers[0].GetObject()), b(readers[1].GetObject()), c(readers[2].GetObject());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(b, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(a->Size(), 1.0f);
        EXPECT_EQ(c->Size(), 2.0f);
    }
    EXPECT_EQ(LiveShapes(), liveBefore);
}

TEST(TStdContainerSerializer, AppendsItemsOnlyWhileEveryReadSucceeds)
{
    NamedInts saved = {{"a", 1}, {"b", 2}, {"c", 3}};
    // Each case gets a fresh stream because it then alters it. Serialize is called on the stream
    // itself, which puts itemCount and the items at the top level, where they can be removed or
    // overwritten by name.
    auto dump = [&saved] {
        auto stream = std::make_unique<CMemDataObject>();
        EXPECT_TRUE(TStdContainerSerializer<NamedInts>(&saved, "item").Serialize(*stream));
        return stream;
    };

    struct Case
    {
        const char* what;
        // When set, this item is removed and count is not used; when null, itemCount is
        // overwritten with count, which for the intact case writes the same 3 again.
        const char* removed;
        int count;
        bool result;
        std::vector<std::string> names;
    };
    // With item1 missing, a is appended and reading ends, so c is left out although item2 is
    // present. An unusable count appends nothing, even though all three items could be read.
    const Case cases[] = {
        {"intact", nullptr, 3, true, {"old", "a", "b", "c"}},
        {"item 1 missing", "item1", 3, false, {"old", "a"}},
        {"count missing", "itemCount", 3, false, {"old"}},
        {"negative count", nullptr, -2, false, {"old"}},
        {"huge count", nullptr, INT_MAX, false, {"old"}},
    };
    for (const Case& c : cases)
    {
        auto stream = dump();
        if (c.removed != nullptr)
            stream->RemoveValue(c.removed);
        else
            stream->WriteInt("itemCount", c.count);
        NamedInts list = {{"old", 0}};
        TStdContainerDeSerializer<TSerializableNamedValue<int>, NamedInts> reader(&list, "item");
        EXPECT_EQ(reader.DeSerialize(*stream), c.result) << c.what;
        std::vector<std::string> names;
        for (const auto& item : list)
            names.emplace_back(item.GetName().GetString());
        EXPECT_EQ(names, c.names) << c.what;
    }
}
