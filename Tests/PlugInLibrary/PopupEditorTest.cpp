#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CTextPopupControlEditor.h"
#include "PlugInLibrary/DescribedViews.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/Menus.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/Regions.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A plug-in instance whose control 1 has `steps` steps and shows every value as `shown`.
class CPopupProcess final : public CProcess
{
public:
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetControlNumSteps(int32_t, int32_t* count) override { return *count = steps, 0; }
    int32_t GetControlValue(int32_t, int32_t* value) override { return *value = stored, 0; }
    int32_t SetControlValue(int32_t index, int32_t value) override
    {
        log.push_back("set " + std::to_string(index) + " " + std::to_string(value));
        return 0;
    }
    int32_t GetControlValueString(int32_t, int32_t, unsigned char* text, int32_t maxLength) override
    {
        const size_t length = honoursLimit ? std::min<size_t>(shown.size(), static_cast<size_t>(maxLength))
                                           : shown.size();
        text[0] = static_cast<unsigned char>(length);
        std::memcpy(text + 1, shown.data(), length);
        return 0;
    }
    int32_t steps = 5;
    int32_t stored = 0;
    std::string shown = "Item";
    bool honoursLimit = true;
    std::vector<std::string> log;
};

// Menu font 3 at size 9: items 8 + 3 + 4 = 15 high, characters 5 wide (6 in bold).
constexpr int16_t kItemHeight = 15;

class TextPopups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterViewTypes());
        Platform::Carbon::SetFontMetrics(3, 9, FontInfo{8, 3, 5, 0}, 5);
        Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
        Platform::Carbon::UseTestTickClock(true, 0);
        (void)Platform::Carbon::TakeDelays();
        menusBefore = Platform::Carbon::CountLiveMenus();
    }
    void TearDown() override
    {
        Platform::Carbon::ScriptMouse({}, {});
        Platform::Carbon::ScriptMenuTracking({});
        delete root;
        if (port != nullptr)
            Platform::Carbon::DisposeTestPort(port);
        EXPECT_EQ(Platform::Carbon::CountLiveMenus(), menusBefore);
        Platform::Carbon::SetDesktopBounds(Rect{0, 0, 768, 1024});
        Platform::Carbon::UseTestTickClock(false);
        Platform::Carbon::ResetFontMetrics();
        UnregisterViewTypes();
    }
    // A pop-up at (10, 10)-(26, 80) in a port whose top-left lies at `screen`, bound to the process.
    void MakePopup(Point screen)
    {
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300}, screen);
        root->SetRect(&kRootFrame);
        const std::string control = "!ProcessControl(('gain') (\"Gain\" " + std::to_string(process.steps) + " 0))";
        controlView = described.Describe<CProcessControlView>(control, Rect{150, 250, 160, 260});
        editor = described.Describe<CTextPopupControlEditor>("!TextPopup(('pop1') ('gain'))", Rect{10, 10, 26, 80});
        ASSERT_TRUE(controlView && editor);
        controlView->Bind(&process, 1, false);
        root->Connect();
        root->SetPort(port);
        root->Activate();
    }
    // Clicks the pop-up at `local` and plays the mouse over the open menu through `places` (global).
    void Click(Point local, const std::vector<Point>& places)
    {
        Platform::Carbon::ScriptMouse({true, true}, {});
        Platform::Carbon::ScriptMenuTracking(places);
        EventRecord click{};
        click.what = 1;
        click.where = local;
        root->MouseDown(&click);
    }

    static constexpr Rect kRootFrame{0, 0, 200, 300};
    GrafPtr port = nullptr;
    CPlugInView* root = new CPlugInView;
    OrvakTest::CDescribedViews described{*root};
    CPopupProcess process;
    CProcessControlView* controlView = nullptr;
    CTextPopupControlEditor* editor = nullptr;
    int menusBefore = 0;
};
} // namespace

TEST_F(TextPopups, TheCurrentItemOpensUnderTheMouseAndAnotherSetsTheStep)
{
    MakePopup(Point{400, 200});
    // Step 2 of 5.
    process.stored = controlView->StepToValue(2);
    ASSERT_EQ(editor->GetStep(), 2);
    const Point local{15, 15};
    const Point global{415, 215};

    // Item 3, the current one, spans 405..420 when the top is 415 - trunc(2 x 15 / 3) - 2 x 15.
    const int16_t top = static_cast<int16_t>(global.v - (2 * kItemHeight / 3) - 2 * kItemHeight);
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
        process.log.clear();
        Click(local, c.places);
        EXPECT_EQ(process.log, c.sent) << c.lastFind;
        EXPECT_EQ(editor->GetItemHeight(), kItemHeight);
        // Items are the bold width of "Item" plus 14, the menu 2 wider. It is placed 10 pixels right of
        // the click, then moved over the mouse by those 10 plus 12.
        EXPECT_EQ(editor->GetMenuRect(),
                  (Rect{top, 203, static_cast<int16_t>(top + 5 * kItemHeight), 203 + 4 * 6 + 14 + 2}));
        EXPECT_EQ(editor->GetArrowFlags(), 0);
        const auto& messages = Platform::Carbon::GetMenuMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().rfind("find", 0) == 0 ? messages.back() : messages[messages.size() - 2],
                  c.lastFind);
        EXPECT_FALSE(Platform::Carbon::IsMenuInserted(CTextPopupControlEditor::kMenuID));
        EXPECT_FALSE(editor->IsHilited());
    }
    Rect placed;
    int16_t flags = 0;
    editor->PlaceMenu(&placed, global, &flags);
    EXPECT_EQ(placed, (Rect{top, 225, static_cast<int16_t>(top + 5 * kItemHeight), 265}));
    EXPECT_EQ(LMGetSysFontFam(), 0) << "the system font is put back";
    EXPECT_EQ(LMGetSysFontSize(), 12);

    // The procedure answers the theme query for its own menus only.
    int16_t answer = 0;
    CTextPopupControlEditor::MenuProc(kMenuThemeSavvyMsg, editor->GetMenu(), nullptr, Point{0, 0}, &answer);
    EXPECT_EQ(answer, 0x7473);
    MenuRef stranger = NewCustomMenu(1000, &CTextPopupControlEditor::MenuProc);
    answer = 0;
    CTextPopupControlEditor::MenuProc(kMenuThemeSavvyMsg, stranger, nullptr, Point{0, 0}, &answer);
    EXPECT_EQ(answer, 0);
    DisposeMenu(stranger);
}

TEST_F(TextPopups, AMenuTallerThanTheScreenScrollsFromItsArrowStrip)
{
    process.steps = 20;
    Platform::Carbon::SetDesktopBounds(Rect{0, 0, 100, 1024});
    MakePopup(Point{40, 200});
    process.stored = controlView->StepToValue(0);
    // Top at 50 - 10 = 40, 300 high: cut at 95 by the limits, the bottom 12 pixels become the strip.
    const Point onStrip{90, 230};
    const Point belowStrip{99, 230};
    Click(Point{10, 15}, {onStrip, belowStrip, Point{60, 230}});
    EXPECT_EQ(editor->GetMenuRect(), (Rect{40, 203, 95, 243}));
    EXPECT_EQ(editor->GetVisibleArea(), (Rect{52, 203, 83, 243}));
    EXPECT_EQ(editor->GetArrowFlags(), CTextPopupControlEditor::kArrowDown | CTextPopupControlEditor::kArrowUp)
        << "scrolled: the top is hidden now";
    EXPECT_EQ(editor->GetItemOrigin().top, 40 - 16 - 16) << "at most 16 pixels per step";
    EXPECT_EQ(Platform::Carbon::TakeDelays(), std::vector<uint32_t>{10}) << "a pause only on the strip itself";
    const auto& messages = Platform::Carbon::GetMenuMessages();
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
