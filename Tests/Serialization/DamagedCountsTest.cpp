// Every reader of a count of elements from a stream, against counts that the stream cannot hold: the
// count is refused at once, with the reader's usual failure, however large it is.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CNamedAttributesSerializer.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"
#include "Orvak/Serialization/TStdContainerSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <list>
#include <string>

using namespace Orvak::Serialization;

namespace
{
using FloatVector = Orvak::Core::TDynamicVector<float, Orvak::Core::CStepGrowthStrategy, Orvak::Core::TMemoryCopier>;
using NamedInts = std::list<TSerializableNamedValue<int>>;

struct SThreeItems : ISerialize
{
    bool Serialize(IWriteDataStream& stream) const override
    {
        return stream.WriteInt("a", 1) && stream.WriteString("b", "two") && stream.WriteFloat("c", 3.0f);
    }
};

// A reader of a saved list of three elements: writes the list, and reads it back into a fresh
// container, giving the read's result and how many elements the container then holds.
struct SReader
{
    const char* what;
    const char* countItem;
    std::function<void(CMemDataObject&)> write;
    std::function<bool(const CMemDataObject&, int&)> read;
};

const SReader kReaders[] = {
    {"dynamic vector", "valueCount",
     [](CMemDataObject& stream) {
         FloatVector values;
         values.Resize(3, true);
         stream.WriteObject("list", TVectorSerializer<FloatVector>(&values, "value"));
     },
     [](const CMemDataObject& stream, int& elements) {
         FloatVector values;
         TDynamicVectorDeSerializer<FloatVector> reader(&values, "value");
         const bool result = stream.ReadObject("list", reader);
         elements = values.GetCount();
         return result;
     }},
    {"standard list", "itemCount",
     [](CMemDataObject& stream) {
         NamedInts list = {{"a", 1}, {"b", 2}, {"c", 3}};
         stream.WriteObject("list", TStdContainerSerializer<NamedInts>(&list, "item"));
     },
     [](const CMemDataObject& stream, int& elements) {
         NamedInts list;
         TStdContainerDeSerializer<TSerializableNamedValue<int>, NamedInts> reader(&list, "item");
         const bool result = stream.ReadObject("list", reader);
         elements = static_cast<int>(list.size());
         return result;
     }},
    {"in-memory dump", "ItemsCount",
     [](CMemDataObject& stream) {
         CMemDataObject source;
         SThreeItems().Serialize(source);
         stream.WriteObject("list", source);
     },
     [](const CMemDataObject& stream, int& elements) {
         CMemDataObject object;
         const bool result = stream.ReadObject("list", object);
         elements = object.GetItemCount();
         return result;
     }},
    {"named attributes", "count",
     [](CMemDataObject& stream) {
         Orvak::Containers::CNamedAttributes set;
         set.SetValue("a", "1");
         set.SetValue("b", "2");
         set.SetValue("c", "3");
         stream.WriteObject("list", CNamedAttributesSerializer(set));
     },
     [](const CMemDataObject& stream, int& elements) {
         Orvak::Containers::CNamedAttributes set;
         CNamedAttributesDeSerializer reader(set);
         const bool result = stream.ReadObject("list", reader);
         elements = 0;
         for (const char* name : {"a", "b", "c"})
             elements += set.GetValue(name) != nullptr ? 1 : 0;
         return result;
     }},
};

// Replaces the count inside the saved list (the nested stream that the reader is given is the saved
// object itself).
void SetCount(CMemDataObject& stream, const char* countItem, int count)
{
    struct SRewrite : IDeSerialize
    {
        const char* item;
        int count;
        bool DeSerialize(const IReadDataStream& list) override
        {
            return const_cast<CMemDataObject&>(dynamic_cast<const CMemDataObject&>(list)).WriteInt(item, count);
        }
    } rewrite;
    rewrite.item = countItem;
    rewrite.count = count;
    ASSERT_TRUE(stream.ReadObject("list", rewrite));
}
} // namespace

TEST(DamagedCounts, EveryStreamCountsTheItemsItHolds)
{
    CMemDataObject memory;
    CIncrementalMemDataObject snapshot;
    CXmlDataObject named("Preset", CXmlBaseDataObject::kNamedElements);
    CXmlDataObject typed("Preset", CXmlBaseDataObject::kTypedElements);
    CXmlDataObject attributes("Preset", CXmlBaseDataObject::kAttributes);
    IReadWriteDataStream* streams[] = {&memory, &snapshot, &named, &typed, &attributes};
    for (IReadWriteDataStream* stream : streams)
    {
        EXPECT_EQ(stream->GetItemCount(), 0);
        ASSERT_TRUE(SThreeItems().Serialize(*stream));
        ASSERT_TRUE(stream->WriteObject("d", SThreeItems()));
        // A rewritten item is still one item.
        ASSERT_TRUE(stream->WriteInt("a", 5));
        EXPECT_EQ(stream->GetItemCount(), 4);
    }
    // Without a root nothing is held.
    EXPECT_FALSE(named.LoadFromText("junk", 0));
    EXPECT_EQ(named.GetItemCount(), 0);
}

TEST(DamagedCounts, ACountBeyondWhatTheStreamHoldsIsRefusedAtOnce)
{
    // A reader that took the count at its word would try a billion elements, or ask for room for them:
    // the test would not end, or run out of memory.
    for (const SReader& reader : kReaders)
    {
        CMemDataObject intact;
        reader.write(intact);
        int elements = -1;
        EXPECT_TRUE(reader.read(intact, elements)) << reader.what;
        EXPECT_EQ(elements, 3) << reader.what;

        // Each list holds its count and three elements, the dump two items per element.
        for (int count : {5, 9, 1000000, INT_MAX})
        {
            CMemDataObject damaged;
            reader.write(damaged);
            SetCount(damaged, reader.countItem, count);
            elements = -1;
            EXPECT_FALSE(reader.read(damaged, elements)) << reader.what << ", count " << count;
            EXPECT_EQ(elements, 0) << reader.what << ", count " << count;
        }
    }
}
