#include "Layout/SpyLayoutCell.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Layout;
using LayoutTest::CSpyLayoutCell;

namespace
{
// A group of each kind, or a table whose cells go to one row or each to a row of its own.
struct SKind
{
    const char* name;
    int layoutType;
    bool table;
    bool rowPerCell;
};

const SKind kKinds[] = {
    {"row", kRowLayout, false, false},
    {"column", kColumnLayout, false, false},
    {"layer stack", kLayerStackLayout, false, false},
    {"table of one row", 0, true, false},
    {"table of a row per cell", 0, true, true},
};

// Opens `count` cells in a group that stands in an active layout, as a collection's item builds its
// widgets there, then closes them again, newest first as a skin lets go of its cells or in the order
// they came; answers the children the groups visited meanwhile.
uint64_t OpenAndClose(const SKind& kind, int count, bool newestFirst)
{
    std::unique_ptr<CBaseGroupLayoutCell> group;
    CTableLayoutCell* table = nullptr;
    if (kind.table)
        group.reset(table = new CTableLayoutCell(0, 0, 1, 1, 2, 2));
    else
        group = std::make_unique<CGroupLayoutCell>(0, 0, 1, 1, 2, kind.layoutType);
    CGroupLayoutCell root(0, 0, 0, 0, 0, kColumnLayout);
    root.AddCell(group.get(), CLayoutOptions(), false);
    root.SetLayoutActive(true);

    std::deque<CSpyLayoutCell> spies;
    std::vector<ITableLayoutRow*> rows;
    const uint64_t before = CLayoutCell::GetVisitCount();
    {
        const CLayoutBatch batch;
        group->SetLayoutActive(false);
        for (int i = 0; i < count; ++i)
        {
            if (table != nullptr && (kind.rowPerCell || i == 0))
            {
                table->AddRow({});
                rows.push_back(table->GetCurrentRow());
            }
            CSpyLayoutCell& spy = spies.emplace_back(C2DSize(10 + i % 7, 10));
            EXPECT_NE(group->AddCell(&spy, CLayoutOptions(), false), nullptr);
        }
        group->SetLayoutActive(true);
    }
    EXPECT_EQ(spies.back().places, 1) << "laid out once, at the end of the batch";
    EXPECT_NE(group->GetSize(), C2DSize(0, 0));
    {
        const CLayoutBatch batch;
        for (int i = 0; i < count; ++i)
            spies[static_cast<size_t>(newestFirst ? count - 1 - i : i)].SetLayoutActive(false);
        for (int i = 0; i < count; ++i)
            spies[static_cast<size_t>(newestFirst ? count - 1 - i : i)].RemoveFromParent();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            (*row)->Remove();
    }
    for (const CSpyLayoutCell& spy : spies)
        EXPECT_FALSE(spy.HasParent());
    return CLayoutCell::GetVisitCount() - before;
}
} // namespace

// Opening and closing four times the cells costs about four times the work, not sixteen: no cell added
// or removed walks its siblings, and the batch lays the group out once.
TEST(LayoutWork, OpeningAndClosingCellsGrowsWithTheirNumber)
{
    constexpr int kCells = 200;
    for (const SKind& kind : kKinds)
    {
        for (const bool newestFirst : {true, false})
        {
            SCOPED_TRACE(std::string(kind.name) + (newestFirst ? ", newest first" : ", oldest first"));
            const uint64_t small = OpenAndClose(kind, kCells, newestFirst);
            const uint64_t large = OpenAndClose(kind, 4 * kCells, newestFirst);
            EXPECT_GT(small, static_cast<uint64_t>(kCells));
            EXPECT_LE(large, 5 * small) << small << " visits for " << kCells << " cells";
        }
    }
}

// Requests of active cells wait for the last batch to go; each waiting cell is laid out once, and a
// display change made meanwhile still reaches the parent.
TEST(LayoutBatch, RequestsWaitForTheLastBatchAndEachCellIsLaidOutOnce)
{
    CSpyLayoutCell a(C2DSize(10, 10));
    CSpyLayoutCell b(C2DSize(20, 10));
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    group.AddCell(&a, CLayoutOptions(), false);
    group.AddCell(&b, CLayoutOptions(), false);
    group.SetLayoutActive(true);
    ASSERT_EQ(b.LastPlace(), C2DPoint(10, 0));
    a.ResetCounts();
    b.ResetCounts();
    {
        const CLayoutBatch outer;
        {
            const CLayoutBatch inner;
            a.Want(C2DSize(15, 10));
            group.RequestLayout();
        }
        EXPECT_EQ(b.places, 0) << "the inner batch leaves the requests to the outer one";
        EXPECT_EQ(group.GetSize(), C2DSize(30, 10));
        a.Want(C2DSize(40, 10));
        group.RequestLayout();
    }
    EXPECT_EQ(a.computes, 1);
    EXPECT_EQ(b.places, 1);
    EXPECT_EQ(b.LastPlace(), C2DPoint(40, 0));

    {
        const CLayoutBatch batch;
        b.SetDisplay(false);
    }
    EXPECT_EQ(group.GetSize(), C2DSize(40, 10)) << "the hidden cell takes no room";
    EXPECT_EQ(b.LastPlace(), C2DPoint(0, 0));

    // An explicit layout works at once; a cell that goes while it waits is forgotten.
    {
        const CLayoutBatch batch;
        auto gone = std::make_unique<CSpyLayoutCell>(C2DSize(5, 5));
        group.AddCell(gone.get(), CLayoutOptions(), false);
        gone->SetLayoutActive(true);
        gone->Want(C2DSize(6, 6));
        gone->RemoveFromParent();
        gone.reset();
        b.SetDisplay(true);
        group.Relayout();
        EXPECT_EQ(group.GetSize(), C2DSize(60, 10));
    }
    EXPECT_EQ(b.LastPlace(), C2DPoint(40, 0));

    // An inactive cell only notes the request; activating it after the batch lays it out.
    CSpyLayoutCell c(C2DSize(7, 8));
    CGroupLayoutCell idle(0, 0, 0, 0, 0, kColumnLayout);
    {
        const CLayoutBatch batch;
        idle.AddCell(&c, CLayoutOptions(), false);
    }
    EXPECT_EQ(c.places, 0);
    idle.SetLayoutActive(true);
    EXPECT_EQ(idle.GetSize(), C2DSize(7, 8));
}

// A cell held twice by one group or table is found at its first entry, before and after the other
// goes, wherever the insert position put the second.
TEST(LayoutWork, ACellHeldTwiceIsFoundAtItsFirstEntry)
{
    CSpyLayoutCell a(C2DSize(10, 10));
    CSpyLayoutCell b(C2DSize(20, 10));
    CSpyLayoutCell c(C2DSize(5, 10));
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    group.AddCell(&a, CLayoutOptions(), false);
    group.AddCell(&b, CLayoutOptions(), false);
    group.SetInsertPosition(nullptr);
    group.AddCell(&b, CLayoutOptions(), false);
    group.SetLayoutActive(true);
    // b a b: a cell added after b follows the first b.
    group.SetInsertPosition(&a);
    group.SetInsertPosition(&b);
    group.AddCell(&c, CLayoutOptions(), false);
    EXPECT_EQ(c.LastPlace(), C2DPoint(20, 0));
    // b c a b: removing b takes the first.
    group.RemoveCell(&b, false);
    EXPECT_EQ(c.LastPlace(), C2DPoint(0, 0));
    EXPECT_EQ(group.GetSize(), C2DSize(35, 10));
    group.SetInsertPosition(&b);
    EXPECT_EQ(group.GetInsertPosition(), &b) << "the remaining entry is found";
    group.RemoveCell(&b, false);
    EXPECT_EQ(group.GetSize(), C2DSize(15, 10));
    group.SetInsertPosition(&b);
    EXPECT_EQ(group.GetInsertPosition(), &a) << "b is gone: later cells go to the end";

    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow({});
    ITableLayoutRow* first = table.GetCurrentRow();
    table.AddCell(&a, CLayoutOptions(), false);
    table.AddRow({});
    table.AddCell(&b, CLayoutOptions(), false);
    table.SetCurrentRow(first);
    table.SetInsertPosition(nullptr);
    table.AddCell(&b, CLayoutOptions(), false);
    table.SetLayoutActive(true);
    EXPECT_EQ(table.GetSize(), C2DSize(30, 20));
    // The first b stands in the first row: removing it shortens that row.
    table.RemoveCell(&b, false);
    EXPECT_EQ(table.GetSize(), C2DSize(20, 20));
    first->Remove();
    EXPECT_EQ(table.GetSize(), C2DSize(20, 10));
    table.RemoveCell(&b, false);
    EXPECT_EQ(table.GetSize(), C2DSize(20, 10)) << "an empty table keeps its content size";
    table.SetInsertPosition(&b);
    EXPECT_EQ(table.GetInsertPosition(), nullptr);
}
