/*
 * Puts a widget inside a layout cell and checks what the layout does to it: which size the cell
 * takes from it, where it is placed and when it is hidden. Sizes are computed before placing,
 * either by direct calls on the cell or through an outer group that lays out its children. The
 * earlier tests use widgets without a native view; the last attaches views to a real window to
 * compare positions between widgets.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::GUI::CWidgetLayoutCell;
using Orvak::Layout::CGroupLayoutCell;
using Orvak::Layout::CLayoutOptions;
using OrvakTest::CTestWidget;
using Orvak::GUI::NativeObject;

TEST(WidgetLayoutCell, TheWidgetIsMeasuredOnceUntilAFixedSizeIsSet)
{
    CTestWidget widget;
    widget.SetSize({40, 30});
    CWidgetLayoutCell cell(&widget, 2, 2, 1, Orvak::Layout::kRowLayout);
    // The first computation takes 40 by 30 from the widget and keeps it, so the later resize to 50
    // by 50 goes unnoticed until SetFixedSize overrides the measurement.
    cell.ComputeSize();
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 30));
    widget.SetSize({50, 50});
    cell.ComputeSize();
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 30));
    cell.SetFixedSize({60, 20});
    cell.ComputeSize();
    EXPECT_EQ(cell.GetSize(), C2DSize(60, 20));

    // Placing writes the cell's size to the widget along with the position: the widget still had
    // 50 by 50 and now becomes 60 by 20.
    cell.Place({7, 9});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(7, 9));
    EXPECT_EQ(widget.GetSize(), C2DSize(60, 20));
}

TEST(WidgetLayoutCell, AHiddenPartOfTheLayoutHidesTheWidget)
{
    CTestWidget widget;
    widget.SetSize({10, 10});
    CGroupLayoutCell outer(100, 100, 0, 0, 0, Orvak::Layout::kColumnLayout);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    outer.AddCell(cell, CLayoutOptions(), true);
    cell->SetWidgetVisible(true);
    outer.SetDisplay(false);
    cell->ComputeSize();
    // The enclosing group's display and the cell's own flag are separate. With the group off,
    // placing hides the widget, yet the flag stays true, so the next placement after
    // SetDisplay(true) can show it again.
    cell->Place({0, 0});
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_TRUE(cell->IsWidgetVisible());
    outer.SetDisplay(true);
    cell->Place({0, 0});
    EXPECT_TRUE(widget.IsVisible());
    // Clearing the cell's own flag hides the widget at once, with no new placement.
    cell->SetWidgetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
}

TEST(WidgetLayoutCell, ContentCellsLiveInTheInnerGroup)
{
    CTestWidget widget;
    widget.SetSize({80, 60});
    CWidgetLayoutCell cell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    auto* content = new CGroupLayoutCell(20, 10, 0, 0, 0, Orvak::Layout::kRowLayout);
    cell.AddCell(content, CLayoutOptions(), true);
    EXPECT_TRUE(content->HasParent());
    // RemoveFromParent hands the cell back to the caller even though it was added as owned, which
    // is why it is deleted by hand below. RemoveChildCell deletes it instead.
    content->RemoveFromParent();
    EXPECT_FALSE(content->HasParent());
    delete content;

    auto* removed = new CGroupLayoutCell(20, 10, 0, 0, 0, Orvak::Layout::kRowLayout);
    cell.AddCell(removed, CLayoutOptions(), true);
    cell.RemoveChildCell(removed);  // owned: deleted with its removal
    cell.AddCell(new CGroupLayoutCell(5, 5, 0, 0, 0, Orvak::Layout::kRowLayout), CLayoutOptions(), true);
    cell.ComputeSize();
    cell.Place({0, 0});
    EXPECT_EQ(cell.GetInnerGroup().GetSize(), C2DSize(80, 60)) << "the inner group covers the widget's frame";
}

// A widget that lays itself out again within its own size places itself where it stands, however many
// times: placing its content at the widget's origin leaves its place alone.
TEST(WidgetLayoutCell, AWidgetThatPlacesItsContentAgainKeepsItsPlace)
{
    CTestWidget widget;
    widget.SetSize({60, 40});
    CGroupLayoutCell outer(200, 200, 7, 7, 0, Orvak::Layout::kColumnLayout);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    cell->SetFixedSize({60, 40});
    cell->AddCell(new CGroupLayoutCell(20, 10, 0, 0, 0, Orvak::Layout::kRowLayout), CLayoutOptions(), true);
    outer.AddCell(cell, CLayoutOptions(), true);
    outer.SetLayoutActive(true);
    outer.Layout({0, 0});
    ASSERT_EQ(widget.GetPosition(), C2DPoint(7, 7));
    // Three rounds let a drift add up: adding the margin of 7 again on each request would give 14,
    // then 21, then 28.
    for (int request = 0; request < 3; ++request)
    {
        cell->RequestLayout();
        EXPECT_EQ(widget.GetPosition(), C2DPoint(7, 7)) << request;
    }
    outer.SetLayoutActive(false);
}

namespace
{
using WidgetLayoutCellPlacement = OrvakTest::CNativeTest;
} // namespace

TEST_F(WidgetLayoutCellPlacement, PositionsAreTakenFromTheReferenceWidget)
{
    NativeObject* window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 200, 200), 0));
    NativeObject* content = OrvakTest::ContentViewOf(window);
    CTestWidget reference;
    reference.SetPosition({20, 30});
    CTestWidget widget;
    widget.Attach(OrvakTest::AddNativeSubview(content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10))));
    CWidgetLayoutCell cell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    cell.SetReferenceWidget(&reference);
    cell.ComputeSize();
    // The reference widget's position is added to the place given: (20, 30) plus (10, 10) makes
    // (30, 40).
    cell.Place({10, 10});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(30, 40));

    // A parent widget's own frame starts at its origin: it shifts nothing.
    CTestWidget parent;
    parent.Attach(content);
    cell.Place({10, 10});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(30, 40));
    Orvak::GUI::CNativeViewMap::GetInstance().Remove(content);
}
