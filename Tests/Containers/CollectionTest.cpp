/*
 * Tests two kinds of collection that own their items and show them through an interface:
 * TCollection, whose count is given at construction, and TDynamicCollection, whose elements the
 * owner resizes and fills through GetElements. The live count of CTestItem shows whether items are
 * created and deleted in equal numbers, also when copying fails halfway. Ids tell whether a copy
 * is independent of its source. ExpectIds reads through IConstVector, so one check serves both
 * kinds.
 */
#include "Containers/TestItem.h"

#include "Orvak/Containers/TCollection.h"
#include "Orvak/Containers/TDynamicCollection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

using namespace Orvak::Containers;
using namespace Orvak::Core;
using OrvakTest::CTestItem;
using OrvakTest::IConstTestItem;

namespace
{
using ItemCollection = TCollection<CTestItem, IConstTestItem, IVector<IConstTestItem>>;
using ItemDynamicCollection = TDynamicCollection<CTestItem, IConstTestItem>;
using ItemNCDynamicCollection = TDynamicCollection<CTestItem, IConstTestItem, IVector<IConstTestItem>,
                                                   TNCDynamicVector<CTestItem, CStepGrowthStrategy>>;

static_assert(!std::is_copy_constructible_v<ItemCollection>, "owned items would be deleted twice");

// The count is asserted first, so a collection that is too short is never indexed past its end. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectIds(const IConstVector<IConstTestItem>& vector, std::initializer_list<int> ids)
{
    ASSERT_EQ(vector.GetCount(), static_cast<int>(ids.size()));
    int index = 0;
    for (int id : ids)
    {
        EXPECT_EQ(vector.GetItem(index).GetId(), id) << "item " << index;
        ++index;
    }
}

// Resizing comes first because the elements must exist before their ids can be written. The ids go
// in through the elements, as IConstTestItem offers no setter.
void Fill(ItemDynamicCollection& collection, std::initializer_list<int> ids)
{
    collection.GetElements().Resize(static_cast<int>(ids.size()), false);
    int index = 0;
    for (int id : ids)
        collection.GetElements()[index++].SetId(id);
}

// Copying the n-th item fails, as an allocation might.
class CFailingItem : public CTestItem
{
public:
    using CTestItem::CTestItem;
    // The most derived class constructs the virtual bases, so they are named here. CTestItem is
    // complete before the body may throw, so its destructor runs during unwinding and the live
    // count stays balanced.
    CFailingItem(const CFailingItem& source) : IConstTestItem(), ITestItem(), CTestItem(source)
    {
        if (++s_copies == s_failAt)
            throw std::runtime_error("copy failed");
    }

    // Shared by all instances, so a test must set both counters before it relies on them.
    static inline int s_copies = 0;
    // Copies are counted from 1, so 0 means that no copy fails.
    static inline int s_failAt = 0;
};
} // namespace

TEST(TCollection, HoldsDefaultItemsOrIndependentCopiesAndDeletesThem)
{
    const CTestItem source[] = {CTestItem(7), CTestItem(8), CTestItem(9)};
    // Taken after the source items exist, so they belong to the baseline.
    const int liveBefore = CTestItem::LiveCount();
    struct Case
    {
        int count;
        bool fromSource;
    };
    // A negative count is expected to give an empty collection, just like 0.
    const Case cases[] = {{3, false}, {3, true}, {0, false}, {0, true}, {-2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "count " << c.count << (c.fromSource ? " from source" : ""));
        {
            ItemCollection collection(c.count, c.fromSource ? source : nullptr);
            const int expectedCount = c.count > 0 ? c.count : 0;
            ASSERT_EQ(collection.GetCount(), expectedCount);
            EXPECT_EQ(CTestItem::LiveCount(), liveBefore + expectedCount);
            for (int i = 0; i < expectedCount; ++i)
            {
                EXPECT_EQ(collection.GetItem(i).GetId(), c.fromSource ? source[i].GetId() : 0);
                // The cast matters: the interface is a virtual base, so its address within an item
                // may differ from the item's own.
                EXPECT_NE(&collection.GetItem(i), static_cast<const IConstTestItem*>(&source[i]));
            }
        }
        EXPECT_EQ(CTestItem::LiveCount(), liveBefore) << "every item is deleted with the collection";
    }
}

TEST(TCollection, ItemsLiveIndependentlyOfTheSource)
{
    CTestItem source[] = {CTestItem(1), CTestItem(2)};
    // With ITestItem as the interface the items are writable, so changes can be made from both
    // sides.
    TCollection<CTestItem, OrvakTest::ITestItem> collection(2, source);

    source[0].SetId(100);
    collection.GetItem(1).SetId(200);

    EXPECT_EQ(collection.GetItem(0).GetId(), 1);
    EXPECT_EQ(source[1].GetId(), 2);
    EXPECT_EQ(static_cast<const IConstVector<OrvakTest::ITestItem>&>(collection).GetItem(1).GetId(), 200);
}

TEST(TCollection, AFailedCopyLeavesNothingBehind)
{
    const CFailingItem source[] = {CFailingItem(1), CFailingItem(2), CFailingItem(3)};
    const int liveBefore = CTestItem::LiveCount();
    // With the limit at 3, two copies succeed and the third throws inside the constructor. The
    // destructor of a half-built collection does not run, so the constructor itself must see that
    // the two finished copies are deleted.
    CFailingItem::s_copies = 0;
    CFailingItem::s_failAt = 3;

    // The extra parentheses keep the macro from splitting its argument at the commas of the
    // template list.
    EXPECT_THROW((TCollection<CFailingItem, IConstTestItem>(3, source)), std::runtime_error);
    EXPECT_EQ(CTestItem::LiveCount(), liveBefore);
}

TEST(TDynamicCollection, OwnerSizesAndFillsTheElements)
{
    ItemDynamicCollection empty;
    EXPECT_EQ(empty.GetCount(), 0);

    ItemDynamicCollection defaults(3);
    ExpectIds(defaults, {0, 0, 0});

    ItemDynamicCollection collection;
    Fill(collection, {4, 5, 6});
    ExpectIds(collection, {4, 5, 6});

    // Items are handed out by reference: writing through the interface reaches the element.
    TDynamicCollection<CTestItem, OrvakTest::ITestItem> writable(2);
    writable.GetItem(1).SetId(42);
    EXPECT_EQ(writable.GetElements()[1].GetId(), 42);

    // Shrinking to one element here keeps the first, with its id 4.
    collection.GetElements().Resize(1, true);
    ExpectIds(collection, {4});
}

TEST(TDynamicCollection, CopiesAndAssignmentsAreElementWise)
{
    ItemDynamicCollection source;
    Fill(source, {1, 2, 3});

    ItemDynamicCollection copy(source);
    source.GetElements()[0].SetId(10);
    ExpectIds(copy, {1, 2, 3});

    // From any read-only vector of the interface: default elements, then each assigned.
    const CTestItem fixed[] = {CTestItem(7), CTestItem(8)};
    // A different class from the one under test, so the copy can rely on nothing but the read-only
    // interface.
    const ItemCollection table(2, fixed);
    ItemDynamicCollection fromInterface(static_cast<const IConstVector<IConstTestItem>&>(table));
    ExpectIds(fromInterface, {7, 8});

    // The target shrinks from three items to two here and grows back to three in the next
    // assignment. The casts select the assignment from the interface.
    copy = static_cast<const IConstVector<IConstTestItem>&>(table);
    ExpectIds(copy, {7, 8});
    copy = static_cast<const IConstVector<IConstTestItem>&>(source);
    ExpectIds(copy, {10, 2, 3});
    // Source and target are the same object, so the target must not be emptied before its items
    // have been read.
    copy = static_cast<const IConstVector<IConstTestItem>&>(copy);
    ExpectIds(copy, {10, 2, 3});

    fromInterface = source;
    ExpectIds(fromInterface, {10, 2, 3});
}

TEST(TDynamicCollection, CollectionsOverVectorsThatCannotCopyStillCopy)
{
    ItemNCDynamicCollection source(2);
    source.GetElements()[0].SetId(5);
    source.GetElements()[1].SetId(6);

    ItemNCDynamicCollection copy(source);
    ExpectIds(copy, {5, 6});

    // Starts empty, so the assignment has to create elements before it can fill them.
    ItemNCDynamicCollection assigned;
    assigned = source;
    ExpectIds(assigned, {5, 6});
}
