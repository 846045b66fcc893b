/*
 * Drives the text and view pop-up editors through whole clicks on a simulated window, screen,
 * mouse and menu system. The base fixture builds a port and a control view bound to a recording
 * process; a pop-up is then created from its textual description and the root view is opened.
 * Mouse and menu scripts have to be loaded before the click, because MouseDown runs the menu to
 * its end before it returns. Results are read back from the editor's rectangles, the process's
 * logs and the recorded menu messages and draw calls. The simulated platform's state outlives a
 * test, so set-up and tear-down reset it.
 */
#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/CTextPopupControlEditor.h"
#include "PlugInLibrary/CViewPopupControlEditor.h"
#include "PlugInLibrary/DescribedViews.h"
#include "PlugInLibrary/DialogResources.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "PlugInLibrary/TestPlugInBundle.h"
#include "PlugInLibrary/ViewDescription.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/Menus.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/Screens.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A plug-in instance whose control 1 has `steps` steps and shows every value as `shown`.
class CPopupProcess final : public CProcess
{
public:
    // The comma operator stores the count through the pointer, then makes 0 the return value.
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetControlNumSteps(int32_t, int32_t* count) override { return *count = steps, 0; }
    int32_t GetControlValue(int32_t, int32_t* value) override { return *value = stored, 0; }
    // Logs the request but leaves `stored` as it is, so several clicks in one test start from the
    // same step.
    int32_t SetControlValue(int32_t index, int32_t value) override
    {
        log.push_back("set " + std::to_string(index) + " " + std::to_string(value));
        return 0;
    }
    // The text goes out as a Pascal string: a length byte, then the characters without a
    // terminator. `shown` must therefore stay below 256 characters.
    int32_t GetControlValueString(int32_t, int32_t, unsigned char* text, int32_t maxLength) override
    {
        // With honoursLimit off, the whole text is written whatever maxLength says, which lets a
        // test check that the editor cuts the text itself.
        const size_t length = honoursLimit ? std::min<size_t>(shown.size(), static_cast<size_t>(maxLength))
                                           : shown.size();
        text[0] = static_cast<unsigned char>(length);
        std::memcpy(text + 1, shown.data(), length);
        return 0;
    }
    int32_t Idle(EventRecord* event) override
    {
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onIdle)
            onIdle();
        return CProcess::Idle(event);
    }
    int32_t TouchControl(int32_t index) override
    {
        touches.push_back("touch " + std::to_string(index));
        return 0;
    }
    int32_t ReleaseControl(int32_t index) override
    {
        touches.push_back("release " + std::to_string(index));
        return 0;
    }
    int32_t steps = 5;
    int32_t stored = 0;
    // Runs while the plug-in idles, as it does when a menu is open: another view may redraw then.
    std::function<void()> onIdle;
    std::string shown = "Item";
    bool honoursLimit = true;
    std::vector<std::string> log;
    // Kept apart from `log`, so the values sent can be compared without the touches around them.
    std::vector<std::string> touches;
};

// Menu font 3 at size 9: items 8 + 3 + 4 = 15 high, characters 5 wide (6 in bold).
constexpr int16_t kItemHeight = 15;

// A plug-in window over one 1024 by 768 screen, with the process's control 1 and pop-ups on it; the
// tick clock stands still unless a test moves it.
class PopupEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterViewTypes());
        Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
        // The clock starts at 0 and the delays of an earlier test are drained, so tests can
        // compare ticks and delays exactly.
        Platform::Carbon::UseTestTickClock(true, 0);
        (void)Platform::Carbon::TakeDelays();
        // Baseline for the leak check in TearDown.
        menusBefore = Platform::Carbon::CountLiveMenus();
    }
    void TearDown() override
    {
        Platform::Carbon::ScriptMouse({}, {});
        Platform::Carbon::ScriptMenuTracking({});
        // The views go before the port they draw in, and before the menu count below, since an
        // editor's menu lives as long as the editor. `process` is a member and still exists here,
        // so the bound control view never outlasts it.
        delete root;
        if (port != nullptr)
            Platform::Carbon::DisposeTestPort(port);
        EXPECT_EQ(Platform::Carbon::CountLiveMenus(), menusBefore);
        Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
        Platform::Carbon::UseTestTickClock(false);
        UnregisterViewTypes();
    }
    // The window's port, its top-left at `screen`, and the control view 'gain' bound to control 1.
    void MakeWindow(Point screen, Rect controlFrame)
    {
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300}, screen);
        root->SetRect(&kRootFrame);
        // The step count is written into the description here, so a test that changes
        // `process.steps` must do so before the window is made. With 5 steps the text is
        // !ProcessControl(('gain') ("Gain" 5 0)).
        const std::string control = "!ProcessControl(('gain') (\"Gain\" " + std::to_string(process.steps) + " 0))";
        controlView = described.Describe<CProcessControlView>(control, controlFrame);
        if (controlView != nullptr)
            controlView->Bind(&process, 1, false);
    }
    void Open()
    {
        // Runs after the views of a test are described, so that connecting, setting the port and
        // activating reach the whole tree.
        root->Connect();
        root->SetPort(port);
        root->Activate();
    }
    // Clicks at `local` with the button down for `buttonReads` reads and plays the mouse over the open
    // menu through `places` (global).
    void PlayClick(Point local, const std::vector<Point>& places, size_t buttonReads)
    {
        Platform::Carbon::ScriptMouse(std::vector<bool>(buttonReads, true), {});
        Platform::Carbon::ScriptMenuTracking(places);
        EventRecord click{};
        click.what = 1;
        // This point is local to the window while the menu's places are on the screen: with the
        // window at (400, 200), a click at (15, 15) lands at (415, 215).
        click.where = local;
        root->MouseDown(&click);
    }

    // Rectangles list top, left, bottom, right and points list the vertical first: the root is 200
    // high and 300 wide.
    static constexpr Rect kRootFrame{0, 0, 200, 300};
    GrafPtr port = nullptr;
    // Declared before `described`, which is constructed from it; members are initialised in the
    // order they are declared.
    CPlugInView* root = new CPlugInView;
    OrvakTest::CDescribedViews described{*root};
    CPopupProcess process;
    CProcessControlView* controlView = nullptr;
    int menusBefore = 0;
};

// Replaces the menu font's metrics with fixed ones, so that the sizes of items and menus can be
// worked out by hand.
class TextPopups : public PopupEditors
{
protected:
    void SetUp() override
    {
        PopupEditors::SetUp();
        Platform::Carbon::SetFontMetrics(3, 9, FontInfo{8, 3, 5, 0}, 5);
    }
    void TearDown() override
    {
        Platform::Carbon::ResetFontMetrics();
        PopupEditors::TearDown();
    }
    // A pop-up at (10, 10)-(26, 80) in a port whose top-left lies at `screen`, bound to the process.
    void MakePopup(Point screen)
    {
        MakeWindow(screen, Rect{150, 250, 160, 260});
        editor = described.Describe<CTextPopupControlEditor>("!TextPopup(('pop1') ('gain'))", Rect{10, 10, 26, 80});
        ASSERT_TRUE(controlView && editor);
        Open();
    }
    void Click(Point local, const std::vector<Point>& places) { PlayClick(local, places, 2); }

    CTextPopupControlEditor* editor = nullptr;
};
} // namespace

TEST_F(TextPopups, TheCurrentItemOpensUnderTheMouseAndAnotherSetsTheStep)
{
    MakePopup(Point{400, 200});
    // Step 2 of 5.
    process.stored = controlView->StepToValue(2);
    // Steps count from 0 and menu items from 1, so step 2 is item 3 and choosing item 4 sends step
    // 3.
    ASSERT_EQ(editor->GetStep(), 2);
    const Point local{15, 15};
    const Point global{415, 215};

    // Item 3, the current one, spans 405..420 when the top is 415 - trunc(2 x 15 / 3) - 2 x 15.
    const int16_t top = static_cast<int16_t>(global.v - (2 * kItemHeight / 3) - 2 * kItemHeight);
    // The top is 415 - 10 - 30 = 375, so item 4 starts at 375 + 45 = 420 and this point lies one
    // pixel inside it.
    const Point onItem4{static_cast<int16_t>(top + 3 * kItemHeight + 1), 240};
    struct
    {
        std::vector<Point> places;
        std::vector<std::string> sent;
        std::string lastFind;
    } cases[] = {
        {{global}, {}, "find 3"},                                          // the current item: nothing sent
        {{onItem4}, {"set 1 " + std::to_string(controlView->StepToValue(3))}, "find 4"},
        {{onItem4, Point{10, 10}}, {}, "find 0"},                          // released off the menu
    };
    for (const auto& c : cases)
    {
        // The log is emptied for each case; the process still reports step 2, so the menu opens at
        // the same place each time.
        process.log.clear();
        Click(local, c.places);
        EXPECT_EQ(process.log, c.sent) << c.lastFind;
        EXPECT_EQ(editor->GetItemHeight(), kItemHeight);
        // Items are the bold width of "Item" plus 14, the menu 2 wider. It is placed 10 pixels right of
        // the click, then moved over the mouse by those 10 plus 12.
        EXPECT_EQ(editor->GetMenuRect(),
                  (Rect{top, 203, static_cast<int16_t>(top + 5 * kItemHeight), 203 + 4 * 6 + 14 + 2}));
        // The menu spans 375 to 450 and fits the 768 high screen, so neither end needs an arrow
        // strip.
        EXPECT_EQ(editor->GetArrowFlags(), 0);
        const auto& messages = Platform::Carbon::GetMenuMessages();
        ASSERT_FALSE(messages.empty());
        // One more message may follow the last find; in that case the one before it is compared.
        EXPECT_EQ(messages.back().rfind("find", 0) == 0 ? messages.back() : messages[messages.size() - 2],
                  c.lastFind);
        EXPECT_FALSE(Platform::Carbon::IsMenuInserted(CTextPopupControlEditor::kMenuID));
        EXPECT_FALSE(editor->IsHilited());
    }
    Rect placed;
    int16_t flags = 0;
    // Called on its own, placement leaves out the later move over the mouse: the left edge is 215
    // + 10 = 225, where the opened menu had 225 - 22 = 203.
    editor->PlaceMenu(&placed, global, &flags);
    EXPECT_EQ(placed, (Rect{top, 225, static_cast<int16_t>(top + 5 * kItemHeight), 265}));
    EXPECT_EQ(LMGetSysFontFam(), 0) << "the system font is put back";
    EXPECT_EQ(LMGetSysFontSize(), 12);

    // The procedure answers the theme query for its own menus only.
    int16_t answer = 0;
    // The editor keeps its menu after the clicks, so the procedure can be called with it directly.
    // `answer` starts at 0 to show whether it was written.
    CTextPopupControlEditor::MenuProc(kMenuThemeSavvyMsg, editor->GetMenu(), nullptr, Point{0, 0}, &answer);
    EXPECT_EQ(answer, 0x7473);
    MenuRef stranger = NewCustomMenu(1000, &CTextPopupControlEditor::MenuProc);
    answer = 0;
    CTextPopupControlEditor::MenuProc(kMenuThemeSavvyMsg, stranger, nullptr, Point{0, 0}, &answer);
    EXPECT_EQ(answer, 0);
    // TearDown compares the number of live menus, so this one has to go before the test ends.
    DisposeMenu(stranger);
}

TEST_F(TextPopups, AMenuTallerThanTheScreenScrollsFromItsArrowStrip)
{
    // Set before MakePopup, which writes the step count into the control's description.
    process.steps = 20;
    Platform::Carbon::SetDesktopBounds(Rect{0, 0, 100, 1024});
    MakePopup(Point{40, 200});
    process.stored = controlView->StepToValue(0);
    // Top at 50 - 10 = 40, 300 high: cut at 95 by the limits, the bottom 12 pixels become the strip.
    const Point onStrip{90, 230};
    // Below the menu's bottom at 95 but still on the 100 high screen: the menu scrolls on, without
    // the pause made on the strip.
    const Point belowStrip{99, 230};
    Click(Point{10, 15}, {onStrip, belowStrip, Point{60, 230}});
    EXPECT_EQ(editor->GetMenuRect(), (Rect{40, 203, 95, 243}));
    // After scrolling, a strip takes 12 pixels at both ends: 40 + 12 = 52 and 95 - 12 = 83.
    EXPECT_EQ(editor->GetVisibleArea(), (Rect{52, 203, 83, 243}));
    EXPECT_EQ(editor->GetArrowFlags(), CTextPopupControlEditor::kArrowDown | CTextPopupControlEditor::kArrowUp)
        << "scrolled: the top is hidden now";
    EXPECT_EQ(editor->GetItemOrigin().top, 40 - 16 - 16) << "at most 16 pixels per step";
    EXPECT_EQ(Platform::Carbon::TakeDelays(), std::vector<uint32_t>{10}) << "a pause only on the strip itself";
    const auto& messages = Platform::Carbon::GetMenuMessages();
    // One for each of the two places that scroll the menu; the third place finds an item.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "find 0"), 2) << "no item while scrolling";
    // Released at 60: item 1 + (60 - 8) / 15 of the scrolled menu.
    EXPECT_EQ(process.log, std::vector<std::string>{"set 1 " + std::to_string(controlView->StepToValue(3))});

    bool stripDrawn = false;
    for (const auto& call : Platform::Carbon::GetMenuDrawCalls())
        stripDrawn |= call.what == "erase" && call.rect == Rect{83, 203, 95, 243};
    EXPECT_TRUE(stripDrawn);
}

TEST_F(TextPopups, LongTextsAreShortenedToFitTheItem)
{
    MakePopup(Point{0, 0});
    struct
    {
        // The expected text has (width - 6) / 5 characters: 31 leaves room for 5 and 11 for 1. At
        // 2 the result falls below 1, and one character is still drawn.
        int16_t width;
        bool honoursLimit;
        std::string drawn;
    } cases[] = {
        {200, true, "Longer text"},
        {6 + 5 * 5, true, "Longe"},
        {6 + 5, false, "L"},  // a conversion that ignores the limit is cut by the editor
        {2, true, "L"},       // never below one character
    };
    for (const auto& c : cases)
    {
        process.shown = "Longer text";
        process.honoursLimit = c.honoursLimit;
        // Drops the calls of the case before, so the text found below belongs to this one.
        Platform::Carbon::ClearDrawCalls(port);
        const Rect item{0, 0, kItemHeight, c.width};
        ::SetPort(port);
        editor->DrawItem(4, &item, true);
        std::string drawn;
        for (const auto& call : Platform::Carbon::GetDrawCalls(port))
            if (call.what == "text")
                drawn = call.pattern;
        EXPECT_EQ(drawn, c.drawn) << c.width;
    }
}

TEST_F(TextPopups, BuildingFailsWithoutAMenu)
{
    CTextPopupControlEditor popup;
    // Makes the next menu creation fail. No window is needed, since Build is called directly.
    Platform::Carbon::FailNextNewMenu();
    try
    {
        popup.Build();
        FAIL() << "built without a menu";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
}

namespace
{
// A content editor that notes the clicks the content passes on and answers each by choosing step 1.
class CClickProbe final : public CControlEditor
{
public:
    struct SClick
    {
        // Copied by value, because the pointer passed to Track need not stay valid until the test
        // looks at it.
        EventRecord event;
        bool fromPopUp;
        CControlView* attachedTo;
    };
    // The control view is noted at the time of the click, since the attachment ends when the menu
    // closes. SetStep then sends the step through that view, which is how a click in the content
    // reaches the process's log.
    void Track(EventRecord* event, bool fromPopUp) override
    {
        clicks.push_back(SClick{*event, fromPopUp, GetControlView()});
        SetStep(1);
    }
    std::vector<SClick> clicks;
};

CPlugInView* CreateClickProbe()
{
    return new CClickProbe;
}

constexpr int16_t kContentDialog = 300;
constexpr Rect kProbeFrame{20, 40, 40, 80}; // in the content; its hot spot is (30, 60)

// View pop-ups over a plug-in window whose top-left lies at (400, 200) of the screen unless told.
class ViewPopups : public PopupEditors
{
protected:
    void SetUp() override
    {
        PopupEditors::SetUp();
        UViewTokenValue probe;
        probe.creator = &CreateClickProbe;
        // The base SetUp registers the view types first; the probe's word is added to them so that
        // a description in the content can name it.
        RegisterViewWord("ClickProbe", kViewTokenViewType, probe);
        mapsBefore = Platform::Carbon::CountOpenResourceMaps();
        WriteContent(Rect{100, 100, 160, 220});
    }
    void TearDown() override
    {
        PopupEditors::TearDown();
        // Checked after the base TearDown has deleted the views, because a pop-up's content holds
        // its use of the resources until then.
        EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), mapsBefore) << "every use of the map is undone";
    }
    // The content dialog: its bounds, a probe bound to 'gain' in its own tree and a label.
    void WriteContent(Rect bounds)
    {
        // The dialog refers to item list 300, which carries the probe and the label. Tests write
        // again before the content is next loaded to give it another size.
        bundle.Write({{OrvakTest::kDialogType, kContentDialog, "", OrvakTest::DialogResource(bounds, 300)},
                      {OrvakTest::kItemListType, 300, "",
                       OrvakTest::ItemList({{kProbeFrame, 4, "!ClickProbe(('prb1') ('gain'))"},
                                            {Rect{0, 0, 10, 10}, 8, "Label"}})}});
    }
    // The window with a view pop-up on 'gain' at (10, 10)-(26, 80) whose content editors are
    // `contentIDs`.
    CViewPopupControlEditor* MakePopup(const std::string& contentIDs, Point screen = Point{400, 200})
    {
        MakeWindow(screen, Rect{190, 290, 200, 300});
        // contentIDs is appended straight after the dialog number and so starts with a blank: "
        // 'prb1'" makes (300 'prb1').
        auto* popup = described.Describe<CViewPopupControlEditor>(
            "!ViewPopup(('vpop') ('gain') (300" + contentIDs + "))", Rect{10, 10, 26, 80});
        // Null when either view is missing. The caller asserts on it, since ASSERT macros cannot
        // be used in a function that returns a value.
        return controlView != nullptr ? popup : nullptr;
    }
    void Click(Point local, const std::vector<Point>& places) { PlayClick(local, places, 1); }
    // The code the click throws, 0 for none.
    int32_t ClickError(Point local, const std::vector<Point>& places)
    {
        try
        {
            Click(local, places);
        }
        catch (const CDAEError& error)
        {
            return error.GetCode();
        }
        return 0;
    }
    // Needs a pop-up whose content is loaded; gives null when the content has no probe under that
    // id.
    static CClickProbe* Probe(CViewPopupControlEditor* popup)
    {
        return dynamic_cast<CClickProbe*>(popup->GetContent()->FindSubview(PlugInTest::FourCharCode("prb1")));
    }

    OrvakTest::CTestPlugInBundle bundle;
    int mapsBefore = 0;
};

} // namespace

TEST_F(ViewPopups, TheContentOpensUnderTheMouseWithItsEditorsOnTheControl)
{
    CViewPopupControlEditor* popup = MakePopup(" 'prb1'");
    ASSERT_NE(popup, nullptr);
    Open();
    CDialogView* content = popup->GetContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetDialogID(), kContentDialog);
    Rect frame;
    content->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{0, 0, 60, 120})) << "the size of its 'DLOG'";
    CClickProbe* probe = Probe(popup);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(popup->GetContentEditor(0), probe);
    EXPECT_EQ(probe->GetControlView(), nullptr) << "let go of what the content bound it to";

    // Clicked at (415, 215) on the screen: the probe's hot spot lies under the mouse.
    const Rect menu{385, 155, 445, 275};
    // The hot spot (30, 60) under the mouse puts the content at 415 - 30 = 385 and 215 - 60 = 155.
    // This place is then (25, 45) in the content, inside the probe's frame.
    const Point onProbe{410, 200};
    // Moves the clock off 0, so the time in the content's click can be told from an unset field.
    Platform::Carbon::AdvanceTicks(77);
    Click(Point{15, 15}, {onProbe, Point{10, 10}});
    EXPECT_EQ(popup->GetMenuRect(), menu);
    EXPECT_EQ(popup->GetArrowFlags(), 0);
    ASSERT_EQ(probe->clicks.size(), 1u) << "a place off the content reaches no view";
    const CClickProbe::SClick& click = probe->clicks[0];
    EXPECT_EQ(click.event.what, 1);
    EXPECT_EQ(click.event.message, 0x12345678u);
    EXPECT_EQ(click.event.modifiers, 128);
    EXPECT_EQ(click.event.when, 77u);
    // The content's views take the place in screen coordinates, not in those of the window that
    // was clicked.
    EXPECT_EQ(click.event.where, onProbe);
    EXPECT_TRUE(click.fromPopUp);
    EXPECT_EQ(click.attachedTo, controlView);
    EXPECT_EQ(process.log, std::vector<std::string>{"set 1 " + std::to_string(controlView->StepToValue(1))});
    EXPECT_EQ(process.touches, (std::vector<std::string>{"touch 1", "touch 1", "release 1", "release 1"}))
        << "the content's click touches the pop-up's control too";
    // One find for each of the two scripted places.
    EXPECT_EQ(Platform::Carbon::GetMenuMessages(),
              (std::vector<std::string>{"theme", "popup", "draw", "find 0", "find 0"}))
        << "no item is ever chosen, none hilited";

    bool contentDrawn = false;
    for (const auto& call : Platform::Carbon::GetMenuDrawCalls())
        contentDrawn |= call.what == "erase" && call.rect == menu;
    EXPECT_TRUE(contentDrawn) << "the content is drawn where the menu is";
    EXPECT_EQ(probe->GetControlView(), nullptr) << "attached only while the menu is open";
    EXPECT_EQ(content->GetPort(), nullptr);
    EXPECT_FALSE(Platform::Carbon::IsMenuInserted(SMenuScrollState::kMenuID));
    EXPECT_TRUE(Platform::Carbon::TakeDelays().empty());
    EXPECT_EQ(LMGetSysFontFam(), 0) << "the system font is put back";
    EXPECT_EQ(LMGetSysFontSize(), 12);
}

TEST_F(ViewPopups, ContentWithoutTheListedEditorsOpensUnattached)
{
    CViewPopupControlEditor* popup = MakePopup(" 'none' 'zzzz'");
    ASSERT_NE(popup, nullptr);
    Open();
    // Neither listed id exists in the content, so the slot stays null and no editor is attached to
    // the pop-up's control.
    EXPECT_EQ(popup->GetContentEditor(0), nullptr);
    CClickProbe* probe = Probe(popup);
    ASSERT_NE(probe, nullptr);
    // With the content's corner at the mouse, (415, 215), this is again (25, 45) in the content
    // and hits the probe.
    const Point onProbe{440, 260};
    Click(Point{15, 15}, {onProbe});
    EXPECT_EQ(popup->GetMenuRect(), (Rect{415, 215, 475, 335})) << "at the mouse: no hot spot to put under it";
    ASSERT_EQ(probe->clicks.size(), 1u);
    EXPECT_TRUE(probe->clicks[0].fromPopUp);
    EXPECT_NE(probe->clicks[0].attachedTo, controlView) << "the content's editors keep to the content";
    EXPECT_TRUE(process.log.empty());
    // One pair from the pop-up itself; the second pair of an attached editor is missing because
    // the probe's click does not reach this control.
    EXPECT_EQ(process.touches, (std::vector<std::string>{"touch 1", "release 1"}));
}

TEST_F(ViewPopups, TheDescriptionGivesTheDialogAndAtMostFourEditors)
{
    const std::string head = "!ViewPopup(('vpop') ('gain') ";
    const struct
    {
        // The dialog number comes first and must fit 16 bits, which 70000 does not. Up to four ids
        // in single quotes may follow; a string in double quotes or a number is refused in their
        // place.
        std::string list;
        int32_t code;
    } cases[] = {
        {"(300)", 0},
        {"(-5 'a1b2' 'c3d4' 'e5f6' 'g7h8')", 0},
        {"(300 'a1b2' 'c3d4' 'e5f6' 'g7h8' 'i9j0')", -7400}, // a fifth id
        {"(300 \"a1b2\")", -7400},
        {"(300 1)", -7400},
        {"('a1b2')", -7400},
        {"(70000)", -7400},
        {"()", -7400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvakTest::ConfigureError<CViewPopupControlEditor>(head + c.list + ")"), c.code) << c.list;
    EXPECT_EQ(OrvakTest::ConfigureError<CViewPopupControlEditor>("!ViewPopup(('vpop') ('gain'))"), -7053) << "no list of its own";

    SDialogItem item;
    const std::string four = head + "(-5 'a1b2' 'c3d4' 'e5f6' 'g7h8'))";
    // The item points into `four` and the length is a single byte, so the string must live until
    // the view is made and stay within 255 characters.
    item.data = reinterpret_cast<const unsigned char*>(four.data());
    item.dataLength = static_cast<uint8_t>(four.size());
    bool made = false;
    std::unique_ptr<CPlugInView> view(CreateViewFromItem(&item, &made));
    auto* popup = dynamic_cast<CViewPopupControlEditor*>(view.get());
    ASSERT_NE(popup, nullptr) << "\"ViewPopup\" is in the word table";
    EXPECT_EQ(popup->GetContentDialogID(), -5);
    EXPECT_EQ(popup->GetContentEditorID(0), PlugInTest::FourCharCode("a1b2"));
    EXPECT_EQ(popup->GetContentEditorID(3), PlugInTest::FourCharCode("g7h8"));
    CViewPopupControlEditor fresh;
    // A slot that no description has filled reads as kNoID.
    EXPECT_EQ(fresh.GetContentEditorID(0), CPlugInView::kNoID);
}

TEST_F(ViewPopups, BuildingNeedsTheContentDialogAndTheMenu)
{
    // The bundle now holds the item list but no dialog, so loading the content is what fails
    // first.
    bundle.Write({{OrvakTest::kItemListType, 300, "", OrvakTest::ItemList({})}});
    const std::string text = "!ViewPopup(('vpop') ('gain') (300 'prb1'))";
    SDialogItem item;
    item.data = reinterpret_cast<const unsigned char*>(text.data());
    item.dataLength = static_cast<uint8_t>(text.size());
    bool made = false;
    std::unique_ptr<CPlugInView> view(CreateViewFromItem(&item, &made));
    auto* popup = dynamic_cast<CViewPopupControlEditor*>(view.get());
    ASSERT_NE(popup, nullptr);
    // Captures the pointer by reference, so the same lambda builds the second pop-up once `popup`
    // is pointed at it.
    const auto buildError = [&popup] {
        try
        {
            popup->Build();
        }
        catch (const CDAEError& error)
        {
            return error.GetCode();
        }
        return 0;
    };
    EXPECT_EQ(buildError(), -7053) << "no content 'DLOG'";
    EXPECT_EQ(popup->GetContent(), nullptr);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), mapsBefore);

    WriteContent(Rect{0, 0, 10, 10});
    Platform::Carbon::FailNextNewMenu();
    EXPECT_EQ(buildError(), -7053) << "no menu";
    // The content is loaded before the menu is created, so it is present although the build
    // failed.
    ASSERT_NE(popup->GetContent(), nullptr);
    EXPECT_EQ(popup->GetMenu(), nullptr);

    // A content that holds a view pop-up of itself would build forever.
    bundle.Write({{OrvakTest::kDialogType, kContentDialog, "", OrvakTest::DialogResource(Rect{0, 0, 50, 50}, 300)},
                  {OrvakTest::kItemListType, 300, "",
                   OrvakTest::ItemList({{Rect{0, 0, 20, 20}, 4, "!ViewPopup(('innr') ('gain') (300))"}})}});
    // A new view from the same description: the earlier one already has its content and would not
    // show the nesting.
    std::unique_ptr<CPlugInView> again(CreateViewFromItem(&item, &made));
    popup = dynamic_cast<CViewPopupControlEditor*>(again.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(buildError(), -7400);
    EXPECT_EQ(popup->GetContent(), nullptr);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), mapsBefore);
}

TEST_F(ViewPopups, OnlyTheScreenUnderTheMouseHoldsTheMenu)
{
    // The window lies left of the main screen: the click lands at (115, -40).
    CViewPopupControlEditor* popup = MakePopup(" 'prb1'", Point{100, -55});
    ASSERT_NE(popup, nullptr);
    Open();
    CClickProbe* probe = Probe(popup);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(ClickError(Point{15, 15}, {Point{120, -30}}), -7400) << "no screen there";
    // The error comes before any click is passed on, and what was set up for the menu is undone on
    // the way out: the attachment, the content's port, the inserted menu and the system font.
    EXPECT_TRUE(probe->clicks.empty());
    EXPECT_EQ(probe->GetControlView(), nullptr);
    EXPECT_EQ(popup->GetContent()->GetPort(), nullptr);
    EXPECT_FALSE(Platform::Carbon::IsMenuInserted(SMenuScrollState::kMenuID));
    EXPECT_EQ(LMGetSysFontFam(), 0);

    // With a second screen there, the menu keeps its place under the mouse and shows what passes the
    // screen's edge behind an arrow strip.
    Platform::Carbon::SetScreens({Rect{0, 0, 768, 1024}, Rect{0, -800, 600, 0}});
    EXPECT_EQ(ClickError(Point{15, 15}, {}), 0);
    // The click at (115, -40) less the hot spot (30, 60) gives the corner (85, -100); the
    // content's right edge at 20 passes the screen's edge at 0.
    EXPECT_EQ(popup->GetItemOrigin(), (Rect{85, -100, 145, 20}));
    // Cut 5 pixels inside the screen's edge, at -5. The strip takes another 12 pixels, which
    // leaves the visible area ending at -17.
    EXPECT_EQ(popup->GetMenuRect(), (Rect{85, -100, 145, -5}));
    EXPECT_EQ(popup->GetArrowFlags(), SMenuScrollState::kArrowRight);
    EXPECT_EQ(popup->GetVisibleArea(), (Rect{85, -100, 145, -17}));
}

TEST_F(ViewPopups, ContentTallerThanTheScreenScrollsWithTheContent)
{
    Platform::Carbon::SetDesktopBounds(Rect{0, 0, 100, 1024});
    WriteContent(Rect{0, 0, 200, 120});
    CViewPopupControlEditor* popup = MakePopup(" 'prb1'", Point{40, 200});
    ASSERT_NE(popup, nullptr);
    Open();
    // Clicked at (55, 215): the content from 25 down to 225, cut at 95 by the screen's limits.
    Click(Point{15, 15}, {Point{90, 200}, Point{99, 200}, Point{60, 160}});
    EXPECT_EQ(popup->GetMenuRect(), (Rect{25, 155, 95, 275}));
    // 25 - 2 x 16 = -7, and the height of 200 puts the bottom at 193.
    EXPECT_EQ(popup->GetItemOrigin(), (Rect{-7, 155, 193, 275})) << "at most 16 pixels per step";
    EXPECT_EQ(popup->GetArrowFlags(), SMenuScrollState::kArrowDown | SMenuScrollState::kArrowUp);
    EXPECT_EQ(popup->GetVisibleArea(), (Rect{37, 155, 83, 275}));
    EXPECT_EQ(Platform::Carbon::TakeDelays(), (std::vector<uint32_t>{4, 4})) << "4 ticks, on the strip or not";
    // The delays advance the stopped clock: two of 4 ticks each.
    EXPECT_EQ(TickCount(), 8u);
    Rect content;
    popup->GetContent()->GetRect(&content);
    EXPECT_EQ(content, popup->GetItemOrigin()) << "the content moves with the menu";
    Rect probe;
    Probe(popup)->GetRect(&probe);
    EXPECT_EQ(probe.top, -7 + kProbeFrame.top);

    int scrolls = 0;
    bool stripDrawn = false;
    std::vector<Point> downArrow;
    for (const auto& call : Platform::Carbon::GetMenuDrawCalls())
    {
        scrolls += call.what == "scroll" && call.to == Point{-16, 0};
        stripDrawn |= call.what == "erase" && call.rect == Rect{83, 155, 95, 275};
        // The arrow at the top is painted as a polygon too; the bottom strip starts at 83, which
        // tells them apart. The arrow is centred at (155 + 275) / 2 = 215.
        if (call.what == "paint poly" && call.rect.top >= 83)
            downArrow = call.points;
    }
    EXPECT_EQ(scrolls, 2);
    EXPECT_TRUE(stripDrawn);
    // 12 wide, 6 deep, its point 3 pixels above the strip's bottom.
    EXPECT_EQ(downArrow, (std::vector<Point>{Point{86, 209}, Point{86, 221}, Point{92, 215}, Point{86, 209}}));
}

TEST_F(ViewPopups, RedrawsOfOtherViewsWaitForTheOpenMenu)
{
    CViewPopupControlEditor* viewPopup = MakePopup(" 'prb1'");
    ASSERT_NE(viewPopup, nullptr);
    auto* textPopup = described.Describe<CTextPopupControlEditor>("!TextPopup(('pop1') ('gain'))", Rect{150, 10, 166, 80});
    // Under both menus, made last so that the pop-ups take their clicks.
    auto* other = described.Describe<CCustomView>("!Background(('othr' plate))", Rect{30, 0, 190, 100});
    ASSERT_TRUE(textPopup && other);
    Open();
    std::vector<Platform::Carbon::SDrawCall> whileOpen;
    // Acts while a menu is inserted. The calls are cleared before the draw, so that `whileOpen`
    // holds this draw alone, and again after it, so that the redraw made on closing can be told
    // from it.
    process.onIdle = [&] {
        if (!Platform::Carbon::IsMenuInserted(SMenuScrollState::kMenuID))
            return;
        Platform::Carbon::ClearDrawCalls(port);
        other->Draw(nullptr);
        whileOpen = Platform::Carbon::GetDrawCalls(port);
        Platform::Carbon::ClearDrawCalls(port);
    };
    const struct
    {
        const char* popup;
        Point click;
        Point place;
    } cases[] = {
        {"view", Point{15, 15}, Point{410, 200}},
        {"text", Point{155, 15}, Point{560, 220}},
    };
    for (const auto& c : cases)
    {
        // Emptied so that the check below proves the view was drawn during this case's menu.
        whileOpen.clear();
        Click(c.click, {c.place});
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        const Rect menu = c.popup == std::string("view") ? viewPopup->GetMenuRect() : textPopup->GetMenuRect();
        // The menu and its shadow in the window's coordinates.
        const Rect cover{static_cast<int16_t>(menu.top - 1 - 400), static_cast<int16_t>(menu.left - 1 - 200),
                         static_cast<int16_t>(menu.bottom + 2 - 400), static_cast<int16_t>(menu.right + 2 - 200)};
        // For the view pop-up the cover is (-16, -46)-(47, 77), which overlaps the other view's
        // frame (30, 0)-(190, 100), so an unclipped draw would fail here.
        ASSERT_FALSE(whileOpen.empty()) << c.popup;
        for (const auto& call : whileOpen)
        {
            // A clip is a list of rectangles, and SectRect returns true when two of them overlap,
            // so not one may touch the cover.
            for (const Rect& clip : call.clip)
            {
                Rect common;
                EXPECT_FALSE(SectRect(&clip, &cover, &common)) << c.popup << ": " << call.what << " under the menu";
            }
        }
        // The redraw after closing has the view's whole frame as its one clip rectangle, with
        // nothing cut out for the menu.
        bool replayed = false;
        for (const auto& call : Platform::Carbon::GetDrawCalls(port))
            replayed |= call.clip == std::vector<Rect>{Rect{30, 0, 190, 100}};
        EXPECT_TRUE(replayed) << c.popup << ": the whole view drawn once the menu closed";
        Platform::Carbon::ClearDrawCalls(port);
    }
}

TEST_F(ViewPopups, AFaderInTheContentMovesThePopUpsControl)
{
    // A vertical fader 100 high; its hot spot, the middle, opens under the mouse on its knob.
    bundle.Write({{OrvakTest::kDialogType, kContentDialog, "", OrvakTest::DialogResource(Rect{0, 0, 100, 40}, 300)},
                  {OrvakTest::kItemListType, 300, "",
                   OrvakTest::ItemList({{Rect{0, 10, 100, 30}, 4, "!Slider(('fadr') ('gain') ())"}})}});
    CViewPopupControlEditor* popup = MakePopup(" 'fadr'");
    ASSERT_NE(popup, nullptr);
    Open();
    // Pressed on the knob at (415, 215) and dragged 10 pixels up.
    Platform::Carbon::ScriptMouse({true, true}, {Point{405, 215}});
    // PlayClick scripts no mouse positions, so the drag is written out here: the menu sees one
    // place, on the knob, and the fader then follows the mouse to (405, 215).
    Platform::Carbon::ScriptMenuTracking({Point{415, 215}});
    EventRecord click{};
    click.what = 1;
    click.where = Point{15, 15};
    root->MouseDown(&click);
    // The fader's middle is (50, 20) in the content: 415 - 50 = 365 and 215 - 20 = 195.
    EXPECT_EQ(popup->GetMenuRect(), (Rect{365, 195, 465, 235}));
    ASSERT_EQ(process.log.size(), 1u);
    // The prefix "set 1 " is 6 characters long and the value follows it. Control values run from
    // negative to positive with 0 in the middle, so a knob moved up gives a positive one.
    EXPECT_GT(std::stoll(process.log[0].substr(6)), 0) << process.log[0] << ": above the middle";
    EXPECT_EQ(process.log[0].substr(0, 6), "set 1 ");
    EXPECT_EQ(popup->GetContentEditor(0)->GetControlView(), nullptr);
}
