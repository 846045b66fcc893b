/*
 * Tests the iterators that put standard containers behind the library's own iterator interfaces. A
 * new iterator stands at the end, so a walk has to begin with MoveToFirst or MoveToLast, and
 * IsAtEnd ends it in both directions. Converters and accessors decide what a step hands out: the
 * element, the object held by a TOwnership, or one half of a map's pair. WalkForward and Walk
 * gather a walk into a vector for comparison.
 */
#include "Containers/TestItem.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdIterator.h"
#include "Orvak/Containers/TStdPairFirstValueAccess.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/CoreUtilities/CCharEquals.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Orvak::Containers;
using namespace Orvak::Core;
using Orvak::CoreUtilities::CCharStringEquals;
using Orvak::CoreUtilities::CCharStringHash;
using OrvakTest::CTestItem;
using OrvakTest::IConstTestItem;
using OrvakTest::ITestItem;

namespace
{
using Children = std::list<TOwnership<ITestItem>*>;
using ChildrenIterator = TStd2WaysIterator<ITestItem, Children, THeldObjectConverter<ITestItem>>;
using Dictionary = std::unordered_map<CCharString, TOwnership<ITestItem>, CCharStringHash, CCharStringEquals>;
using Attributes = std::unordered_map<CCharString, CCharString, CCharStringHash, CCharStringEquals>;

// Rewinds the iterator itself, so it may be passed in at any position; it is left at the end.
template <class TItem>
std::vector<int> WalkForward(IConstIterator<TItem>& iterator)
{
    std::vector<int> ids;
    for (iterator.MoveToFirst(); !iterator.IsAtEnd(); iterator.MoveToNext())
        ids.push_back(iterator.GetItem().GetId());
    return ids;
}

// Each text is copied into a std::string, so the result does not depend on the container
// afterwards.
std::vector<std::string> Walk(IConstValueIterator<const char*>& iterator)
{
    std::vector<std::string> values;
    for (iterator.MoveToFirst(); !iterator.IsAtEnd(); iterator.MoveToNext())
        values.emplace_back(iterator.GetValue());
    return values;
}

// The owned children of a widget, as the widget keeps them.
class ChildrenTest : public testing::Test
{
protected:
    // Ids 1 to 3 are added in order. The list holds plain pointers to the holders, whose addresses
    // stay fixed when the vector grows because each is allocated separately.
    void SetUp() override
    {
        for (int id = 1; id <= 3; ++id)
        {
            m_holders.push_back(std::make_unique<TOwnership<ITestItem>>(new CTestItem(id), 1));
            m_children.push_back(m_holders.back().get());
        }
    }

    // Declared before m_children, so the holders outlive the list that points to them.
    std::vector<std::unique_ptr<TOwnership<ITestItem>>> m_holders;
    Children m_children;
};
} // namespace

TEST(TStdIterator, EveryIteratorOverAnEmptyContainerIsAtEndAfterMoveToFirst)
{
    Children children;
    Dictionary dictionary;
    Attributes attributes;
    std::list<CTestItem> items;

    // Three layouts behind one interface: a list of pointers to holders, a map whose values are
    // holders, and a list of the items themselves.
    std::unique_ptr<IConstIterator<ITestItem>> iterators[] = {
        std::make_unique<ChildrenIterator>(children),
        std::make_unique<TStdConstIterator<ITestItem, Dictionary, THeldObjectConverter<ITestItem>>>(dictionary),
        std::make_unique<TStdIterator<ITestItem, std::list<CTestItem>>>(items),
    };
    for (auto& iterator : iterators)
    {
        EXPECT_TRUE(iterator->IsAtEnd()) << "a new iterator stands at the end";
        iterator->MoveToFirst();
        EXPECT_TRUE(iterator->IsAtEnd());
        // Stepping a standard iterator past its end is undefined, so MoveToNext must do nothing
        // here.
        iterator->MoveToNext();
        EXPECT_TRUE(iterator->IsAtEnd());
    }

    // An empty container has no last element to step back to, so MoveToLast must end up at the end
    // as well.
    ChildrenIterator twoWays(children);
    twoWays.MoveToLast();
    EXPECT_TRUE(twoWays.IsAtEnd());

    TStdConstValueIterator<const char*, Attributes, TStdPairFirstValueAccess<const char*>> names(attributes);
    names.MoveToFirst();
    EXPECT_TRUE(names.IsAtEnd());
}

TEST_F(ChildrenTest, WalksTheHeldObjectsBothWays)
{
    std::unique_ptr<I2WaysIterator<ITestItem>> iterator = std::make_unique<ChildrenIterator>(m_children);
    EXPECT_EQ(WalkForward(*iterator), (std::vector<int>{1, 2, 3}));

    std::vector<int> backwards;
    // Moving back from the first child also leads to the end, so the loop has the same condition
    // as a forward walk.
    for (iterator->MoveToLast(); !iterator->IsAtEnd(); iterator->MoveToPrevious())
        backwards.push_back(iterator->GetItem().GetId());
    EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));

    // The walk hands out the held objects themselves.
    iterator->MoveToFirst();
    iterator->GetItem().SetId(10);
    EXPECT_EQ(m_holders[0]->GetObject()->GetId(), 10);
    // The cast selects the const GetItem, which must return the same object and not a copy.
    EXPECT_EQ(&static_cast<const IConstIterator<ITestItem>&>(*iterator).GetItem(), m_holders[0]->GetObject());
}

TEST_F(ChildrenTest, StepsPastEitherEndLeaveTheIteratorAtTheEnd)
{
    ChildrenIterator iterator(m_children);

    // Standard containers have no position before the first element, so the end serves for both
    // sides.
    iterator.MoveToFirst();
    iterator.MoveToPrevious();
    EXPECT_TRUE(iterator.IsAtEnd()) << "nothing comes before the first child";

    iterator.MoveToLast();
    iterator.MoveToNext();
    EXPECT_TRUE(iterator.IsAtEnd());

    // Unlike a standard iterator, which would go back to the last element from here, this one
    // stays at the end until it is repositioned.
    iterator.MoveToPrevious();
    EXPECT_TRUE(iterator.IsAtEnd());
    iterator.MoveToFirst();
    iterator.MoveToEnd();
    EXPECT_TRUE(iterator.IsAtEnd());
}

TEST(TStdIterator, AListIsWalkedInInsertionOrder)
{
    std::list<CTestItem> items;
    // The ids are out of order on purpose: a sorted or reversed walk would give a different list.
    for (int id : {3, 1, 2})
        items.emplace_back(id);

    TStdConstIterator<IConstTestItem, std::list<CTestItem>> iterator(items);
    EXPECT_EQ(WalkForward(iterator), (std::vector<int>{3, 1, 2}));
}

TEST(TStdIterator, AMapKeyedByTextIsWalkedOnceThroughEveryEntry)
{
    Dictionary dictionary;
    const char* const names[] = {"Left", "Right", "Mid", "Side", "left"};
    // Each object's id is the index of its name, which lets the ids be turned back into names
    // further down.
    for (int i = 0; i < 5; ++i)
        dictionary.emplace(CCharString(names[i]), TOwnership<ITestItem>(new CTestItem(i), 1));
    ASSERT_EQ(dictionary.size(), 5u) << "keys differing in case are distinct";

    TStdIterator<ITestItem, Dictionary, THeldObjectConverter<ITestItem>> objects(dictionary);
    std::vector<int> ids = WalkForward(objects);
    // The order of an unordered map is unspecified, so the ids are compared as a multiset, which
    // still reveals a missing or repeated entry.
    EXPECT_EQ(std::multiset<int>(ids.begin(), ids.end()), (std::multiset<int>{0, 1, 2, 3, 4}));

    // The names come in the map's own order, which is the objects' order.
    TStdConstValueIterator<const char*, Dictionary, TStdPairFirstValueAccess<const char*>> nameIterator(dictionary);
    std::vector<std::string> walked = Walk(nameIterator);
    ASSERT_EQ(walked.size(), 5u);
    // Both walks go over the same unchanged map, so they must agree position by position: if the
    // first object has id 4, the first name must be "left".
    for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(walked[i], names[ids[i]]);
}

TEST(TStdConstValueIterator, NamesAndValuesOfAnAttributeSetComeInStep)
{
    Attributes attributes;
    attributes.emplace("width", "120");
    // An empty value still has to be handed out, or the two walks would differ in length.
    attributes.emplace("height", "");
    attributes.emplace("name", "Meter");

    TStdConstValueIterator<const char*, Attributes, TStdPairFirstValueAccess<const char*>> names(attributes);
    TStdConstValueIterator<const char*, Attributes, TStdPairSecondValueAccess<const char*>> values(attributes);
    const std::vector<std::string> walkedNames = Walk(names);
    const std::vector<std::string> walkedValues = Walk(values);

    ASSERT_EQ(walkedNames.size(), 3u);
    ASSERT_EQ(walkedValues.size(), 3u);
    // The walking order is not known in advance, so the expected value is looked up by the name
    // found at the same position.
    for (size_t i = 0; i < walkedNames.size(); ++i)
        EXPECT_EQ(walkedValues[i], attributes.at(CCharString(walkedNames[i].c_str())).GetString()) << walkedNames[i];

    // Keys kept as plain C strings read as themselves.
    const std::unordered_map<std::string, const char*> plain = {{"k", "v"}};
    // Here the mapped type is already const char* and the container type is const, so the same
    // accessor must cope without a CCharString.
    TStdConstValueIterator<const char*, decltype(plain), TStdPairSecondValueAccess<const char*>> plainValues(plain);
    EXPECT_EQ(Walk(plainValues), (std::vector<std::string>{"v"}));
}
