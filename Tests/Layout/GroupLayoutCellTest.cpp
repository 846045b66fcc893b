/*
 * Checks how a group cell measures, sizes and places its children in rows, columns and layer
 * stacks. The tests put spy cells of set sizes into a real CGroupLayoutCell, mostly through
 * CGroupFixture, and compare the spies' sizes, last places and call counts with values worked out
 * by hand or with a group built fresh in the wanted state. The usual order is to add the cells,
 * set the group up, switch its layout on and then place it; from then on a change lays out again
 * by itself. Spies are added as not owned, so they must outlive their group.
 */
#include "Layout/SpyLayoutCell.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Layout;
using LayoutTest::CSpyLayoutCell;

namespace
{
// Builds options in one expression. The parameter is a plain function pointer, so only lambdas
// without captures fit; tests that need a local value fill a CLayoutOptions by hand.
CLayoutOptions Options(void (*adjust)(CLayoutOptions&) = nullptr)
{
    CLayoutOptions options;
    if (adjust != nullptr)
        adjust(options);
    return options;
}

// Spies of the given widths (and heights) held, not owned, by a group; the spies outlive it.
struct CGroupFixture
{
    CGroupFixture(int type, int hm, int vm, int spacing, std::vector<C2DSize> sizes)
    {
        for (const C2DSize& size : sizes)
            spies.push_back(std::make_unique<CSpyLayoutCell>(size));
        group = std::make_unique<CGroupLayoutCell>(0, 0, hm, vm, spacing, type);
    }

    // The false leaves ownership with the fixture, whose unique_ptr deletes the spy. The returned
    // options belong to the entry in the group: changing them later lays the group out again.
    ILayoutOptions* Add(int index, const CLayoutOptions& options = CLayoutOptions())
    {
        return group->AddCell(spies[index].get(), options, false);
    }

    void AddAll()
    {
        for (size_t i = 0; i < spies.size(); ++i)
            Add(static_cast<int>(i));
    }

    // Call it after the cells and settings are in. The counts are reset last, so that they hold
    // only the calls made by what the test does next, not those of the first layout.
    void Activate()
    {
        group->SetLayoutActive(true);
        for (auto& spy : spies)
            spy->ResetCounts();
    }

    CSpyLayoutCell& Spy(int index) { return *spies[index]; }

    // Members are destroyed in reverse order, so the spies must stay declared before the group for
    // it to let go of them while they still exist.
    std::vector<std::unique_ptr<CSpyLayoutCell>> spies;
    std::unique_ptr<CGroupLayoutCell> group;
};
} // namespace

TEST(GroupLayoutCell, MeasuresItsContent)
{
    // In the first row the width is 2 + 30 + 4 + 50 + 2 = 88 and the height 20 + 2 * 3 = 26. The
    // column adds heights instead, 3 + 10 + 4 + 20 + 3 = 40, and the stack takes the largest of
    // both, 50 + 4 by 20 + 6. An empty row or column keeps the margins along its own direction
    // only, and an empty stack none.
    struct
    {
        const char* what;
        int type, hm, vm, spacing;
        std::vector<C2DSize> children;
        C2DSize expected;
    } const cases[] = {
        {"row: margins, spacing between", kRowLayout, 2, 3, 4, {{30, 10}, {50, 20}}, {88, 26}},
        {"column", kColumnLayout, 2, 3, 4, {{30, 10}, {50, 20}}, {54, 40}},
        {"layer stack", kLayerStackLayout, 2, 3, 4, {{30, 10}, {50, 20}}, {54, 26}},
        {"empty row", kRowLayout, 2, 3, 4, {}, {4, 0}},
        {"empty column", kColumnLayout, 2, 3, 4, {}, {0, 6}},
        {"empty layer stack", kLayerStackLayout, 2, 3, 4, {}, {0, 0}},
        {"unknown layout type: a column", 7, 2, 3, 4, {{30, 10}}, {34, 16}},
    };
    for (const auto& c : cases)
    {
        CGroupFixture f(c.type, c.hm, c.vm, c.spacing, c.children);
        f.AddAll();
        f.Activate();
        EXPECT_EQ(f.group->GetSize(), c.expected) << c.what;
    }
}

TEST(GroupLayoutCell, ExplicitPositionsRestartTheRunAndWidenTheCrossSize)
{
    // A position counts from the group's edge and takes the place of the margin there: the first
    // cell lands at 200 + 40 = 240, not 242, and the second at x 100 + 30 = 130. The far margin is
    // still added to the size.
    CGroupFixture f(kColumnLayout, 5, 2, 3, {{10, 10}, {20, 10}});
    f.Add(0, Options([](CLayoutOptions& o) { o.SetVPosition(40); }));
    f.Add(1, Options([](CLayoutOptions& o) {
        o.SetHPosition(30);
        o.SetHAlign(Align::kLeft);
    }));
    f.Activate();
    // Height: 40 + 10 + 3 + 10 + 2; width: 30 + 5 + 20 against 10 + 2 * 5.
    EXPECT_EQ(f.group->GetSize(), C2DSize(55, 65));

    f.group->Place(C2DPoint(100, 200));
    // The default alignment centers across the column, and the odd remainder is cut: 45 / 2 gives
    // 22, so x is 122.
    EXPECT_EQ(f.Spy(0).LastPlace(), C2DPoint(100 + (55 - 10) / 2, 240));
    EXPECT_EQ(f.Spy(1).LastPlace(), C2DPoint(130, 240 + 10 + 3)) << "the next follows right below";
}

TEST(GroupLayoutCell, FlexSharesTheFreeSpaceWithoutLosingPixels)
{
    CGroupFixture f(kRowLayout, 0, 0, 0, {{30, 10}, {30, 10}, {30, 10}});
    for (int i = 0; i < 3; ++i)
        f.Add(i, Options([](CLayoutOptions& o) { o.SetFlex(1.0f); }));
    // With automatic width the group would shrink to its content and leave no free space to share.
    f.group->SetAutoWidth(false);
    f.group->SetFixedSize(C2DSize(100, 0));
    f.Activate();
    EXPECT_EQ(f.group->GetSize().width, 100);
    // The free space is 100 - 90 = 10, or 3 1/3 for each cell. The widths match right edges of
    // 33.3, 66.7 and 100 rounded to 33, 67 and 100; rounding each width by itself would give 99.
    EXPECT_EQ(f.Spy(0).GetSize().width, 33);
    EXPECT_EQ(f.Spy(1).GetSize().width, 34);
    EXPECT_EQ(f.Spy(2).GetSize().width, 33);
    f.group->Place(C2DPoint(0, 0));
    EXPECT_EQ(f.Spy(2).LastPlace().x, 67);

    // Now 60 - 90 = -30 is shared out. Only the sum is checked.
    f.group->SetFixedSize(C2DSize(60, 0));
    EXPECT_EQ(f.group->GetSize().width, 60);
    EXPECT_EQ(f.Spy(0).GetSize().width + f.Spy(1).GetSize().width + f.Spy(2).GetSize().width, 60)
        << "a negative free space shrinks them";
}

// A group placed again, as its parent places it when its siblings change, hands out flex shares and
// fractions from its entries' own sizes, not on top of the sizes it handed out before: at the size it
// had, they stay; at another, they are those of a group laid out at that size from the start.
TEST(GroupLayoutCell, SizesHandedOutStartFromTheEntriesOwnSizesEachPlacement)
{
    // A fraction replaces the entry's own width before flex is shared. At 26 the second cell
    // starts from 0.5 * 26 = 13, not 14, so the free space is 26 - 26 - 13 = -13. Split 1 to 2,
    // that leaves 21.67 and 4.33, which become 22 and 4.
    const auto row = [](int width) {
        auto f = std::make_unique<CGroupFixture>(kRowLayout, 0, 0, 0, std::vector<C2DSize>{{26, 10}, {14, 14}});
        f->Add(0, Options([](CLayoutOptions& o) { o.SetFlex(1.0f); }));
        f->Add(1, Options([](CLayoutOptions& o) {
            o.SetFlex(2.0f);
            o.SetWidth(0.5f);
        }));
        f->group->SetAutoWidth(false);
        f->group->SetFixedSize(C2DSize(width, 0));
        f->Activate();
        return f;
    };
    const auto widths = [](CGroupFixture& f) {
        return std::vector<int>{f.Spy(0).GetSize().width, f.Spy(1).GetSize().width};
    };
    const auto f = row(26);
    const std::vector<int> fresh = widths(*f);
    EXPECT_EQ(fresh, (std::vector<int>{22, 4}));
    // Only the position changes between rounds. Were the shares added to the sizes handed out
    // before, the widths would drift with each placement.
    for (int again = 0; again < 3; ++again)
    {
        f->group->Place(C2DPoint(5 * again, 0));
        EXPECT_EQ(widths(*f), fresh) << "placed again " << again + 1 << " times";
    }
    // Going from 60 back to 26 would show anything left over from the wider layout. The height 14
    // is that of the taller child, which the automatic height of a fresh row also gives.
    for (const int width : {60, 26, 11})
    {
        // As a parent sizes and places its child, without measuring it again.
        f->group->SetSize(C2DSize(width, 14));
        f->group->Place(C2DPoint(0, 0));
        EXPECT_EQ(widths(*f), widths(*row(width))) << width;
    }
}

// An entry whose own measure changes to just the size the group's flex share gave it still has the group
// share the free space out again, from the measure that moved: the entries stand as in a group laid out
// with that measure from the start.
TEST(GroupLayoutCell, AnEntryMeasuringTheShareItWasGivenHasTheSpaceSharedAgain)
{
    // With a first width of 30 the free 40 gives each cell 20, so both are 50 wide. With 50 the
    // free 20 gives each 10, making them 60 and 40.
    const auto row = [](int first) {
        auto f = std::make_unique<CGroupFixture>(kRowLayout, 0, 0, 0, std::vector<C2DSize>{{first, 10}, {30, 10}});
        for (int i = 0; i < 2; ++i)
            f->Add(i, Options([](CLayoutOptions& o) { o.SetFlex(1.0f); }));
        f->group->SetAutoWidth(false);
        f->group->SetFixedSize(C2DSize(100, 0));
        f->Activate();
        f->group->Place(C2DPoint(0, 0));
        return f;
    };
    const auto f = row(30);
    EXPECT_EQ(f->Spy(0).GetSize().width, 50);
    // The spy already stands at 50 by 10, so comparing its new measure with its current size finds
    // no difference. The group has to compare with the measure it shared from, 30, to notice the
    // change.
    f->Spy(0).Want(C2DSize(50, 10));
    const auto fresh = row(50);
    EXPECT_EQ(f->Spy(0).GetSize().width, fresh->Spy(0).GetSize().width);
    EXPECT_EQ(f->Spy(1).GetSize().width, fresh->Spy(1).GetSize().width);
    EXPECT_EQ(f->Spy(1).LastPlace(), fresh->Spy(1).LastPlace());
}

TEST(GroupLayoutCell, FractionsOfTheInnerAreaTruncateAndSaturate)
{
    // The margins leave an inner area of 30 - 20 = 10 by 25 - 10 = 15. Half of 15 is 7.5 and is
    // cut to 7.
    CGroupFixture f(kLayerStackLayout, 10, 5, 0, {{1, 1}, {1, 1}, {1, 1}});
    f.Add(0, Options([](CLayoutOptions& o) {
        o.SetWidth(0.7f);
        o.SetHeight(0.5f);
    }));
    // A skin's "width" of 1e12%.
    f.Add(1, Options([](CLayoutOptions& o) { o.SetWidth(1e10f); }));
    f.Add(2, Options([](CLayoutOptions& o) { o.SetFlex(1e30f); }));
    f.group->SetAutoSize(false);
    f.group->SetFixedSize(C2DSize(30, 25));
    f.Activate();
    // 0.7f is slightly below 0.7, so the product taken in double precision would be just under 7
    // and cut to 6. The expected 7 needs the multiplication rounded to float first.
    EXPECT_EQ(f.Spy(0).GetSize(), C2DSize(7, 7)) << "70% of 10 in single precision is 7";
    EXPECT_EQ(f.Spy(1).GetSize().width, INT_MAX);
    EXPECT_EQ(f.Spy(2).GetSize(), C2DSize(1, 1)) << "no flex in a layer stack";

    const float inf = std::numeric_limits<float>::infinity();
    // The group is INT_MAX wide so that the second case overflows: about 2.1e9 of free space
    // divided by a flex sum of 1e-30 is about 2.1e39, above the largest float of 3.4e38. In the
    // first case the widths stay the children's own 1.
    struct
    {
        float flex0, flex1;
        int width0;
    } const shares[] = {
        {inf, -inf, 1},         // a sum that is not a number hands out nothing
        {1e-30f, 0.0f, INT_MAX}, // an infinite share saturates
    };
    for (const auto& c : shares)
    {
        CGroupFixture row(kRowLayout, 0, 0, 0, {{1, 1}, {1, 1}});
        CLayoutOptions options;
        options.SetFlex(c.flex0);
        row.Add(0, options);
        options.SetFlex(c.flex1);
        row.Add(1, options);
        row.group->SetAutoWidth(false);
        row.group->SetFixedSize(C2DSize(INT_MAX, 0));
        row.Activate();
        EXPECT_EQ(row.Spy(0).GetSize().width, c.width0) << c.flex0 << " " << c.flex1;
    }
}

TEST(GroupLayoutCell, HiddenChildrenLeaveARowButStayInALayerStack)
{
    // A hidden child takes its spacing with it: one gap of 2 remains between the first and third
    // cells, not two.
    CGroupFixture row(kRowLayout, 1, 1, 2, {{10, 10}, {20, 10}, {30, 10}});
    row.AddAll();
    row.Spy(1).SetDisplay(false);
    row.Activate();
    EXPECT_EQ(row.group->GetSize(), C2DSize(1 + 10 + 2 + 30 + 1, 12));
    row.group->Place(C2DPoint(50, 60));
    EXPECT_EQ(row.Spy(1).LastPlace(), C2DPoint(0, 0));
    EXPECT_EQ(row.Spy(2).LastPlace(), C2DPoint(50 + 1 + 10 + 2, 61));
    EXPECT_FALSE(row.Spy(1).IsDisplayed());

    // The hidden child is still centered in the 20 by 20 stack, (20 - 10) / 2 = 5 from each edge,
    // so it stands right if shown again.
    CGroupFixture stack(kLayerStackLayout, 0, 0, 0, {{10, 10}, {20, 20}});
    stack.AddAll();
    stack.Spy(0).SetDisplay(false);
    stack.Activate();
    EXPECT_EQ(stack.group->GetSize(), C2DSize(20, 20)) << "not measured";
    stack.group->Place(C2DPoint(100, 100));
    EXPECT_EQ(stack.Spy(0).LastPlace(), C2DPoint(105, 105)) << "but placed like any other";
}

TEST(GroupLayoutCell, AlignsChildrenAndItsContent)
{
    // The group's internal alignment moves the content along the row, and each item's vertical
    // alignment places it across. Inside the margins 84 - 4 = 80 is free for a cell of 10, leaving
    // 70: offset 0 at the left, 35 centered, 70 at the right. Across, 29 / 2 is cut to 14. The
    // value 9 is out of range and centers.
    struct
    {
        int hAlign, vAlign, internalH;
        C2DPoint expected;
    } const cases[] = {
        {Align::kLeft, Align::kTop, Align::kLeft, {2 + 0, 3}},
        {Align::kLeft, Align::kVCenter, Align::kHCenter, {2 + 35, (40 - 11) / 2}},
        {Align::kLeft, Align::kBottom, Align::kRight, {2 + 70, 40 - 11 - 3}},
        {Align::kLeft, 9, 9, {2 + 35, (40 - 11) / 2}},
    };
    for (const auto& c : cases)
    {
        CGroupFixture f(kRowLayout, 2, 3, 0, {{10, 11}});
        CLayoutOptions options;
        options.SetHAlign(c.hAlign);
        options.SetVAlign(c.vAlign);
        f.Add(0, options);
        f.group->SetAutoSize(false);
        f.group->SetFixedSize(C2DSize(84, 40));
        f.group->SetInternalAlign(c.internalH, Align::kTop);
        // Switching layout on is enough to place the children, with the group at the origin, so
        // the expected points hold no offset.
        f.group->SetLayoutActive(true);
        EXPECT_EQ(f.Spy(0).LastPlace(), c.expected) << c.hAlign << "/" << c.vAlign << "/" << c.internalH;
    }
}

// Skins write these settings as numbers; a value outside 0..2 lays out as the setting's default.
TEST(GroupLayoutCell, OutOfRangeSettingsLayOutAsTheDefaults)
{
    // The third point carries the first cell's size, so that a change in flex shows in the result
    // as well as a change of place.
    const auto layOut = [](int layoutType, int internalAlign, int itemAlign, float flex) {
        CGroupFixture f(layoutType, 2, 3, 1, {{10, 11}, {20, 5}});
        for (int i = 0; i < 2; ++i)
        {
            CLayoutOptions options;
            options.SetHAlign(itemAlign);
            options.SetVAlign(itemAlign);
            options.SetFlex(i == 0 ? flex : 0.0f);
            f.Add(i, options);
        }
        f.group->SetAutoSize(false);
        f.group->SetFixedSize(C2DSize(84, 40));
        f.group->SetInternalAlign(internalAlign, internalAlign);
        f.group->SetLayoutActive(true);
        f.group->Place(C2DPoint(0, 0));
        return std::vector<C2DPoint>{f.Spy(0).LastPlace(), f.Spy(1).LastPlace(),
                                     C2DPoint(f.Spy(0).GetSize().width, f.Spy(0).GetSize().height)};
    };
    const std::vector<C2DPoint> defaults = layOut(kColumnLayout, Align::kHCenter, Align::kHCenter, 0.0f);
    // 3 and -1 are the nearest values outside the range; INT_MIN catches arithmetic done on the
    // value before it is checked.
    for (int value : {3, -1, INT_MIN})
    {
        EXPECT_EQ(layOut(value, Align::kHCenter, Align::kHCenter, 0.0f), defaults) << "layout type " << value;
        EXPECT_EQ(layOut(kColumnLayout, value, Align::kHCenter, 0.0f), defaults) << "internal align " << value;
        EXPECT_EQ(layOut(kColumnLayout, Align::kHCenter, value, 0.0f), defaults) << "item align " << value;
    }
    EXPECT_EQ(layOut(kColumnLayout, Align::kHCenter, Align::kHCenter, -2.0f), defaults) << "a negative flex";
    // Shows that the comparison can fail at all: a flex of 2 gives the first cell the whole free
    // height, 40 - 6 - 17 = 17, and makes it 28 high instead of 11.
    EXPECT_NE(layOut(kColumnLayout, Align::kHCenter, Align::kHCenter, 2.0f), defaults);
}

TEST(GroupLayoutCell, InsertPositionKeepsTheOrderOfConsecutiveAdditions)
{
    CGroupFixture f(kRowLayout, 0, 0, 0, {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}});
    CSpyLayoutCell& a = f.Spy(0);
    CSpyLayoutCell& b = f.Spy(1);
    CSpyLayoutCell& c = f.Spy(2);
    CSpyLayoutCell& d = f.Spy(3);
    EXPECT_EQ(f.group->GetInsertPosition(), nullptr);
    f.Add(0);
    f.Add(3);
    // The insert position is the cell after which the next one goes, and each addition moves it on
    // to the cell just added. Thus b goes after a and c after b, both ahead of d, instead of
    // coming out as c, b.
    f.group->SetInsertPosition(&a);
    f.Add(1);
    f.Add(2);
    EXPECT_EQ(f.group->GetInsertPosition(), &c);
    f.Activate();
    f.group->Place(C2DPoint(0, 0));
    EXPECT_EQ(a.LastPlace().x, 0);
    EXPECT_EQ(b.LastPlace().x, 10);
    EXPECT_EQ(c.LastPlace().x, 20);
    EXPECT_EQ(d.LastPlace().x, 30);

    f.group->SetInsertPosition(nullptr);
    // Null stays null even when the group holds cells, unlike a stranger, which turns into the
    // last cell.
    EXPECT_EQ(f.group->GetInsertPosition(), nullptr);
    f.Spy(4).ResetCounts();
    a.ResetCounts();
    f.group->RemoveCell(&f.Spy(4), false);
    EXPECT_EQ(f.group->GetInsertPosition(), &d) << "a stranger only moves the insert position to the end";
    EXPECT_EQ(a.places, 0) << "and asks for no layout";

    f.group->SetInsertPosition(&f.Spy(4));
    EXPECT_EQ(f.group->GetInsertPosition(), &d) << "after a stranger means at the end";
    EXPECT_EQ(f.group->AddCell(nullptr, CLayoutOptions(), true), nullptr);
}

TEST(GroupLayoutCell, AutoSizeOffTakesTheFixedSize)
{
    CGroupFixture f(kRowLayout, 0, 0, 0, {{10, 10}});
    f.AddAll();
    f.Activate();
    // A new group starts at left and top, while an out-of-range internal alignment is laid out as
    // centered: the two defaults differ.
    EXPECT_EQ(f.group->GetInternalHAlign(), Align::kLeft);
    EXPECT_EQ(f.group->GetInternalVAlign(), Align::kTop);
    // The fixed size is kept while a direction is automatic and applies as soon as that direction
    // is switched off, without being set again.
    f.group->SetFixedSize(C2DSize(70, 80));
    EXPECT_EQ(f.group->GetSize(), C2DSize(10, 10)) << "automatic: the content's";
    f.group->SetAutoWidth(false);
    EXPECT_EQ(f.group->GetSize(), C2DSize(70, 10));
    f.group->SetAutoHeight(false);
    EXPECT_EQ(f.group->GetSize(), C2DSize(70, 80));
    f.group->SetAutoSize(true);
    EXPECT_EQ(f.group->GetSize(), C2DSize(10, 10));
}

TEST(GroupLayoutCell, IsDisplayedLooksAtEveryAncestor)
{
    CSpyLayoutCell leaf(C2DSize(1, 1));
    CGroupLayoutCell inner(0, 0, 0, 0, 0, kColumnLayout);
    CGroupLayoutCell outer(0, 0, 0, 0, 0, kRowLayout);
    inner.AddCell(&leaf, CLayoutOptions(), false);
    outer.AddCell(&inner, CLayoutOptions(), false);
    EXPECT_TRUE(leaf.IsDisplayed());
    outer.SetDisplay(false);
    // Hiding an ancestor leaves the cell's own flag alone; IsDisplayed combines the flags up the
    // chain of parents when asked.
    EXPECT_TRUE(leaf.GetDisplay());
    EXPECT_FALSE(leaf.IsDisplayed());
    EXPECT_FALSE(inner.IsDisplayed());
    outer.SetDisplay(true);
    EXPECT_TRUE(leaf.IsDisplayed());
    leaf.RemoveFromParent();
    EXPECT_FALSE(leaf.HasParent());
    inner.RemoveFromParent();
}

TEST(GroupLayoutCell, HidingAChildOfUnchangedSizeLaysOutTheParent)
{
    CGroupFixture f(kRowLayout, 0, 0, 0, {{10, 10}, {20, 10}});
    f.AddAll();
    f.group->SetAutoSize(false);
    f.group->SetFixedSize(C2DSize(100, 10));
    f.Activate();
    // The fixed size keeps the group at 100 by 10 and the hidden spy keeps its own size, so no
    // change of size can start the layout: the change of display has to do it. The second cell
    // moves from x 10 to 0 in a single pass.
    f.Spy(0).SetDisplay(false);
    EXPECT_EQ(f.Spy(0).GetSize(), C2DSize(10, 10));
    EXPECT_EQ(f.Spy(1).places, 1);
    EXPECT_EQ(f.Spy(1).LastPlace(), C2DPoint(0, 0)) << "moved into the room the hidden child left";
    EXPECT_EQ(f.Spy(0).LastPlace(), C2DPoint(0, 0));
}

// A change below that keeps a group's size stops there: only that group's subtree is placed again,
// and nothing is measured twice.
TEST(GroupLayoutCell, AChangeThatKeepsTheSizeStaysInItsSubtree)
{
    CSpyLayoutCell inside(C2DSize(10, 10));
    CSpyLayoutCell sibling(C2DSize(10, 10));
    CGroupLayoutCell root(0, 0, 0, 0, 5, kRowLayout);
    // The root owns this group and deletes it. The spies are declared before the root, so they are
    // still there when it goes.
    auto* fixed = new CGroupLayoutCell(40, 40, 0, 0, 0, kColumnLayout);
    fixed->SetAutoSize(false);
    fixed->AddCell(&inside, CLayoutOptions(), false);
    root.AddCell(fixed, CLayoutOptions(), true);
    root.AddCell(&sibling, CLayoutOptions(), false);
    root.SetLayoutActive(true);
    root.Place(C2DPoint(3, 4));
    EXPECT_EQ(root.GetSize(), C2DSize(55, 40));
    inside.ResetCounts();
    sibling.ResetCounts();

    // The column stays 40 by 40 whatever its content measures, so the change need not reach the
    // root. The wider cell is centered at (40 - 20) / 2 = 10.
    inside.Want(C2DSize(20, 30));
    EXPECT_EQ(inside.computes, 1);
    EXPECT_EQ(inside.places, 1);
    EXPECT_EQ(inside.LastPlace(), C2DPoint(3 + 10, 4)) << "centered in the column at the root's offset";
    EXPECT_EQ(sibling.computes, 0);
    EXPECT_EQ(sibling.places, 0);

    // This change does alter the root's size, to 40 + 5 + 15 = 60, so the root lays out again, yet
    // it reuses the measure it has of the unchanged column.
    sibling.Want(C2DSize(15, 10));
    EXPECT_EQ(root.GetSize(), C2DSize(60, 40));
    EXPECT_EQ(inside.computes, 1) << "a clean subtree is not measured again";
    EXPECT_EQ(sibling.LastPlace(), C2DPoint(3 + 45, 4 + 15));
}

TEST(GroupLayoutCell, OptionChangesAndSettingsLayOutAgainOnlyOnAChange)
{
    CGroupFixture f(kRowLayout, 0, 0, 0, {{10, 10}, {10, 10}});
    ILayoutOptions* first = f.Add(0);
    f.Add(1);
    f.Activate();
    ASSERT_NE(first, nullptr);

    // The next cell follows at 50 + 10 = 60 and the row ends at 70.
    first->SetHPosition(50);
    EXPECT_EQ(f.Spy(0).LastPlace().x, 50);
    EXPECT_EQ(f.Spy(1).LastPlace().x, 60);
    EXPECT_EQ(f.group->GetSize().width, 70);
    f.Spy(1).ResetCounts();
    // Each of these calls sets the value already in force and must not lead to a layout.
    first->SetHPosition(50);
    f.group->SetSpacing(0);
    f.group->SetHMargin(0);
    f.group->SetInternalAlign(Align::kLeft, Align::kTop);
    EXPECT_EQ(f.Spy(1).places, 0);
    f.group->SetVMargin(4);
    EXPECT_EQ(f.Spy(1).places, 1);
    EXPECT_EQ(f.group->GetSize().height, 18);
    f.group->SetLayoutType(kColumnLayout);
    // In the column the position 50 still holds and sets the width, 50 + 10 = 60; the height is 10
    // + 10 plus the two margins of 4.
    EXPECT_EQ(f.group->GetSize(), C2DSize(60, 28));
    f.group->SetSpacing(2);
    EXPECT_EQ(f.group->GetSize(), C2DSize(60, 30));
    EXPECT_EQ(f.group->GetLayoutType(), kColumnLayout);
    EXPECT_EQ(f.group->GetSpacing(), 2);
}

TEST(GroupLayoutCell, ClearAndDestructionLetGoOfChildren)
{
    CSpyLayoutCell kept(C2DSize(5, 5));
    auto* owned = new CGroupLayoutCell(0, 0, 0, 0, 0, kColumnLayout);
    CSpyLayoutCell grandchild(C2DSize(5, 5));
    owned->AddCell(&grandchild, CLayoutOptions(), false);
    {
        CGroupLayoutCell group(0, 0, 1, 1, 0, kRowLayout);
        group.AddCell(&kept, CLayoutOptions(), false);
        group.AddCell(owned, CLayoutOptions(), true);
        group.SetLayoutActive(true);
        EXPECT_EQ(group.GetSize(), C2DSize(12, 7));
        // The owned group is deleted here, so its pointer must not be used afterwards; the spy
        // below it tells what happened.
        group.Clear();
        EXPECT_EQ(kept.clears, 1) << "each child empties itself";
        EXPECT_FALSE(grandchild.HasParent()) << "the owned group was cleared and deleted";
        EXPECT_FALSE(kept.HasParent());
        EXPECT_EQ(group.GetSize(), C2DSize(2, 0));
        EXPECT_EQ(group.GetInsertPosition(), nullptr);

        // Added once more so that the destructor, and not Clear, has a child to let go of at the
        // end of the block.
        group.AddCell(&kept, CLayoutOptions(), false);
    }
    EXPECT_FALSE(kept.HasParent()) << "a group that dies does not leave a dangling link";
    kept.RemoveFromParent();
}
