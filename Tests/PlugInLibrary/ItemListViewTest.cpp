/*
 * Checks how 'DITL' and 'DLOG' resources become trees of views, and how scroll controls move such
 * a tree. A test describes items, and the fixture's Build writes them into a test bundle, puts the
 * list under a common root and has it build its sub-views. The test then walks these by first
 * sub-view and next sibling. Controls and patterns exist only after the root or view is given a
 * port. The last test reaches the same dialog code through a process that supplies no view.
 */
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/CMacControlView.h"
#include "PlugInLibrary/CPictureView.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CScrollControlView.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/DescribedViews.h"
#include "PlugInLibrary/DialogResources.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "PlugInLibrary/TestPlugInBundle.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/Controls.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using PlugInTest::FourCharCode;
using Platform::Carbon::SResource;

using OrvakTest::DialogResource;
using OrvakTest::IdData;
using OrvakTest::ItemList;
using OrvakTest::SItem;
constexpr ResType kItemList = OrvakTest::kItemListType;
constexpr ResType kDialog = OrvakTest::kDialogType;

// Gives each test a bundle, a root view and a port that is not yet attached to the root.
// Rectangles are written top, left, bottom, right throughout, so the root is 300 high and 400
// wide.
class ItemLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counted before anything is set up, so that whatever the fixture or the test fails to
        // release shows up as a difference in TearDown.
        m_handles = Platform::Carbon::CountLiveHandles();
        ASSERT_TRUE(RegisterViewTypes());
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 300, 400});
        root->SetRect(&kRootFrame);
    }
    void TearDown() override
    {
        // The root goes first, because a test may leave it attached to the port that is disposed
        // next. The handle count is compared last, after everything that could hold a handle is
        // gone.
        delete root;
        Platform::Carbon::DisposeTestPort(port);
        UnregisterViewTypes();
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handles);
    }
    // Builds a list of the items at (20, 10) in the root; the error code, 0 for none.
    int32_t Build(CItemListView& list, const std::vector<uint8_t>& resource, int16_t id = 128)
    {
        // Beside the item list, each call writes the resources the items refer to: picture 200,
        // pattern 1000, control 300 and two dialogs. Dialog 1 names item list 128, and dialog 2 is
        // only 19 bytes long, to be refused.
        bundle.Write({{kItemList, id, "", resource},
                      {Platform::Carbon::kPictureType, 200, "", {'p'}},
                      {Platform::Carbon::kPixPatType, 1000, "", {1}},
                      {Platform::Carbon::kControlType, 300, "", OrvakTest::ControlResource(Rect{0, 0, 20, 80}, 0, "Res 300")},
                      {kDialog, 1, "", DialogResource(Rect{40, 50, 240, 350}, 128)},
                      {kDialog, 2, "", std::vector<uint8_t>(19, 0)}});
        list.SetItemListID(128);
        // The list stays in the root even when building fails, so a caller that wants to delete it
        // must remove it from the root first.
        root->AddSubview(&list, false);
        try
        {
            list.Build();
        }
        catch (const CDAEError& error)
        {
            return error.GetCode();
        }
        return 0;
    }
    // Compares the exact type, where a dynamic_cast would also accept a derived class.
    static std::string Kind(CPlugInView* view) { return view != nullptr ? typeid(*view).name() : "none"; }

    static constexpr Rect kRootFrame{0, 0, 300, 400};
    OrvakTest::CTestPlugInBundle bundle;
    GrafPtr port = nullptr;
    CPlugInView* root = new CPlugInView;
    OrvakTest::CDescribedViews described{*root};

private:
    int m_handles = 0;
};
} // namespace

TEST_F(ItemLists, ItemsBecomeTheirViews)
{
    auto* list = new CItemListView;
    const Rect listFrame{20, 10, 220, 310};
    list->SetRect(&listFrame);
    // The second field is the item's kind. For a control it is 4 plus a small number saying which
    // control, and 0x80 on top disables the item. Text that starts with "!" is read as a view
    // description instead, as for the second and sixth items.
    const std::vector<SItem> items = {
        {Rect{0, 0, 100, 200}, 0, "ignored text"},                                   // user item
        {Rect{10, 10, 30, 90}, 4 | 1, "!Background(('desc'))"},                       // described, kind ignored
        {Rect{40, 10, 60, 90}, 4 | 2, "Not a description"},                          // radio button
        {Rect{70, 10, 90, 90}, 4 | 3 | 0x80, IdData(300)},                           // resource control, disabled
        {Rect{110, 0, 130, 100}, 8, "Level"},                                       // static text
        {Rect{140, 0, 160, 100}, 16, "!StaticText(('edit') (right \"Edit\"))"},     // described text
        {Rect{170, 0, 190, 32}, 32, IdData(5)},                                      // icon
        {Rect{170, 40, 190, 72}, 64, IdData(200)},                                   // picture
    };
    ASSERT_EQ(Build(*list, ItemList(items)), 0);

    CPlugInView* user = list->GetFirstSubview();
    ASSERT_NE(user, nullptr);
    Rect frame;
    user->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{20, 10, 120, 210})) << "relative to the list's top-left";
    EXPECT_EQ(Kind(user), typeid(CPlugInView).name());
    // The three controls lie inside the user item: they became its sub-views, still placed in the list.
    CPlugInView* describedItem = user->GetFirstSubview();
    ASSERT_NE(describedItem, nullptr);
    EXPECT_EQ(describedItem->GetID(), FourCharCode("desc"));
    EXPECT_EQ(Kind(describedItem), typeid(CCustomView).name());
    describedItem->GetRect(&frame);
    // The item's 10, 10, 30, 90 is moved by the list's corner at 20, 10 once only; becoming a
    // sub-view of the user item does not move it again.
    EXPECT_EQ(frame, (Rect{30, 20, 50, 100}));
    // Siblings keep the order of the items in the list, which is what the rest of this walk relies
    // on.
    auto* radio = dynamic_cast<CRadioButtonView*>(describedItem->GetNextSibling());
    ASSERT_NE(radio, nullptr);
    auto* resource = dynamic_cast<CResControlView*>(radio->GetNextSibling());
    ASSERT_NE(resource, nullptr);
    EXPECT_FALSE(resource->IsEnabled());
    EXPECT_TRUE(radio->IsEnabled());
    // With a port the controls are made: the standard one titled with the whole text, the resource
    // one from the 'CNTL' its data names.
    root->SetPort(port);
    ASSERT_TRUE(radio->GetControl() && resource->GetControl());
    EXPECT_EQ(Platform::Carbon::GetControlState(radio->GetControl()).title, "Not a description");
    // The definition is the control part of the kind: 4 | 2 gives 2.
    EXPECT_EQ(Platform::Carbon::GetControlState(radio->GetControl()).definition, 2);
    EXPECT_EQ(Platform::Carbon::GetControlState(resource->GetControl()).title, "Res 300");
    root->SetPort(nullptr);

    auto* text = dynamic_cast<CStaticTextView*>(user->GetNextSibling());
    ASSERT_NE(text, nullptr);
    Str255 string;
    text->GetText(string);
    EXPECT_EQ(OrvakTest::PascalText(string), "Level");
    auto* edit = dynamic_cast<CStaticTextView*>(text->GetNextSibling());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetID(), FourCharCode("edit"));
    EXPECT_EQ(edit->GetJustification(), teFlushRight);
    auto* icon = dynamic_cast<CIconView*>(edit->GetNextSibling());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetIconID(), 5);
    auto* picture = dynamic_cast<CPictureView*>(icon->GetNextSibling());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureID(CPictureView::kNormal), 200);

    Rect content;
    // The bounds enclose the items, not the list's own frame: the lowest item ends at 190 and the
    // widest at 200, which moved by 20 and 10 gives 210 for both.
    list->GetContentBounds(&content);
    EXPECT_EQ(content, (Rect{20, 10, 210, 210}));
}

// A list is checked to its end before the first view is made, so damage in a late item must leave
// no views from the earlier ones. The stored count is one less than the number of items: 0 stands
// for one item and -1 for none, while -2 is refused.
TEST_F(ItemLists, DamagedListsAreRefusedWholeBeforeAnyView)
{
    const SItem text{Rect{0, 0, 10, 10}, 8, "abc"};
    std::vector<uint8_t> cut = ItemList({text, text});
    // Six bytes off the end damage only the second item; the first is still whole, yet must not
    // become a view.
    cut.resize(cut.size() - 6);
    std::vector<uint8_t> cutRect = ItemList({text});
    cutRect.resize(8);
    const struct
    {
        const char* what;
        std::vector<uint8_t> resource;
        int32_t code;
        int items;
    } cases[] = {
        {"count 0 is one item", ItemList({text}, 0), 0, 1},
        {"count -1 is none", ItemList({}, -1), 0, 0},
        {"count -2", ItemList({}, -2), -7400, 0},
        {"empty", {}, -7400, 0},
        {"one byte", {0}, -7400, 0},
        {"more claimed than present", ItemList({text}, 1), -7400, 0},
        {"an item's data cut", cut, -7400, 0},
        {"an item's rectangle cut", cutRect, -7400, 0},
        {"an icon without its id", ItemList({{Rect{}, 32, "x"}}), -7400, 0},
        {"a picture without its id", ItemList({{Rect{}, 64, ""}}), -7400, 0},
        {"a resource control without its id", ItemList({{Rect{}, 4 | 3, "x"}}), -7400, 0},
        {"two kinds at once", ItemList({text, {Rect{}, 8 | 16, "x"}}), -7400, 0},
        {"an unknown kind", ItemList({{Rect{}, 12, "x"}}), -7400, 0},
    };
    // Each case gets a new list, so the sub-views counted below can only come from its own
    // resource.
    for (const auto& c : cases)
    {
        auto* list = new CItemListView;
        EXPECT_EQ(Build(*list, c.resource), c.code) << c.what;
        int count = 0;
        for (CPlugInView* view = list->GetFirstSubview(); view != nullptr; view = view->GetNextSibling())
            ++count;
        EXPECT_EQ(count, c.items) << c.what << ": nothing built";
        // Taken out of the root before it is deleted, or the root would keep a pointer to a dead
        // view.
        root->RemoveSubview(list);
        delete list;
    }

    auto* missing = new CItemListView;
    // Emptying the bundle separates a missing resource, which gives -7053, from a malformed one,
    // which gives -7400.
    bundle.Write({});
    missing->SetItemListID(129);
    root->AddSubview(missing, false);
    try
    {
        missing->Build();
        // Reached only if Build returns without throwing.
        ADD_FAILURE() << "no 'DITL' 129";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
    auto* none = new CItemListView;
    root->AddSubview(none, false);
    // The bundle is still empty here, so looking up a list would throw -7053. A list whose id was
    // never set must build nothing instead of searching.
    none->Build();
    EXPECT_EQ(none->GetFirstSubview(), nullptr) << "id -1: no items";
}

// The dialog is given no id, so it falls back on 'DLOG' 1. That resource's 40, 50, 240, 350 keeps
// only its size and moves to the origin: 0, 0, 200, 300.
TEST_F(ItemLists, DialogsTakeTheirSizeListAndPattern)
{
    auto* dialog = new CDialogView;
    ASSERT_EQ(Build(*dialog, ItemList({{Rect{5, 5, 25, 95}, 8, "Gain"}})), 0);
    Rect frame;
    dialog->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{0, 0, 200, 300}));
    EXPECT_FALSE(dialog->IsEnabled());
    EXPECT_EQ(dialog->GetItemListID(), 128);
    ASSERT_NE(dialog->GetFirstSubview(), nullptr);
    EXPECT_EQ(dialog->GetBackPattern(), nullptr);
    // The background pattern is loaded when the port arrives, which is why it was null just
    // before.
    dialog->SetPort(port);
    EXPECT_EQ(Platform::Carbon::DescribePixPat(dialog->GetBackPattern()), "ppat 1000");

    auto* shortDialog = new CDialogView;
    shortDialog->SetDialogID(2);
    EXPECT_EQ(Build(*shortDialog, ItemList({})), -7400) << "a 'DLOG' under 20 bytes";
    auto* missing = new CDialogView;
    missing->SetDialogID(3);
    // No 'DLOG' 3 is written, so this is the missing case, with a different code from the short
    // one above.
    EXPECT_EQ(Build(*missing, ItemList({})), -7053);
}

// Follows a pair of scroll controls through binding, scrolling, rebinding and release. The steps
// build on each other: the scrolled position left by one part is what the next one starts from.
TEST_F(ItemLists, ScrollControlsPageThroughTheContent)
{
    auto* list = new CItemListView;
    const Rect listFrame{0, 0, 100, 100};
    list->SetRect(&listFrame);
    // Together the items are 250 high and 100 wide in a frame of 100 by 100, so there is something
    // to scroll only vertically.
    ASSERT_EQ(Build(*list, ItemList({{Rect{0, 0, 250, 50}, 0, ""}, {Rect{0, 50, 60, 100}, 0, ""}})), 0);
    auto* vertical = described.Describe<CScrollControlView>("!ScrollControl(('vert') (\"V\" 1 0))", Rect{0, 350, 100, 360});
    auto* horizontal = described.Describe<CScrollControlView>("!ScrollControl(('horz') (\"H\" 1 0))", Rect{110, 0, 120, 100});
    ASSERT_TRUE(vertical && horizontal);

    // The description gives item list id -1, so the view builds no items, followed by the ids of
    // the horizontal and the vertical control.
    const std::string text = "!ItemList(('list') (-1 'horz' 'vert'))";
    SDialogItem item;
    item.data = reinterpret_cast<const unsigned char*>(text.data());
    // The length is a single byte, so a description can have at most 255 characters. The item only
    // points at the text, which must therefore outlive the call.
    item.dataLength = static_cast<uint8_t>(text.size());
    bool made = false;
    std::unique_ptr<CPlugInView> configured(CreateViewFromItem(&item, &made));
    ASSERT_TRUE(made);
    const std::string half = "!ItemList(('list') (-1 'horz'))";
    item.data = reinterpret_cast<const unsigned char*>(half.data());
    item.dataLength = static_cast<uint8_t>(half.size());
    EXPECT_EQ(CreateViewFromItem(&item, &made), nullptr) << "both ids or none";

    vertical->Bind(list, CScrollControlView::kVertical);
    // Steps are pages of the visible size, with the rest rounded up: 250 / 100 gives 3.
    EXPECT_EQ(vertical->GetNumSteps(), 3) << "250 high in 100";
    // INT_MIN is the start of the content and INT_MAX its end, however many steps lie between.
    EXPECT_EQ(vertical->GetValue(), INT_MIN);
    horizontal->Bind(list, CScrollControlView::kHorizontal);
    EXPECT_EQ(horizontal->GetNumSteps(), 1) << "the content fits";
    EXPECT_EQ(horizontal->GetValue(), INT_MIN);

    root->SetPort(port);
    // The furthest scroll is the content's height less the visible height, 250 - 100 = 150, so the
    // first item's top moves from 0 to -150.
    vertical->SetValue(INT_MAX);
    Rect frame;
    list->GetFirstSubview()->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{-150, 0, 100, 50})) << "scrolled to the end";
    bool scrolled = false;
    // Moving the frames is not enough: the port must also have recorded a scroll of the picture by
    // the same distance.
    for (const auto& call : Platform::Carbon::GetDrawCalls(port))
        scrolled = scrolled || (call.what == "scroll" && call.to == Point{-150, 0});
    EXPECT_TRUE(scrolled);
    vertical->Bind(list, CScrollControlView::kVertical);
    EXPECT_EQ(vertical->GetValue(), INT_MAX) << "taken back from where the content stands";

    // The horizontal distance comes first. The tops stand at -150, so moving them down by 160 puts
    // them at 10, a place no scroll value can express, and binding must refuse it.
    for (CPlugInView* view = list->GetFirstSubview(); view != nullptr; view = view->GetNextSibling())
        view->Offset(0, 160); // the content now starts 10 pixels below the list's top
    try
    {
        vertical->Bind(list, CScrollControlView::kVertical);
        ADD_FAILURE() << "content below the list's top";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7400);
    }
    vertical->Bind(nullptr, 0);
    EXPECT_EQ(vertical->GetScrolledView(), nullptr);

    // Connected, a list binds the controls its description names; disconnected, it lets them go.
    auto* named = static_cast<CItemListView*>(configured.release());
    root->AddSubview(named, false);
    // The horizontal control is still bound to the first list at this point, so connecting must
    // take it over; the vertical one was freed above.
    named->Connect();
    EXPECT_EQ(horizontal->GetScrolledView(), named);
    EXPECT_EQ(horizontal->GetOrientation(), CScrollControlView::kHorizontal);
    EXPECT_EQ(vertical->GetScrolledView(), named);
    EXPECT_EQ(vertical->GetOrientation(), CScrollControlView::kVertical);
    named->Disconnect();
    EXPECT_EQ(horizontal->GetScrolledView(), nullptr);
    EXPECT_EQ(vertical->GetScrolledView(), nullptr);
}

namespace
{
// A plug-in instance that brings no view of its own.
class CViewlessProcess final : public CProcess
{
public:
    // The comma operator stores the count first and then returns 0 for success.
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
};
} // namespace

// The fallback needs both resources: 'DLOG' 1 for the size and the item list 128 that it names for
// the contents.
TEST_F(ItemLists, AProcessWithoutAViewOfItsOwnGetsTheGenericEditor)
{
    bundle.Write({{kDialog, 1, "", DialogResource(Rect{40, 50, 240, 350}, 128)},
                  {kItemList, 128, "", ItemList({{Rect{5, 5, 25, 95}, 8, "Gain"}})}});
    CViewlessProcess process;
    process.Initialize();
    auto* dialog = dynamic_cast<CDialogView*>(process.GetView());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDialogID(), 1);
    Rect frame;
    dialog->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{0, 0, 200, 300}));
    EXPECT_NE(dynamic_cast<CStaticTextView*>(dialog->GetFirstSubview()), nullptr);

    // Emptying the bundle makes the next process fail inside Initialize.
    bundle.Write({});
    CViewlessProcess without;
    try
    {
        without.Initialize();
        ADD_FAILURE() << "no 'DLOG' 1";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
    // A failed Initialize must leave the view null, not a dialog that is only partly built.
    EXPECT_EQ(without.GetView(), nullptr);
}
