#include "Layout/SpyLayoutCell.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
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

namespace
{
// A group of each kind whose children may be placed again one by one.
const SKind kGroupKinds[] = {
    {"row", kRowLayout, false, false},
    {"column", kColumnLayout, false, false},
    {"layer stack", kLayerStackLayout, false, false},
};

// `standing` cells in a group of an active layout, then `changed` more added at its end and taken out
// again, each in a batch as a collection's count change runs: the children the groups visited and the
// times a standing cell was placed again.
struct SEndChange
{
    uint64_t visits;
    int standingPlaces;
};

SEndChange ChangeAtTheEnd(const SKind& kind, int standing, int changed)
{
    // The cells outlive the groups, and the group its root: each lets go of its children as it goes.
    std::deque<CSpyLayoutCell> spies;
    std::deque<CSpyLayoutCell> added;
    CGroupLayoutCell group(0, 0, 1, 1, 2, kind.layoutType);
    CGroupLayoutCell root(0, 0, 0, 0, 0, kColumnLayout);
    root.AddCell(&group, CLayoutOptions(), false);
    for (int i = 0; i < standing; ++i)
        group.AddCell(&spies.emplace_back(C2DSize(10 + i % 7, 10)), CLayoutOptions(), false);
    root.SetLayoutActive(true);
    for (CSpyLayoutCell& spy : spies)
        spy.ResetCounts();
    const uint64_t before = CLayoutCell::GetVisitCount();
    for (int round = 0; round < 3; ++round)
    {
        {
            const CLayoutBatch batch;
            for (int i = 0; i < changed; ++i)
                group.AddCell(&added.emplace_back(C2DSize(10, 10)), CLayoutOptions(), false);
            for (int i = 0; i < changed; ++i)
                added[added.size() - 1 - static_cast<size_t>(i)].SetLayoutActive(true);
        }
        EXPECT_EQ(added.back().places, 1) << "the new cell is placed";
        const CLayoutBatch batch;
        for (int i = 0; i < changed; ++i)
        {
            added.back().RemoveFromParent();
            added.pop_back();
        }
    }
    int places = 0;
    for (const CSpyLayoutCell& spy : spies)
        places += spy.places;
    return {CLayoutCell::GetVisitCount() - before, places};
}
} // namespace

// Cells added at the end of a long group and taken out again, no larger than those that stand, cost the
// layout what they change: the cells that stand are neither measured nor placed again (the group grows
// and shrinks along its line, which moves none of them), and ten times as many of them cost no more.
TEST(LayoutWork, ChangesAtTheEndOfALongGroupCostWhatTheyChange)
{
    constexpr int kStanding = 200;
    constexpr int kChanged = 3;
    for (const SKind& kind : kGroupKinds)
    {
        SCOPED_TRACE(kind.name);
        const SEndChange few = ChangeAtTheEnd(kind, kStanding, kChanged);
        const SEndChange many = ChangeAtTheEnd(kind, 10 * kStanding, kChanged);
        EXPECT_EQ(few.standingPlaces, 0);
        EXPECT_EQ(many.standingPlaces, 0);
        EXPECT_LE(many.visits, 2 * few.visits) << few.visits << " and " << many.visits << " visits";
    }
}

namespace
{
// What each child of a group of a fixed size asks of it: a fraction of its width or height, or a share
// of its free space.
struct SSizing
{
    const char* name;
    float width;
    float height;
    float flex;
};

const SSizing kSizings[] = {
    {"half the width", 0.5f, -1.0f, 0.0f},
    {"half the height", -1.0f, 0.5f, 0.0f},
    {"a flex weight", -1.0f, -1.0f, 1.0f},
};

CLayoutOptions SizedBy(const SSizing& sizing)
{
    CLayoutOptions options;
    options.SetWidth(sizing.width);
    options.SetHeight(sizing.height);
    options.SetFlex(sizing.flex);
    return options;
}

// A group of a fixed size, whose cells the group sizes, as a skin's items of percent-sized widgets, and
// changes to it made in batches as a collection's count changes run. With `hiding`, every fifth cell
// comes with its display flag off.
class CSizedGroup
{
public:
    CSizedGroup(const SKind& kind, const SSizing& sizing, bool hiding = false)
        : m_kind(kind), m_options(SizedBy(sizing)), m_hiding(hiding)
    {
        if (kind.table)
            m_group.reset(m_table = new CTableLayoutCell(0, 0, 1, 1, 2, 2));
        else
            m_group = std::make_unique<CGroupLayoutCell>(0, 0, 1, 1, 2, kind.layoutType);
        m_group->SetAutoSize(false);
        m_group->SetFixedSize(C2DSize(240, 120));
        m_root.AddCell(m_group.get(), CLayoutOptions(), false);
    }

    // The layout is built inactive, as a skin builds it when it loads; activated, it is laid out.
    void Activate() { m_root.SetLayoutActive(true); }

    // Adds `count` cells at the end, each of them active when the layout is, as an item's widgets are.
    void Add(int count)
    {
        const CLayoutBatch batch;
        for (int i = 0; i < count; ++i)
        {
            if (m_table != nullptr && (m_kind.rowPerCell || m_rows.empty()))
            {
                m_table->AddRow({});
                m_rows.push_back(m_table->GetCurrentRow());
            }
            const int serial = static_cast<int>(m_cells.size());
            CSpyLayoutCell& cell = m_cells.emplace_back(C2DSize(10 + serial % 7, 8 + serial % 5));
            cell.SetDisplay(!m_hiding || serial % 5 != 4);
            m_group->AddCell(&cell, m_options, false);
            cell.SetLayoutActive(m_root.IsLayoutActive());
        }
    }

    // Takes out the last `count` cells (with their rows), newest first.
    void Remove(int count)
    {
        const CLayoutBatch batch;
        for (int i = 0; i < count; ++i)
        {
            m_cells.back().SetLayoutActive(false);
            m_cells.back().RemoveFromParent();
            m_cells.pop_back();
            if (m_kind.rowPerCell)
            {
                m_rows.back()->Remove();
                m_rows.pop_back();
            }
        }
    }

    [[nodiscard]] const std::deque<CSpyLayoutCell>& Cells() const { return m_cells; }

private:
    const SKind& m_kind;
    const CLayoutOptions m_options;
    const bool m_hiding;
    // The cells outlive the groups, and the group its root: each lets go of its children as it goes.
    std::deque<CSpyLayoutCell> m_cells;
    std::unique_ptr<CBaseGroupLayoutCell> m_group;
    CTableLayoutCell* m_table = nullptr;
    std::vector<ITableLayoutRow*> m_rows;
    CGroupLayoutCell m_root{0, 0, 0, 0, 0, kColumnLayout};
};

// The children visited while `changed` cells are added to `standing` ones in a group that sizes them,
// and taken out again, three times, and while the same group is built with `standing` + `changed`
// cells and laid out.
struct SSizedChange
{
    uint64_t change;
    uint64_t build;
};

SSizedChange ChangeSizedCells(const SKind& kind, const SSizing& sizing, int standing, int changed, bool hiding)
{
    SSizedChange visits{};
    {
        CSizedGroup group(kind, sizing, hiding);
        group.Activate();
        group.Add(standing);
        const uint64_t before = CLayoutCell::GetVisitCount();
        for (int round = 0; round < 3; ++round)
        {
            group.Add(changed);
            group.Remove(changed);
        }
        visits.change = CLayoutCell::GetVisitCount() - before;
    }
    const uint64_t before = CLayoutCell::GetVisitCount();
    CSizedGroup group(kind, sizing, hiding);
    group.Add(standing + changed);
    group.Activate();
    visits.build = CLayoutCell::GetVisitCount() - before;
    return visits;
}
} // namespace

// Cells that their group sizes (a fraction of its width or height, a share of its free space), added
// and taken out in batches: each batch lays the group out once, so four times the cells, standing and
// changed, cost about four times the work, not sixteen, and a change costs about what building the
// group at once costs. The cells added are not each laid out again after the group sized them.
TEST(LayoutWork, ChangingCellsThatTheirGroupSizesCostsWhatABuildCosts)
{
    constexpr int kStanding = 100;
    constexpr int kChanged = 50;
    for (const SKind& kind : kKinds)
    {
        for (const SSizing& sizing : kSizings)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + sizing.name);
            const SSizedChange small = ChangeSizedCells(kind, sizing, kStanding, kChanged, false);
            const SSizedChange large = ChangeSizedCells(kind, sizing, 4 * kStanding, 4 * kChanged, false);
            EXPECT_GT(small.change, static_cast<uint64_t>(kStanding));
            EXPECT_LE(large.change, 5 * small.change) << small.change << " and " << large.change << " visits";
            // Three rounds of two batches, each no dearer than the build.
            EXPECT_LE(large.change, 3 * 2 * large.build) << large.change << " visits, " << large.build << " to build";
        }
    }
}

// The cells added to a group that sizes them stand as in a group built at once with all of them: each
// placed once, at the size the group gives it, where the built group places its own.
TEST(LayoutWork, CellsAddedToAGroupThatSizesThemStandAsInAGroupBuiltAtOnce)
{
    for (const SKind& kind : kKinds)
    {
        for (const SSizing& sizing : kSizings)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + sizing.name);
            CSizedGroup changed(kind, sizing);
            changed.Activate();
            changed.Add(6);
            changed.Add(4);
            changed.Remove(3);
            changed.Add(5);
            CSizedGroup built(kind, sizing);
            built.Add(12);
            built.Activate();
            ASSERT_EQ(changed.Cells().size(), built.Cells().size());
            for (size_t i = 0; i < built.Cells().size(); ++i)
            {
                const CSpyLayoutCell& cell = changed.Cells()[i];
                SCOPED_TRACE("cell " + std::to_string(i));
                EXPECT_EQ(cell.GetSize(), built.Cells()[i].GetSize());
                EXPECT_EQ(cell.LastPlace(), built.Cells()[i].LastPlace());
                if (i >= 7)
                {
                    EXPECT_EQ(cell.places, 1) << "placed once, as it came";
                }
            }
        }
    }
}

// Cells out of view (their display flag off) take no room, so their sizes move nothing else: each that
// comes costs its group no walk, whether the group sizes its cells or not. Four times the cells cost
// about four times the work, to build as to change, and a change no more than a build; the cells
// stand as in a group built at once.
TEST(LayoutWork, CellsOutOfViewCostTheirGroupNoWalk)
{
    constexpr int kStanding = 100;
    constexpr int kChanged = 50;
    const SSizing ownSize{"cells of their own size", -1.0f, -1.0f, 0.0f};
    std::vector<SSizing> sizings{ownSize};
    sizings.insert(sizings.end(), std::begin(kSizings), std::end(kSizings));
    for (const SKind& kind : kKinds)
    {
        for (const SSizing& sizing : sizings)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + sizing.name);
            const SSizedChange small = ChangeSizedCells(kind, sizing, kStanding, kChanged, true);
            const SSizedChange large = ChangeSizedCells(kind, sizing, 4 * kStanding, 4 * kChanged, true);
            EXPECT_LE(large.build, 5 * small.build) << small.build << " and " << large.build << " visits to build";
            EXPECT_LE(large.change, 5 * small.change) << small.change << " and " << large.change << " visits";
            EXPECT_LE(large.change, 3 * 2 * large.build) << large.change << " visits, " << large.build << " to build";

            CSizedGroup changed(kind, sizing, true);
            changed.Activate();
            changed.Add(6);
            changed.Add(4);
            changed.Remove(3);
            changed.Add(5);
            CSizedGroup built(kind, sizing, true);
            built.Add(12);
            built.Activate();
            for (size_t i = 0; i < built.Cells().size(); ++i)
            {
                SCOPED_TRACE("cell " + std::to_string(i));
                EXPECT_EQ(changed.Cells()[i].GetSize(), built.Cells()[i].GetSize());
                EXPECT_EQ(changed.Cells()[i].LastPlace(), built.Cells()[i].LastPlace());
            }
        }
    }
}

namespace
{
// How a group under test is set up, and what each child asks of it.
struct SGroupSetup
{
    const char* name;
    int spacing;
    int hMargin;
    int vMargin;
    // A fixed size of 300 by 200 with the content centred, else the content's size.
    bool centred;
    // Some children with their own alignment or position, one with a flex weight.
    bool childOptions;
    bool flex;
};

// What each child asks: its size, its options (by its serial) and whether it is displayed.
struct SChild
{
    C2DSize size;
    int serial;
    bool display = true;
};

void SetUpGroup(CGroupLayoutCell& group, const SGroupSetup& setup)
{
    if (!setup.centred)
        return;
    group.SetAutoSize(false);
    group.SetFixedSize(C2DSize(300, 200));
    group.SetInternalAlign(Orvak::Core::Align::kHCenter, Orvak::Core::Align::kVCenter);
}

CLayoutOptions OptionsOf(const SGroupSetup& setup, int serial)
{
    CLayoutOptions options;
    if (setup.childOptions && serial % 3 == 1)
    {
        options.SetHAlign(Orvak::Core::Align::kRight);
        options.SetVAlign(Orvak::Core::Align::kVCenter);
    }
    if (setup.childOptions && serial % 5 == 2)
        options.SetVPosition(4 * serial);
    if (setup.flex && serial == 3)
        options.SetFlex(1.0f);
    return options;
}

// Where a group built at once from the children, in a root column as the one under test, places them,
// and its size last.
std::vector<C2DPoint> PlacedAfresh(const SKind& kind, const SGroupSetup& setup, const std::vector<SChild>& children)
{
    std::deque<CSpyLayoutCell> spies;
    CGroupLayoutCell group(0, 0, setup.hMargin, setup.vMargin, setup.spacing, kind.layoutType);
    CGroupLayoutCell root(0, 0, 0, 0, 0, kColumnLayout);
    SetUpGroup(group, setup);
    root.AddCell(&group, CLayoutOptions(), false);
    for (const SChild& child : children)
    {
        CSpyLayoutCell& spy = spies.emplace_back(child.size);
        group.AddCell(&spy, OptionsOf(setup, child.serial), false);
        spy.SetDisplay(child.display);
    }
    root.SetLayoutActive(true);
    std::vector<C2DPoint> placed;
    for (const CSpyLayoutCell& spy : spies)
        placed.push_back(spy.LastPlace());
    placed.emplace_back(group.GetSize().width, group.GetSize().height);
    return placed;
}
} // namespace

// A group whose children come, go, change size and hide one after the other, while it is shown, places
// every child where a group built from scratch with the same children does: what it did not lay out
// again still holds.
TEST(LayoutWork, AGroupChangedPieceByPiecePlacesItsChildrenAsAGroupBuiltAfresh)
{
    const SGroupSetup setups[] = {
        {"plain", 0, 0, 0, false, false, false},
        {"spaced, with margins", 3, 2, 5, false, false, false},
        {"centred", 2, 1, 1, true, false, false},
        {"children aligned and positioned", 2, 1, 1, false, true, false},
        {"centred, children aligned and positioned", 2, 1, 1, true, true, false},
        {"a child with a flex weight", 1, 0, 0, true, false, true},
    };
    for (const SKind& kind : kGroupKinds)
    {
        for (const SGroupSetup& setup : setups)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + setup.name);
            // The cells in the group's order, with what each asks; they outlive the groups.
            std::vector<std::unique_ptr<CSpyLayoutCell>> cells;
            CGroupLayoutCell group(0, 0, setup.hMargin, setup.vMargin, setup.spacing, kind.layoutType);
            CGroupLayoutCell root(0, 0, 0, 0, 0, kColumnLayout);
            SetUpGroup(group, setup);
            root.AddCell(&group, CLayoutOptions(), false);
            root.SetLayoutActive(true);
            std::vector<SChild> children;
            int serial = 0;
            const auto add = [&](size_t at, int count) {
                const CLayoutBatch batch;
                group.SetInsertPosition(at == 0 ? nullptr : cells[at - 1].get());
                for (int i = 0; i < count; ++i, ++at, ++serial)
                {
                    const SChild child{C2DSize(8 + serial % 5, 6 + serial % 4), serial};
                    cells.insert(cells.begin() + static_cast<long>(at), std::make_unique<CSpyLayoutCell>(child.size));
                    children.insert(children.begin() + static_cast<long>(at), child);
                    group.AddCell(cells[at].get(), OptionsOf(setup, serial), false);
                    cells[at]->SetLayoutActive(true);
                }
                group.SetInsertPosition(cells.back().get());
            };
            const auto remove = [&](size_t at, int count) {
                const CLayoutBatch batch;
                for (int i = 0; i < count; ++i)
                {
                    cells[at]->RemoveFromParent();
                    cells.erase(cells.begin() + static_cast<long>(at));
                    children.erase(children.begin() + static_cast<long>(at));
                }
            };
            const struct
            {
                const char* step;
                std::function<void()> run;
            } steps[] = {
                {"six added", [&] { add(0, 6); }},
                {"three more at the end", [&] { add(cells.size(), 3); }},
                {"the last two taken out", [&] { remove(cells.size() - 2, 2); }},
                {"two put after the first", [&] { add(1, 2); }},
                {"the first taken out", [&] { remove(0, 1); }},
                {"one in the middle grows",
                 [&] {
                     children[3].size = C2DSize(25, 17);
                     cells[3]->Want(children[3].size);
                 }},
                {"one in the middle hidden",
                 [&] {
                     children[2].display = false;
                     cells[2]->SetDisplay(false);
                 }},
                {"the last taken out, one added at the end", [&] {
                     remove(cells.size() - 1, 1);
                     add(cells.size(), 1);
                 }},
                {"the hidden one shown again",
                 [&] {
                     children[2].display = true;
                     cells[2]->SetDisplay(true);
                 }},
                {"the middle one shrinks while one goes in front",
                 [&] {
                     const CLayoutBatch batch;
                     children[3].size = C2DSize(4, 3);
                     cells[3]->Want(children[3].size);
                     remove(0, 1);
                 }},
                {"one added at the end, then one after the first, at once",
                 [&] {
                     const CLayoutBatch batch;
                     add(cells.size(), 1);
                     add(1, 1);
                 }},
                {"the last taken out, then the second, at once",
                 [&] {
                     const CLayoutBatch batch;
                     remove(cells.size() - 1, 1);
                     remove(1, 1);
                 }},
                {"all but one taken out", [&] { remove(1, static_cast<int>(cells.size()) - 1); }},
                {"four added at the end", [&] { add(cells.size(), 4); }},
            };
            for (const auto& step : steps)
            {
                SCOPED_TRACE(step.step);
                step.run();
                const std::vector<C2DPoint> expected = PlacedAfresh(kind, setup, children);
                ASSERT_EQ(expected.size(), cells.size() + 1);
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    if (children[i].display)
                    {
                        EXPECT_EQ(cells[i]->LastPlace(), expected[i]) << "child " << i;
                    }
                }
                EXPECT_EQ(C2DPoint(group.GetSize().width, group.GetSize().height), expected.back());
            }
        }
    }
}

// Columns that hand out a fraction of their width, each holding a row to which cells are added within one
// batch (the counts of several items set at once): each column, and the row that holds them, ends at the
// size its content gives it, as a layout built afresh does, whichever request the batch carries out
// first and whichever column's placement measures the others' rows first.
TEST(LayoutBatch, GroupsThatMeasureAWaitingChildWhilePlacedEndAtTheirContentsSize)
{
    constexpr size_t kColumns = 3;
    std::vector<std::unique_ptr<CSpyLayoutCell>> cells;
    std::vector<std::unique_ptr<CGroupLayoutCell>> rows;
    std::vector<std::unique_ptr<CGroupLayoutCell>> columns;
    CGroupLayoutCell outer(0, 0, 0, 0, 0, kRowLayout);
    CLayoutOptions quarter;
    quarter.SetWidth(0.25f);
    const auto cell = [&cells](CGroupLayoutCell& group, int width, const CLayoutOptions& options) {
        cells.push_back(std::make_unique<CSpyLayoutCell>(C2DSize(width, 10)));
        group.AddCell(cells.back().get(), options, false);
        return cells.back().get();
    };
    for (size_t i = 0; i < kColumns; ++i)
    {
        rows.push_back(std::make_unique<CGroupLayoutCell>(0, 0, 0, 0, 0, kRowLayout));
        columns.push_back(std::make_unique<CGroupLayoutCell>(0, 0, 0, 0, 0, kColumnLayout));
        cell(*columns.back(), 12, quarter);
        columns.back()->AddCell(rows.back().get(), CLayoutOptions(), false);
        for (int j = 0; j < 2; ++j)
            cell(*rows.back(), 8, CLayoutOptions());
        outer.AddCell(columns.back().get(), CLayoutOptions(), false);
    }
    outer.SetLayoutActive(true);
    ASSERT_EQ(outer.GetSize(), C2DSize(16 * static_cast<int>(kColumns), 20));
    std::vector<CSpyLayoutCell*> added;
    {
        const CLayoutBatch batch;
        for (const auto& row : rows)
            for (int j = 0; j < 4; ++j)
            {
                added.push_back(cell(*row, 8, CLayoutOptions()));
                added.back()->SetLayoutActive(true);
            }
    }
    EXPECT_EQ(outer.GetSize(), C2DSize(48 * static_cast<int>(kColumns), 20));
    for (size_t i = 0; i < kColumns; ++i)
    {
        EXPECT_EQ(columns[i]->GetSize(), C2DSize(48, 20)) << "column " << i;
        EXPECT_EQ(added[i * 4 + 3]->LastPlace(), C2DPoint(48 * static_cast<int>(i) + 40, 10)) << "column " << i;
    }
}
