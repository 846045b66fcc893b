/*
 * Checks that a set of named attributes survives being written to an in-memory data object and
 * read back, and what the reader does with streams that are incomplete. The stored form is an int
 * under "count" plus one name and value object per attribute under "0", "1" and so on. Tests
 * either let the serializer write that form or build it by hand to leave parts out, then compare
 * whole sets as maps. Several sets start with a "stale" entry, so that a read which merges instead
 * of replacing shows up.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CNamedAttributesSerializer.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstValueIterator;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::CNamedAttributesDeSerializer;
using Orvak::Serialization::CNamedAttributesSerializer;
using Orvak::Serialization::TSerializableNamedValue;

namespace
{
// Collecting into a map makes the comparison independent of the order in which the set yields its
// names.
std::map<std::string, std::string> Pairs(const CNamedAttributes& set)
{
    std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(set.CreateValuesIterator());
    std::map<std::string, std::string> pairs;
    // The two iterators are separate objects and must move in step; only the names are asked for
    // the end, so this relies on both having the same length.
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext(), values->MoveToNext())
        pairs.emplace(names->GetValue(), values->GetValue());
    return pairs;
}

void WriteAttribute(CMemDataObject& stream, const char* index, const char* name, const char* value)
{
    // A failed assertion returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(stream.WriteObject(index, TSerializableNamedValue<char*>(name, value)));
}

// An item that holds a name but no value.
class CNameOnly final : public Orvak::Serialization::ISerialize
{
public:
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteString("name", "half");
    }
};
} // namespace

TEST(CNamedAttributesSerializer, WritesCountAndIndexedPairsThatReadBack)
{
    CNamedAttributes original;
    original.SetValue("base_type", "KNOB");
    original.SetValue("width", "100");
    original.SetValue("empty", "");
    original.SetValue("blanks", " a b ");

    CMemDataObject stream;
    EXPECT_TRUE(CNamedAttributesSerializer(original).Serialize(stream));
    int count = 0;
    ASSERT_TRUE(stream.ReadInt("count", count));
    EXPECT_EQ(count, 4);
    for (const char* index : {"0", "1", "2", "3"})
    {
        TSerializableNamedValue<char*> item;
        EXPECT_TRUE(stream.ReadObject(index, item)) << index;
        // The value is looked up by the name just read, so the test does not fix which attribute
        // gets which index.
        EXPECT_STREQ(original.GetValue(item.GetName().GetString()), item.GetValue()) << index;
    }

    CNamedAttributes restored;
    restored.SetValue("stale", "gone");
    EXPECT_TRUE(CNamedAttributesDeSerializer(restored).DeSerialize(stream));
    EXPECT_EQ(Pairs(restored), Pairs(original));

    CNamedAttributes empty;
    CMemDataObject emptyStream;
    EXPECT_TRUE(CNamedAttributesSerializer(empty).Serialize(emptyStream));
    ASSERT_TRUE(emptyStream.ReadInt("count", count));
    EXPECT_EQ(count, 0);
    // The target still holds the four pairs from above, so a count of 0 must clear it.
    EXPECT_TRUE(CNamedAttributesDeSerializer(restored).DeSerialize(emptyStream));
    EXPECT_TRUE(Pairs(restored).empty());
}

TEST(CNamedAttributesDeSerializer, AStreamWithoutCountGivesAnEmptySet)
{
    CNamedAttributes set;
    set.SetValue("stale", "gone");
    CMemDataObject stream;
    WriteAttribute(stream, "0", "never", "read");
    // A missing count is taken as zero items, not as an error, and item "0" stays unread.
    EXPECT_TRUE(CNamedAttributesDeSerializer(set).DeSerialize(stream));
    EXPECT_TRUE(Pairs(set).empty());
}

TEST(CNamedAttributesDeSerializer, AnItemThatFailsAddsNothing)
{
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteInt("count", 4));
    WriteAttribute(stream, "0", "first", "1");
    // "1" is missing altogether.
    stream.WriteObject("2", CNameOnly());
    WriteAttribute(stream, "3", "last", "4");

    CNamedAttributes set;
    // The result reports the failure, yet reading goes on past items "1" and "2", so "3" still
    // arrives.
    EXPECT_FALSE(CNamedAttributesDeSerializer(set).DeSerialize(stream));
    EXPECT_EQ(Pairs(set), (std::map<std::string, std::string>{{"first", "1"}, {"last", "4"}}))
        << "no empty name, no half-read attribute";
}

TEST(CNamedAttributesDeSerializer, ANegativeCountReadsNothing)
{
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteInt("count", -3));
    WriteAttribute(stream, "0", "first", "1");
    CNamedAttributes set;
    EXPECT_TRUE(CNamedAttributesDeSerializer(set).DeSerialize(stream));
    EXPECT_TRUE(Pairs(set).empty());
}
