/*
 * Checks how a table layout sizes and positions its cells, using spy cells that report a wanted
 * size and record where they are placed. Most tests build rows and cells through a small fixture,
 * turn layout on, and compare the table's size and the spies' last positions with numbers worked
 * out by hand. Once layout is on, a change to rows or cells is expected to show in the table's
 * size without another call. New cells go in at an insert position that moves with each addition,
 * so the order of calls decides the layout.
 */
#include "Layout/SpyLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <deque>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Layout;
using LayoutTest::CSpyLayoutCell;

namespace
{
// A table over spies that the fixture keeps alive longer than the table.
struct CTableFixture
{
    // Margins come before spacing, and horizontal before vertical: 0, 10, 0, 2 leaves 10 above and
    // below the rows and 2 between them.
    CTableFixture(int hm, int vm, int hs, int vs) : table(0, 0, hm, vm, hs, vs) {}

    // Appends to the row at the table's insert position, so a test calls Row first. The reference
    // returned stays good while more cells are added.
    CSpyLayoutCell& Add(C2DSize size, int hAlign = Align::kLeft, int vAlign = Align::kTop)
    {
        CSpyLayoutCell& spy = spies.emplace_back(size);
        CLayoutOptions options;
        options.SetHAlign(hAlign);
        options.SetVAlign(vAlign);
        // The table is told not to own the spy, since the deque does. EXPECT rather than ASSERT,
        // because a fatal assertion needs a function that returns void.
        EXPECT_NE(table.AddCell(&spy, options, false), nullptr);
        return spy;
    }

    // With both defaults at -1 the row is as high as its cells need; a fraction or a fixed height
    // replaces that.
    void Row(float fraction = -1.0f, int fixed = -1) { table.AddRow({fraction, fixed}); }

    // Declared before the table, so destroyed after it. A deque, because growing at the end leaves
    // earlier elements where they are, and the table holds pointers to them.
    std::deque<CSpyLayoutCell> spies;
    CTableLayoutCell table;
};
} // namespace

// The first column takes 40 from the wider of 40 and 30, the second takes 20, and the spacing of 5
// makes 65. The rows add up to 10 + 15 = 25.
TEST(TableLayoutCell, ColumnsAreAsWideAsTheirWidestCell)
{
    CTableFixture f(0, 0, 5, 0);
    f.Row();
    CSpyLayoutCell& a = f.Add({40, 10});
    CSpyLayoutCell& b = f.Add({20, 10});
    f.Row();
    CSpyLayoutCell& c = f.Add({30, 15});
    f.table.SetLayoutActive(true);
    EXPECT_EQ(f.table.GetSize(), C2DSize(65, 25));
    f.table.Place(C2DPoint(7, 8));
    EXPECT_EQ(a.LastPlace(), C2DPoint(7, 8));
    EXPECT_EQ(b.LastPlace(), C2DPoint(7 + 45, 8));
    EXPECT_EQ(c.LastPlace(), C2DPoint(7, 18));
}

// A fraction row needs a table of known height to take its share from, so the same rows are
// checked first with automatic height and then with a fixed one.
TEST(TableLayoutCell, RowHeightsFromCellsFixedHeightsAndFractions)
{
    CTableFixture f(0, 10, 0, 2);
    f.Row(0.25f);
    CSpyLayoutCell& quarter = f.Add({10, 30});
    f.Row(-1.0f, 30);
    CSpyLayoutCell& fixed = f.Add({10, 80});
    f.Row();
    CSpyLayoutCell& free = f.Add({10, 20}, Align::kLeft, Align::kBottom);
    f.table.SetLayoutActive(true);
    // 2 * 10 margins + 2 * 2 spacing + nothing for the fraction row + 30 + 20.
    EXPECT_EQ(f.table.GetSize().height, 74);

    f.table.SetAutoHeight(false);
    f.table.SetFixedSize(C2DSize(0, 200));
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(quarter.LastPlace().y, 10) << "(200 - 2 * 10) * 25% = 45 high";
    EXPECT_EQ(fixed.LastPlace().y, 10 + 45 + 2) << "30 high whatever its cell";
    EXPECT_EQ(free.LastPlace().y, 10 + 45 + 2 + 30 + 2);
    // The row's fixed height of 30 limits the room given to the cell, not the cell itself, which
    // keeps its 80.
    EXPECT_EQ(fixed.GetSize().height, 80);
}

// The hidden cell's 99 must not widen any column. The next cell moves into the first column, which
// becomes 15 wide, the larger of 10 and 15.
TEST(TableLayoutCell, AHiddenCellLeavesItsColumnToTheNext)
{
    CTableFixture f(0, 0, 1, 0);
    f.Row();
    f.Add({10, 5});
    f.Add({20, 5});
    f.Row();
    CSpyLayoutCell& hidden = f.Add({99, 5});
    CSpyLayoutCell& next = f.Add({15, 5}, Align::kRight);
    hidden.SetDisplay(false);
    f.table.SetLayoutActive(true);
    EXPECT_EQ(f.table.GetSize().width, 15 + 1 + 20);
    f.table.Place(C2DPoint(100, 0));
    // A spy that was never placed reports -999, -999, so this also checks that the table does
    // place a hidden cell, at the origin instead of in the table.
    EXPECT_EQ(hidden.LastPlace(), C2DPoint(0, 0));
    EXPECT_EQ(next.LastPlace(), C2DPoint(100, 5));
}

// Alignment is measured in the box of column width by row height, here 50 by 40, so a 20 by 10
// cell is moved 15 both ways.
TEST(TableLayoutCell, CellsAlignInTheirBoxAndFractionsTakeTheTableWidth)
{
    CTableFixture f(3, 4, 0, 0);
    f.Row(-1.0f, 40);
    f.Add({60, 10});
    CSpyLayoutCell& centred = f.Add({20, 10}, Align::kHCenter, Align::kVCenter);
    f.Row();
    f.Add({10, 10});
    CSpyLayoutCell& fractional = f.spies.emplace_back(C2DSize(1, 1));
    CLayoutOptions options;
    options.SetWidth(0.5f);
    // The product is far beyond the range of int, where a plain conversion from float is
    // undefined, so the size has to stop at INT_MAX.
    options.SetHeight(1e10f); // a skin's 1e12%
    ASSERT_NE(f.table.AddCell(&fractional, options, false), nullptr);
    f.table.SetAutoWidth(false);
    f.table.SetFixedSize(C2DSize(106, 0));
    f.table.SetLayoutActive(true);
    // The width is half of what the margins leave: (106 - 2 * 3) * 0.5 = 50.
    EXPECT_EQ(fractional.GetSize(), C2DSize(50, INT_MAX));
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(centred.LastPlace(), C2DPoint(3 + 60 + (50 - 20) / 2, 4 + 15));
}

// A cell before the first row is held out of view: it takes no column and does not show.
TEST(TableLayoutCell, CellsNeedARowAndTheColumnCountFollowsTheLongestRow)
{
    // Outlives the table that holds it.
    CSpyLayoutCell orphan;
    CTableFixture f(0, 0, 0, 0);
    EXPECT_NE(f.table.AddCell(&orphan, CLayoutOptions(), false), nullptr);
    EXPECT_TRUE(orphan.HasParent());
    EXPECT_FALSE(orphan.IsDisplayed());
    EXPECT_EQ(f.table.GetCurrentRow(), nullptr);
    f.table.SetLayoutActive(true);
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(f.table.GetSize(), C2DSize(0, 0)) << "without cells the content size stays";

    f.Row();
    ITableLayoutRow* wide = f.table.GetCurrentRow();
    f.Add({10, 10});
    f.Add({10, 10});
    f.Add({10, 10});
    f.Row();
    CSpyLayoutCell& left = f.Add({10, 10});
    f.Add({10, 10});
    EXPECT_EQ(f.table.GetSize().width, 30);
    ASSERT_NE(wide, nullptr);
    wide->Remove();
    // The row of three is gone, so the remaining row of two sets the width, and its height of 10
    // is the whole height.
    EXPECT_EQ(f.table.GetSize(), C2DSize(20, 10)) << "two columns left";
    EXPECT_FALSE(f.spies[0].IsDisplayed()) << "what is left of a first row that goes is held out of view";
    EXPECT_EQ(left.LastPlace(), C2DPoint(0, 0));

    f.table.RemoveCell(&left, false);
    EXPECT_EQ(f.table.GetSize(), C2DSize(10, 10));
    f.table.RemoveRow(wide);
    EXPECT_EQ(f.table.GetInsertPosition(), &f.spies[4]) << "a stranger row: cells go to the end of the last row";
}

// The column count is the cell count of the longest row, also while rows of the same length go one
// by one and cells leave the longest rows.
TEST(TableLayoutCell, TheColumnCountFollowsTheLongestRowWhicheverGoes)
{
    CTableFixture f(0, 0, 0, 0);
    std::vector<ITableLayoutRow*> rows;
    std::vector<std::vector<CSpyLayoutCell*>> cells;
    // The two rows of three come first so that shortening one leaves the other to hold the column
    // count.
    for (const int count : {3, 3, 1, 2})
    {
        f.Row();
        rows.push_back(f.table.GetCurrentRow());
        cells.emplace_back();
        for (int i = 0; i < count; ++i)
            cells.back().push_back(&f.Add({10, 10}));
    }
    f.table.SetLayoutActive(true);
    EXPECT_EQ(f.table.GetSize(), C2DSize(30, 40));
    f.table.RemoveCell(cells[0][2], false);
    EXPECT_EQ(f.table.GetSize(), C2DSize(30, 40)) << "the second row still has three";
    f.table.RemoveCell(cells[1][0], false);
    EXPECT_EQ(f.table.GetSize(), C2DSize(20, 40));
    // Both rows still have two cells when they go. As each is the first row at that moment, its
    // cells have no row before them and drop out of the measure.
    rows[0]->Remove();
    rows[1]->Remove();
    EXPECT_EQ(f.table.GetSize(), C2DSize(20, 20)) << "the last row has two";
    // Its cells first, then the row, as a skin takes an item's cells out before its rows.
    for (CSpyLayoutCell* cell : cells[3])
        f.table.RemoveCell(cell, false);
    rows[3]->Remove();
    EXPECT_EQ(f.table.GetSize(), C2DSize(10, 10));
    f.Add({25, 10});
    f.Add({10, 10});
    // The remaining row already has a cell of 10, so the width is 10 + 25 + 10.
    EXPECT_EQ(f.table.GetSize(), C2DSize(45, 10)) << "cells go to the remaining row";
}

// Follows the insert position through its cases: after a given cell, at the start of a row, after
// a row, before all rows, and with a cell the table does not hold.
TEST(TableLayoutCell, CurrentRowAndInsertPosition)
{
    CTableFixture f(0, 0, 0, 0);
    f.Row();
    ITableLayoutRow* first = f.table.GetCurrentRow();
    CSpyLayoutCell& a = f.Add({1, 1});
    f.Row();
    ITableLayoutRow* second = f.table.GetCurrentRow();
    CSpyLayoutCell& b = f.Add({1, 1});
    EXPECT_NE(first, second);

    f.table.SetInsertPosition(&a);
    EXPECT_EQ(f.table.GetCurrentRow(), first);
    CSpyLayoutCell& c = f.Add({1, 1});
    EXPECT_EQ(f.table.GetInsertPosition(), &c);
    // Null means the start of the current row, not a place before the first row, so the next cell
    // goes in front of a and is still shown.
    f.table.SetInsertPosition(nullptr);
    EXPECT_EQ(f.table.GetInsertPosition(), nullptr);
    CSpyLayoutCell& d = f.Add({1, 1});
    f.table.SetLayoutActive(true);
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(d.LastPlace(), C2DPoint(0, 0));
    EXPECT_EQ(a.LastPlace(), C2DPoint(1, 0));
    EXPECT_EQ(c.LastPlace(), C2DPoint(2, 0));
    EXPECT_EQ(b.LastPlace(), C2DPoint(0, 1));

    // Selecting a row puts the insert position behind its cells, so the new row takes none of them
    // along. Its fixed 7 then moves b from 1 to 1 + 7 = 8.
    f.table.SetCurrentRow(first);
    f.Row(-1.0f, 7);
    CSpyLayoutCell& e = f.Add({1, 1});
    EXPECT_EQ(e.LastPlace(), C2DPoint(0, 1)) << "a row inserted after the first";
    EXPECT_EQ(b.LastPlace(), C2DPoint(0, 8));

    f.table.SetCurrentRow(nullptr);
    EXPECT_EQ(f.table.GetCurrentRow(), nullptr);
    f.Row();
    CSpyLayoutCell& top = f.Add({1, 1});
    EXPECT_EQ(top.LastPlace(), C2DPoint(0, 0)) << "later rows go first";

    CSpyLayoutCell stranger;
    f.table.SetInsertPosition(&stranger);
    EXPECT_EQ(f.table.GetInsertPosition(), &b) << "a stranger: the end of the last row";
}

// Rows and cells are one sequence, each cell in the last row before it, however rows come and go: a
// row inserted where cells follow takes them along, a row that goes leaves the cells still in it to
// the row before, and cells before the first row are held out of view until a row comes before them.
TEST(TableLayoutCell, RowsThatComeAndGoKeepTheCellsAfterThemInSequence)
{
    CTableFixture f(0, 0, 0, 0);
    f.Row();
    CSpyLayoutCell& a = f.Add({1, 1});
    CSpyLayoutCell& b = f.Add({1, 1});
    CSpyLayoutCell& c = f.Add({1, 1});
    f.table.SetLayoutActive(true);
    f.table.SetInsertPosition(&a);
    f.Row();
    ITableLayoutRow* inserted = f.table.GetCurrentRow();
    CSpyLayoutCell& d = f.Add({1, 1});
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(f.table.GetSize(), C2DSize(3, 2));
    EXPECT_EQ(a.LastPlace(), C2DPoint(0, 0));
    EXPECT_EQ(d.LastPlace(), C2DPoint(0, 1)) << "at the start of the row inserted";
    EXPECT_EQ(b.LastPlace(), C2DPoint(1, 1)) << "taken along by the row inserted before it";
    EXPECT_EQ(c.LastPlace(), C2DPoint(2, 1));

    // The cell is taken out first, so only b and c are left to pass to the row before.
    f.table.RemoveCell(&d, false);
    inserted->Remove();
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(f.table.GetSize(), C2DSize(3, 1));
    EXPECT_EQ(b.LastPlace(), C2DPoint(1, 0)) << "left to the row before";
    EXPECT_EQ(c.LastPlace(), C2DPoint(2, 0));

    f.table.SetCurrentRow(nullptr);
    CSpyLayoutCell& held = f.Add({5, 5});
    f.table.Place(C2DPoint(0, 0));
    EXPECT_EQ(f.table.GetSize(), C2DSize(3, 1)) << "a cell before the first row takes no room";
    EXPECT_FALSE(held.IsDisplayed());
    // Adding the held cell moved the insert position behind it. Going back to the front is what
    // lets the new row come before the cell and show it.
    f.table.SetCurrentRow(nullptr);
    f.Row();
    f.table.Place(C2DPoint(0, 0));
    EXPECT_TRUE(held.IsDisplayed()) << "a row came before it";
    EXPECT_EQ(held.LastPlace(), C2DPoint(0, 0));
    // The new first row is 5 high because of the held cell, which pushes the old first row down
    // from 0 to 5.
    EXPECT_EQ(a.LastPlace(), C2DPoint(0, 5));
}

// The inner block ends the table's life while the kept cell still exists, so its state can be
// checked afterwards.
TEST(TableLayoutCell, ClearAndDestructionDeleteOwnedCellsAndUnlinkTheOthers)
{
    CSpyLayoutCell kept(C2DSize(4, 4));
    {
        CTableLayoutCell table(0, 0, 1, 1, 0, 0);
        table.AddRow({});
        table.AddCell(new CSpyLayoutCell(C2DSize(8, 8)), CLayoutOptions(), true);
        table.AddCell(&kept, CLayoutOptions(), false);
        table.SetLayoutActive(true);
        // One row with margins of 1: 1 + 8 + 4 + 1 = 14 wide and 1 + 8 + 1 = 10 high.
        EXPECT_EQ(table.GetSize(), C2DSize(14, 10));
        table.Clear();
        EXPECT_FALSE(kept.HasParent());
        EXPECT_EQ(table.GetCurrentRow(), nullptr);
        EXPECT_EQ(table.GetSize(), C2DSize(14, 10)) << "no cells: the content size stays";

        table.AddRow({});
        table.AddCell(&kept, CLayoutOptions(), false);
        // Layout stayed on through Clear, so a cell added to the table is activated at once.
        EXPECT_TRUE(kept.IsLayoutActive());
        table.AddRow({});
        table.AddCell(new CSpyLayoutCell(C2DSize(8, 8)), CLayoutOptions(), true);
        // Now one cell to a row: the wider one gives 8 + 2 = 10, and the heights give 4 + 8 + 2 =
        // 14.
        EXPECT_EQ(table.GetSize(), C2DSize(10, 14));
    }
    EXPECT_FALSE(kept.HasParent());
    EXPECT_FALSE(kept.IsLayoutActive()) << "the table deactivates its cells when it dies";
}

// Rows added after others were removed reuse vector slots within the capacity; their heights must
// not carry over into a measure that reads them before they are computed.
TEST(TableLayoutCell, ReusedRowSlotsStartAtZero)
{
    CSpyLayoutCell first(C2DSize(5, 50));
    CSpyLayoutCell second(C2DSize(5, 60));
    CSpyLayoutCell third(C2DSize(5, 1));
    // Makes the content size public, so that the sum of the row heights can be read directly.
    struct CInspectableTable : CTableLayoutCell
    {
        CInspectableTable() : CTableLayoutCell(0, 0, 0, 0, 0, 0) {}
        using CBaseGroupLayoutCell::GetContentSize;
    } table;
    table.AddRow({});
    table.AddCell(&first, CLayoutOptions(), false);
    table.AddRow({});
    table.AddCell(&second, CLayoutOptions(), false);
    table.UpdateLayout(true);
    EXPECT_EQ(table.GetContentSize().height, 110);
    table.RemoveCell(&second, false);
    table.GetCurrentRow()->Remove();
    table.UpdateLayout(true);
    EXPECT_EQ(table.GetContentSize().height, 50);

    table.AddRow({0.5f, -1});
    table.AddCell(&third, CLayoutOptions(), false);
    table.UpdateLayout(false);
    // A height of 60 left over from the removed row would make this 50 + 60 = 110.
    EXPECT_EQ(table.GetContentSize().height, 50) << "the new half-height row has no height yet";
}
