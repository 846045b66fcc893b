/*
 * Tests views that own no items: an adapter showing all or part of one vector, and a mux showing
 * two vectors end to end. Both forward each index to their source, so source changes show through,
 * and writing through a view reaches the source item. Fill sets up the sources, IdsOf reads a view
 * through IConstVector, and address comparisons prove that no copies are made.
 */
#include "Containers/TestItem.h"

#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Containers/TVectorAdapter.h"
#include "Orvak/Containers/TVectorMux.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Orvak::Containers;
using OrvakTest::CTestItem;
using OrvakTest::IConstTestItem;
using OrvakTest::ITestItem;

namespace
{
// Writable items, as the read-only views and the joins see them.
using Items = TDynamicCollection<CTestItem, ITestItem>;
using ConstItems = TDynamicCollection<CTestItem, IConstTestItem>;

// Writes through the elements, so it also serves ConstItems, whose interface has no SetId. Filling
// again replaces the earlier ids and count.
template <class TItems>
void Fill(TItems& items, std::initializer_list<int> ids)
{
    items.GetElements().Resize(static_cast<int>(ids.size()), false);
    int index = 0;
    for (int id : ids)
        items.GetElements()[index++].SetId(id);
}

template <class TItem>
std::vector<int> IdsOf(const IConstVector<TItem>& vector)
{
    std::vector<int> ids;
    for (int i = 0; i < vector.GetCount(); ++i)
        ids.push_back(vector.GetItem(i).GetId());
    return ids;
}
} // namespace

TEST(TVectorAdapter, AWholeVectorAdapterFollowsItsSource)
{
    Items source;
    // Made while the source is empty and never renewed, so the count and items must be fetched
    // from the source on each call.
    TConstVectorAdapter<ITestItem, IConstTestItem> view(source);
    EXPECT_EQ(view.GetCount(), 0);

    Fill(source, {1, 2});
    EXPECT_EQ(IdsOf(view), (std::vector<int>{1, 2}));

    Fill(source, {1, 2, 3, 4});
    EXPECT_EQ(IdsOf(view), (std::vector<int>{1, 2, 3, 4}));
}

TEST(TVectorAdapter, WindowsReachTheSourceItemsThemselves)
{
    Items source;
    Fill(source, {10, 11, 12, 13});

    struct Case
    {
        int firstIndex;
        int count;
        std::vector<int> ids;
    };
    // A count of -1 means everything from the first index on. With four source items, first index
    // 3 leaves 4 - 3 = 1 item, while 6 would give -2 and must show as an empty view.
    const Case cases[] = {
        {1, 2, {11, 12}},
        {0, -1, {10, 11, 12, 13}},
        // A window that follows the source from further in never reaches past its end.
        {3, -1, {13}},
        {6, -1, {}},
    };
    for (const Case& c : cases)
    {
        const TConstVectorAdapter<ITestItem, IConstTestItem> view(source, c.firstIndex, c.count);
        EXPECT_EQ(IdsOf(view), c.ids) << "first " << c.firstIndex << ", count " << c.count;
    }

    // The window starts at 2, so its items 0 and 1 are the source's items 2 and 3.
    TVectorAdapter<ITestItem, ITestItem> window(source, 2, 2);
    window.GetItem(0).SetId(99);
    EXPECT_EQ(source.GetItem(2).GetId(), 99);
    EXPECT_EQ(&static_cast<const IConstVector<ITestItem>&>(window).GetItem(1), &source.GetItem(3));
}

TEST(TVectorMux, AnEmptyFirstVectorForwardsEveryIndexToTheSecond)
{
    ConstItems empty;
    ConstItems second;
    Fill(second, {5, 6, 7});
    const TConstVectorMux<IConstTestItem> mux(empty, second);
    EXPECT_EQ(IdsOf(mux), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(&mux.GetItem(0), &second.GetItem(0));
}

TEST(TVectorMux, JoinsTwoVectorsAndSwapsThem)
{
    ConstItems first;
    ConstItems second;
    Fill(first, {1});
    Fill(second, {5, 6});

    // Index 0 falls in first, which has one item; index 1 becomes 1 - 1 = 0 in second.
    TConstVectorMux<IConstTestItem> mux(first, second);
    EXPECT_EQ(IdsOf(mux), (std::vector<int>{1, 5, 6}));

    // Swapping changes only the order in which the mux joins its vectors; the vectors keep their
    // items.
    mux.Swap();
    EXPECT_EQ(mux.GetItem(0).GetId(), 5);
    EXPECT_EQ(IdsOf(mux), (std::vector<int>{5, 6, 1}));
}

TEST(TVectorMux, WritableAndReadOnlyViewsSwapTogether)
{
    Items first;
    Items second;
    Fill(first, {1});
    Fill(second, {5, 6});

    TVectorMux<ITestItem> mux(first, second);
    // The swap is made through the read-only base, yet the writable GetItem must follow it too, or
    // the two overloads would return different items for one index.
    TConstVectorMux<ITestItem, IVector<ITestItem>>& readOnly = mux;
    readOnly.Swap();

    for (int i = 0; i < mux.GetCount(); ++i)
    {
        EXPECT_EQ(&mux.GetItem(i), &static_cast<const IConstVector<ITestItem>&>(mux).GetItem(i)) << "item " << i;
    }
    // After the swap the two items of second come first, so index 2 is item 2 - 2 = 0 of first.
    mux.GetItem(2).SetId(100);
    EXPECT_EQ(first.GetItem(0).GetId(), 100);
}
