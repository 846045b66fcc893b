/*
 * Drives menus and pop-up buttons through messages while a scripted chooser stands in for the
 * user. The fixture builds a four-entry menu and a pop-up cell; a test sets the chooser, performs
 * a click, and compares the shared log with the actions it expects. The driver also records the
 * model and the place of each menu shown, which the tests read back to check titles, separators
 * and positions. Choosers stay set until replaced, so each test sets its own before it opens a
 * menu.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector N(const char* name)
{
    return Selector::Register(name);
}

// Logs "chose <title>" with the sender's title.
void Chose(Object*, Selector, Object* sender)
{
    // Asks the sender itself for its title, so the same method serves menu items and the pop-up
    // button, and the log tells which of them sent the action.
    Log().push_back(std::string("chose ") + Foundation::StringUTF8(Send<Object*>(sender, N("title"))));
}

// Gives each test a fresh target, a menu with "zero", "one" and "two" at indexes 0 to 2 and a
// separator at 3, and a pop-up cell that shows this menu.
class Menus : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        // Static, so the class is allocated and registered once per process although SetUp runs
        // before each test.
        static Class* const cls = [] {
            Class* c = AllocateClass("MenusTest_Target", RootClass());
            // The encoding has to match Chose: void result, then self, the selector and one object
            // argument.
            AddMethod(c, N("chose:"), &Chose, "v@:@");
            RegisterClass(c);
            return c;
        }();
        m_target = CreateInstance(cls);
        m_menu = Send<Object*>(CreateInstance(LookupClass("NSMenu")), N("init"));
        for (const char* title : {"zero", "one", "two"})
        {
            Object* item = Send<Object*>(m_menu, N("addItemWithTitle:action:keyEquivalent:"),
                                         Foundation::ConstantString(title), N("chose:"), Foundation::ConstantString(""));
            Send<void>(item, N("setTarget:"), m_target);
        }
        {
            // The scope closes only after addItem: has run, so autoreleased objects made inside it
            // last until the menu has taken the separator.
            const CAutoreleaseScope pool;
            Send<void>(m_menu, N("addItem:"), NSMenuItemClass::separatorItem());
        }
        m_cell = Send<Object*>(CreateInstance(LookupClass("NSPopUpButtonCell")), N("initTextCell:pullsDown:"),
                               Foundation::ConstantString(""), static_cast<signed char>(0));
        Send<void>(m_cell, N("setMenu:"), m_menu);
    }

    void TearDown() override
    {
        // Drops the references SetUp created, before the base class tears down what they were
        // built on.
        Release(m_cell);
        Release(m_menu);
        Release(m_target);
        CAppKitTest::TearDown();
    }

    // Opens the cell's menu and answers it with path, one index per menu level; nullopt stands for
    // a dismissal. "returned" is logged after the click, so its position shows whether an action
    // ran before the click came back.
    void Choose(std::optional<std::vector<int>> path)
    {
        // Captures path by value, because the driver keeps the chooser after this call has ended.
        Driver::SetMenuChooser([path](const SMenuModel&) { return path; });
        Send<void>(m_cell, N("performClickWithFrame:inView:"), NSMakeRect(0, 0, 80, 25), static_cast<Object*>(nullptr));
        Log().push_back("returned");
    }

    Object* m_target = nullptr;
    Object* m_menu = nullptr;
    Object* m_cell = nullptr;
};
} // namespace

TEST_F(Menus, AChoiceSendsItsActionBeforeTheClickReturns)
{
    EXPECT_EQ(Send<int>(m_menu, N("numberOfItems")), 4);
    EXPECT_EQ(Send<int>(m_menu, N("indexOfItem:"), Send<Object*>(m_menu, N("itemAtIndex:"), 2)), 2);
    // Starts from item 1, so the state checks below show the mark moving from item 1 to item 2.
    Send<void>(m_cell, N("selectItemAtIndex:"), 1);
    EXPECT_TRUE(Log().empty()) << "selecting by code sends nothing";

    Choose(std::vector<int>{2});
    EXPECT_EQ(Log(), (std::vector<std::string>{"chose two", "returned"}));
    EXPECT_EQ(Send<int>(m_cell, N("indexOfSelectedItem")), 2);
    EXPECT_EQ(Send<int>(Send<Object*>(m_menu, N("itemAtIndex:"), 2), N("state")), 1);
    EXPECT_EQ(Send<int>(Send<Object*>(m_menu, N("itemAtIndex:"), 1), N("state")), 0);

    ASSERT_FALSE(Driver::Menus().empty());
    const SMenuModel& shown = Driver::Menus().back();
    ASSERT_EQ(shown.entries.size(), 4u);
    EXPECT_EQ(shown.entries[0].title, "zero");
    EXPECT_TRUE(shown.entries[3].separator);
}

// The window system lays a menu's titles out whole: each reaches it as far as one line of text lays it out.
TEST_F(Menus, TheWindowSystemIsHandedTitlesThatOneLineLaysOut)
{
    // One letter with 200,000 combining accents of two bytes each: 400,001 bytes that still form a
    // single visible character, so a limit on characters would not shorten it.
    std::string cluster = "a";
    for (int i = 0; i < 200000; ++i)
        cluster += "\xCC\x81";
    Object* title = Foundation::MakeString(cluster.c_str());
    Send<void>(Send<Object*>(m_menu, N("itemAtIndex:"), 1), N("setTitle:"), title);
    Send<void>(m_menu, N("setTitle:"), title);
    Release(title);
    Choose(std::nullopt);
    ASSERT_FALSE(Driver::Menus().empty());
    const SMenuModel& shown = Driver::Menus().back();
    // The expected cut keeps the letter and its first 30 accents, 1 + 30 * 2 = 61 bytes, and so
    // ends between whole code points.
    const std::string head = cluster.substr(0, 1 + 30 * 2);
    // Sizes first: a failure does not print 400 KB.
    EXPECT_EQ(shown.title.size(), head.size());
    EXPECT_TRUE(shown.title == head);
    ASSERT_EQ(shown.entries.size(), 4u);
    EXPECT_EQ(shown.entries[0].title, "zero");
    EXPECT_EQ(shown.entries[1].title.size(), head.size());
    EXPECT_TRUE(shown.entries[1].title == head);
    // The cut applies to the model handed over only; the item still answers with all 400,001
    // bytes.
    Object* item = Send<Object*>(m_menu, N("itemAtIndex:"), 1);
    EXPECT_EQ(Foundation::StringText(Send<Object*>(item, N("title"))).size(), cluster.size())
        << "the item keeps its whole title";
}

TEST_F(Menus, DismissalsAndRefusedChoicesRunNothing)
{
    const OrvakTest::CMisuseRecorder misuse;
    // A dismissal is no misuse: four clicks log "returned" four times but leave three messages.
    Choose(std::nullopt);
    Send<void>(Send<Object*>(m_menu, N("itemAtIndex:"), 1), N("setEnabled:"), false);
    Choose(std::vector<int>{1});
    Choose(std::vector<int>{3});
    // The menu's indexes end at 3, so 9 names no item.
    Choose(std::vector<int>{9});
    EXPECT_EQ(Log(), (std::vector<std::string>{"returned", "returned", "returned", "returned"}));
    EXPECT_EQ(misuse.Messages().size(), 3u) << "the disabled item, the separator and the missing one";
}

TEST_F(Menus, ASubmenuChoiceReachesTheSubmenuItemsTarget)
{
    Object* submenu = Send<Object*>(CreateInstance(LookupClass("NSMenu")), N("init"));
    Object* inner = Send<Object*>(submenu, N("addItemWithTitle:action:keyEquivalent:"), Foundation::ConstantString("inner"),
                                  N("chose:"), Foundation::ConstantString(""));
    Send<void>(inner, N("setTarget:"), m_target);
    Send<void>(m_menu, N("setSubmenu:forItem:"), submenu, Send<Object*>(m_menu, N("itemAtIndex:"), 0));
    // The submenu and its item are used below without a reference of the test's own, so the parent
    // menu has to keep them alive.
    Release(submenu);
    // The first 0 picks "zero" in the outer menu, the second picks "inner" in its submenu. Only
    // the inner item's action is logged.
    Choose(std::vector<int>{0, 0});
    EXPECT_EQ(Log(), (std::vector<std::string>{"chose inner", "returned"}));
    EXPECT_EQ(Send<Object*>(inner, N("menu")), submenu);
}

TEST_F(Menus, APopUpButtonSelectsTheChoiceThenSendsTheItemsActionThenItsOwn)
{
    Object* window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), 1);
    Object* button = Send<Object*>(CreateInstance(LookupClass("NSPopUpButton")), N("initWithFrame:"), NSMakeRect(0, 0, 80, 25));
    Send<void>(Send<Object*>(window, N("contentView")), N("addSubview:"), button);
    Release(button);
    for (const char* title : {"a", "b", "c"})
        Send<void>(button, N("addItemWithTitle:"), Foundation::ConstantString(title));
    Object* third = Send<Object*>(button, N("itemAtIndex:"), 2);
    Send<void>(third, N("setTarget:"), m_target);
    Send<void>(third, N("setAction:"), N("chose:"));
    Send<void>(button, N("setTarget:"), m_target);
    Send<void>(button, N("setAction:"), N("chose:"));
    // Both actions go to the same method, so the button needs a title unlike its items' to be told
    // apart in the log. The count of 3 below shows that setting it added no item.
    Send<void>(button, N("setTitle:"), Foundation::ConstantString("button"));
    EXPECT_EQ(Send<int>(button, N("numberOfItems")), 3);

    {
        const CAutoreleaseScope pool;
        // The number is taken as an item index: 1 selects "b".
        Send<void>(button, N("setObjectValue:"), Foundation::NumberWithInt(1));
    }
    EXPECT_EQ(Send<int>(button, N("indexOfSelectedItem")), 1);
    EXPECT_TRUE(LogOf("chose").empty()) << "selecting by code sends nothing";

    Send<void>(window, N("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    Driver::SetMenuChooser([](const SMenuModel&) { return std::optional<std::vector<int>>(std::vector<int>{2}); });
    // Click counts y from the top of the content. The button is 25 high at the bottom of 100, so
    // it spans 75 to 100 and y 90 hits it.
    Driver::Click(window, 10, 90);
    EXPECT_EQ(Send<int>(button, N("indexOfSelectedItem")), 2);
    EXPECT_EQ(LogOf("chose"), (std::vector<std::string>{"chose c", "chose button"}));
    Send<void>(window, N("close"));
}

namespace
{
// Turns a place into one line of text, so a mismatch prints the window and the whole rectangle at
// once, and a missing place compares like any other.
std::string Describe(const std::optional<SMenuPlace>& place)
{
    if (!place)
        return "no place";
    return "window " + std::to_string(place->window) + " at " + std::to_string(place->rect.x) + "," +
           std::to_string(place->rect.y) + " " + std::to_string(place->rect.width) + "x" +
           std::to_string(place->rect.height);
}
} // namespace

// A pop-up opens at the frame it is given in the view it is given, whichever way the view's
// coordinates run: in its window's content pixels (top-left origin), so that the back end can open
// it there and not where the pointer happens to be. A pop-up button opens over itself.
TEST_F(Menus, AMenuOpensAtTheFrameGivenInItsViewAsContentPixels)
{
    // The window's own origin, 40,300, appears in no expected place, since places are relative to
    // the content.
    Object* window = MakeWindow("window", NSMakeRect(40, 300, 200, 150), 1);
    const int number = Send<int>(window, N("windowNumber"));
    const std::string in = "window " + std::to_string(number) + " at ";
    Object* content = Send<Object*>(window, N("contentView"));
    Object* upward = MakeView("upward", NSMakeRect(20, 30, 100, 80));
    Object* downward = MakeView("downward", NSMakeRect(20, 30, 100, 80), kFlipped);
    Object* button = Send<Object*>(CreateInstance(LookupClass("NSPopUpButton")), N("initWithFrame:"),
                                   NSMakeRect(60, 10, 80, 25));
    for (Object* view : {upward, downward, button})
    {
        Send<void>(content, N("addSubview:"), view);
        // The content view holds each view from here on; the pointers stay in use until the window
        // closes.
        Release(view);
    }
    Send<void>(button, N("addItemWithTitle:"), Foundation::ConstantString("a"));
    Send<void>(window, N("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    // Dismisses each menu, so opening one only records its model and place.
    Driver::SetMenuChooser([](const SMenuModel&) { return std::optional<std::vector<int>>(); });

    struct SCase
    {
        const char* name;
        Object* view;
        // For the frame at 10,5 sized 10x10, x is 20 + 10 = 30 in both views. Upward, the frame's
        // top is 30 + 5 + 10 = 45 above the content's bottom, so y is 150 - 45 = 105. Downward, y
        // is 40 + 5 = 45.
        std::string place;
    };
    // The views' tops are 150 - 30 - 80 = 40 pixels down the content.
    const SCase cases[] = {
        {"a view whose y runs up", upward, in + "30,105 10x10"},
        {"a view whose y runs down", downward, in + "30,45 10x10"},
        {"no view", nullptr, "no place"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Send<void>(m_cell, N("performClickWithFrame:inView:"), NSMakeRect(10, 5, 10, 10), c.view);
        ASSERT_FALSE(Driver::MenuPlaces().empty());
        EXPECT_EQ(Describe(Driver::MenuPlaces().back()), c.place);
    }
    // A menu opened without a view still records an entry, so the two lists stay in step and their
    // last elements belong to the same menu.
    EXPECT_EQ(Driver::MenuPlaces().size(), Driver::Menus().size());

    // The button's top is 150 - 10 - 25 = 115 down the content, so 70,120 falls inside it. This
    // opens the fourth menu after the three cases.
    Driver::Click(window, 70, 120);
    ASSERT_EQ(Driver::Menus().size(), 4u);
    EXPECT_EQ(Describe(Driver::MenuPlaces().back()), in + "60,115 80x25") << "over the button";
    Send<void>(window, N("close"));
}
