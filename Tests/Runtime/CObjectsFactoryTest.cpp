/*
 * Checks that a registry creates objects from a class GUID and an interface GUID, using small
 * shape classes as the objects. Factories are added under such a pair, CreateObject looks the pair
 * up, and the caller owns the object that comes back. The string hash table beneath the registry
 * is tested for its hash, its growth and its removals. Apart from the start-up test, which uses
 * the free CreateObject and the program's own registration, the registry tests build a local
 * registry or call a factory directly.
 */
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Runtime/CStringHashTable.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Runtime/TTypeInfo.h"
#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/RegisterSerializationClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Runtime;

namespace
{
// Two interfaces and two classes with GUIDs of the saved format's kind.
class IShape
{
public:
    static constexpr const char* kTypeGUID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};

// CSquare implements this interface but no factory is made for it, so asking for it shows that
// inheritance alone makes nothing creatable.
class IColour
{
public:
    static constexpr const char* kTypeGUID = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
    virtual ~IColour() = default;
};

// The bases are virtual, so an IShape pointer to a square need not hold the square's own address.
// A factory therefore has to be built for the exact interface it hands out.
class CSquare : public virtual IShape, public virtual IColour
{
public:
    static constexpr const char* kTypeGUID = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
    static constexpr const char* kClassName = "CSquare";
    int Corners() const override { return 4; }
};

class CTriangle : public virtual IShape
{
public:
    static constexpr const char* kTypeGUID = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
    int Corners() const override { return 3; }
};

// A registry of the test's own, so that registrations do not depend on what else ran in the process.
class CTestRegistry : public CObjectsFactory
{
public:
    using CObjectsFactory::Add;
    using CObjectsFactory::GetTable;
};

// Takes ownership of the created object, or holds null when nothing was created. T must be the
// type that interfaceId names: the cast comes from an untyped pointer and adjusts no address.
// Deleting through an interface relies on its virtual destructor.
template <class T>
std::unique_ptr<T> Create(CObjectsFactory& registry, const char* classId, const char* interfaceId)
{
    return std::unique_ptr<T>(static_cast<T*>(registry.CreateObject(classId, interfaceId)));
}
} // namespace

TEST(CObjectsFactory, SecondRegistrationOfAKeyIsRefusedAndTheFirstStays)
{
    CTestRegistry registry;
    TObjectFactory<CSquare, IShape> squares;
    TObjectFactory<CTriangle, IShape> triangles;
    // The registry is given the addresses of these locals, so the factories must outlive the
    // creations made through it.
    EXPECT_TRUE(registry.Add(CSquare::kTypeGUID, IShape::kTypeGUID, &squares));
    EXPECT_FALSE(registry.Add(CSquare::kTypeGUID, IShape::kTypeGUID, &triangles));
    EXPECT_EQ(registry.GetTable().GetCount(), 1u);

    // Four corners and not three prove that the refused triangle factory did not replace the
    // square one.
    auto shape = Create<IShape>(registry, CSquare::kTypeGUID, IShape::kTypeGUID);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Corners(), 4);
}

TEST(CObjectsFactory, CreatesOnlyUnderTheExactPairItWasRegisteredFor)
{
    CTestRegistry registry;
    // This factory yields the square as its own type, which the one-identifier CreateObject below
    // needs. The IShape factory could not serve that call.
    TObjectFactory<CSquare, CSquare> squareItself;
    TObjectFactory<CSquare, IShape> squareAsShape;
    registry.Add(CSquare::kTypeGUID, CSquare::kTypeGUID, &squareItself);
    registry.Add(CSquare::kTypeGUID, IShape::kTypeGUID, &squareAsShape);

    auto asShape = Create<IShape>(registry, CSquare::kTypeGUID, IShape::kTypeGUID);
    ASSERT_NE(asShape, nullptr);
    EXPECT_EQ(asShape->Corners(), 4);
    // The one-identifier form creates the class itself.
    auto itself = std::unique_ptr<CSquare>(static_cast<CSquare*>(registry.CreateObject(CSquare::kTypeGUID)));
    ASSERT_NE(itself, nullptr);
    EXPECT_EQ(itself->Corners(), 4);

    const std::string lowerCase = "{7d162f87-5903-4052-9de6-1a40211a5812}";
    struct Case
    {
        const char* classId;
        const char* interfaceId;
    };
    const Case nothing[] = {
        {CSquare::kTypeGUID, IColour::kTypeGUID},   // an interface it implements but is not filed under
        {IShape::kTypeGUID, IShape::kTypeGUID},     // interfaces are never filed under their own key
        {lowerCase.c_str(), IShape::kTypeGUID},     // GUIDs compare case-sensitively
        {CTriangle::kTypeGUID, IShape::kTypeGUID},  // never registered
        {nullptr, IShape::kTypeGUID},
        {CSquare::kTypeGUID, nullptr},
        {nullptr, nullptr},
        {"", ""},
    };
    for (const Case& c : nothing)
        EXPECT_EQ(registry.CreateObject(c.classId, c.interfaceId), nullptr)
            << (c.classId ? c.classId : "null") << " / " << (c.interfaceId ? c.interfaceId : "null");
}

// A factory checks both identifiers itself and does not rely on the registry to have chosen it
// rightly. The one-identifier call asks for the class as itself, so a factory made for IShape
// refuses it too.
TEST(CObjectsFactory, FactoryReachedWithForeignIdentifiersCreatesNothing)
{
    TObjectFactory<CSquare, IShape> factory;
    EXPECT_EQ(factory.CreateObject(CTriangle::kTypeGUID, IShape::kTypeGUID), nullptr);
    EXPECT_EQ(factory.CreateObject(CSquare::kTypeGUID, IColour::kTypeGUID), nullptr);
    EXPECT_EQ(factory.CreateObject(CSquare::kTypeGUID), nullptr);
    std::unique_ptr<IShape> shape(static_cast<IShape*>(factory.CreateObject(CSquare::kTypeGUID, IShape::kTypeGUID)));
    EXPECT_NE(shape, nullptr);
}

TEST(CObjectsFactory, EveryKeyStaysFindableAsTheTableGrowsPastItsBuckets)
{
    CTestRegistry registry;
    EXPECT_EQ(registry.GetTable().GetBucketCount(), 193u);
    TObjectFactory<CSquare, IShape> factory;
    std::vector<std::string> classIds;
    for (int i = 0; i < 1000; ++i)
        classIds.push_back("{class-" + std::to_string(i) + "}");
    // One factory may stand under many keys; only the keys have to differ.
    for (const std::string& id : classIds)
        ASSERT_TRUE(registry.Add(id.c_str(), IShape::kTypeGUID, &factory));
    EXPECT_EQ(registry.GetTable().GetCount(), 1000u);
    EXPECT_EQ(registry.GetTable().GetBucketCount(), 1543u);
    for (const std::string& id : classIds)
    {
        // A refused second Add proves that the key is still found after the table has grown. A key
        // lost while growing would be accepted again here.
        EXPECT_FALSE(registry.Add(id.c_str(), IShape::kTypeGUID, &factory)) << id;
        // The table's key is the class identifier, a hyphen and the interface identifier, so the
        // first one starts with "{class-0}-{EC7456EE".
        EXPECT_TRUE(registry.GetTable().Contains((id + "-" + IShape::kTypeGUID).c_str())) << id;
    }
}

TEST(CStringHashTable, HashAndBucketCountsFollowTheSavedTablesRules)
{
    EXPECT_EQ(CStringHashTable::HashKey(""), 0u);
    EXPECT_EQ(CStringHashTable::HashKey(nullptr), 0u);
    // Each step multiplies the hash by 5 and adds the next character: 5 * 97 + 98 = 583.
    EXPECT_EQ(CStringHashTable::HashKey("ab"), 5u * 'a' + 'b');
    // Characters count as signed bytes.
    EXPECT_EQ(CStringHashTable::HashKey("\xFF"), 0xFFFFFFFFu);
    // The byte 0x80 adds -128, giving 485 - 128 = 357; read as unsigned it would give 613.
    EXPECT_EQ(CStringHashTable::HashKey("a\x80"), 5u * 'a' - 128u);

    // A wanted count is rounded up to the next listed size, and one that is itself a size stays:
    // 53 gives 53, 54 gives 97. Above the largest size the result stays at that size, as the last
    // pair shows.
    const std::pair<uint32_t, uint32_t> counts[] = {
        {0, 53}, {53, 53}, {54, 97}, {100, 193}, {194, 389}, {4294967291u, 4294967291u}, {4294967295u, 4294967291u}};
    for (const auto& [wanted, buckets] : counts)
        EXPECT_EQ(CStringHashTable::NextBucketCount(wanted), buckets) << wanted;
}

// A null key and an empty key are the same entry. The stored values are addresses of locals, so
// neither Remove nor Clear may delete them.
TEST(CStringHashTable, RemovesAndClearsEntries)
{
    CStringHashTable table;
    int a = 1, b = 2;
    EXPECT_TRUE(table.Insert("a", &a));
    EXPECT_TRUE(table.Insert(nullptr, &b));
    EXPECT_EQ(table.Find(""), &b);
    EXPECT_EQ(table.Remove("a"), &a);
    EXPECT_EQ(table.Remove("a"), nullptr);
    EXPECT_EQ(table.GetCount(), 1u);
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.Find(""), nullptr);
}

TEST(CObjectsFactory, StartUpRegistersTheDataBufferUnderItsOwnGUIDOnly)
{
    using Orvak::Serialization::CDataBuffer;
    // The result is not checked, because registration acts on state that outlives this test and
    // may already have been done.
    Orvak::Serialization::RegisterSerializationClasses();
    // A repeated start-up changes nothing.
    EXPECT_FALSE(Orvak::Serialization::RegisterSerializationClasses());

    std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(CreateObject(CDataBuffer::kTypeGUID, CDataBuffer::kTypeGUID)));
    ASSERT_NE(buffer, nullptr);
    int value = 0;
    EXPECT_FALSE(buffer->GetInt(value));
    EXPECT_STREQ(buffer->GetTypeName(), CDataBuffer::kTypeGUID);
    EXPECT_EQ(CreateObject(CDataBuffer::kTypeGUID, IShape::kTypeGUID), nullptr);
}

TEST(TTypeInfo, NamesTheClassAndItsGUID)
{
    TTypeInfo<CSquare> info;
    EXPECT_STREQ(info.GetClassName(), "CSquare");
    EXPECT_STREQ(info.GetGUID(), CSquare::kTypeGUID);
}
