/*
 * Tests menus from both ends: the entries and states that the native menu shows, and the action
 * that runs when an item is chosen. For a pop-up the driver is given a chooser, which answers with
 * a path of positions, or with nothing when the menu is dismissed. For a plain menu the test sends
 * the item's action to its target itself. Counting commands show what ran, and flags set by
 * destructors show what a menu has deleted.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/GUI/Mac/CMenu.h"
#include "Orvak/GUI/Mac/CMenuItemTarget.h"
#include "Orvak/GUI/Mac/CPopupMenu.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"

#include <optional>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using Orvak::DataModel::Objects::CAction;
using OrvakTest::CCountingCommand;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;
using Runtime::Send;

namespace
{
using Path = std::optional<std::vector<int>>;

// An action that counts its runs and tells when it is deleted.
class CTestAction : public CAction
{
public:
    // The base class receives the address of a member that is constructed after it, so at that
    // point it can keep the pointer but not yet run the command. The deleted flag is optional and
    // may be null.
    explicit CTestAction(const char* name, bool enabled = true, bool* deleted = nullptr)
        : CAction(&command, 0), m_deleted(deleted)
    {
        GetInfo().SetName(name);
        SetEnabled(enabled);
    }
    ~CTestAction() override
    {
        if (m_deleted != nullptr)
            *m_deleted = true;
    }

    CCountingCommand command;

private:
    bool* m_deleted;
};

class CTestSubMenu : public CMenu
{
public:
    // The flag is required here: the destructor writes to it without a null check, so it must be
    // valid and outlive the menu.
    CTestSubMenu(const char* title, bool* deleted) : CMenu(title), m_deleted(deleted) {}
    ~CTestSubMenu() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

struct SIndexLog : Orvak::Core::TIArgCommand<int>
{
    void Execute(int index) override { indices.push_back(index); }
    std::vector<int> indices;
};

// Asks the native menu, so the checks that use this see the platform's items and not the menu
// object's own records.
NativeObject* ItemAt(IMenu& menu, int index)
{
    return Send<NativeObject*>(menu.GetNativeMenu(), NativeSelector::Register("itemAtIndex:"), index);
}

bool IsItemEnabled(IMenu& menu, int index)
{
    return Send<BOOL>(ItemAt(menu, index), NativeSelector::Register("isEnabled")) != NO;
}

int ItemState(IMenu& menu, int index)
{
    // Reads as 1 for a checked item and 0 for an unchecked one.
    return Send<NSInteger>(ItemAt(menu, index), NativeSelector::Register("state"));
}

// Chooses the item as the platform does: its action goes to its target, with the item as sender.
void ChooseItem(NativeObject* item)
{
    // The action and the target are read from the native item at the moment of the choice, so
    // whatever has changed since the item was added takes effect.
    const auto action = Send<NativeSelector>(item, NativeSelector::Register("action"));
    NativeObject* target = Send<NativeObject*>(item, NativeSelector::Register("target"));
    (void)Send<BOOL>(Platform::AppKit::SharedApplication(), NativeSelector::Register("sendAction:to:from:"), action,
                     target, item);
}

class MenuTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        // Popup takes a widget to open on, so the fixture attaches one to a plain native view.
        m_view = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 200, 100)));
        m_widget.Attach(m_view);
    }

    // "Plain", a separator, then the action item: the positions 0, 1, 2.
    void FillThreeItems(IMenu& menu)
    {
        menu.AddItem("Plain");
        menu.AddSeparator();
        // Passing false leaves the ownership with the fixture: m_run is a member and must not be
        // deleted by the menu.
        menu.AddItem(m_run, false);
    }

    int PopupChoosing(CPopupMenu& menu, Path path)
    {
        // The path is captured by value, so the chooser stays usable if the driver keeps it after
        // this function has returned.
        Driver::SetMenuChooser([path](const Platform::AppKit::SMenuModel&) { return path; });
        return menu.Popup(m_widget, Orvak::Core::C2DPoint(20, 30));
    }

    NativeObject* m_view = nullptr;
    OrvakTest::CTestWidget m_widget;
    CTestAction m_run{"Run"};
};

TEST_F(MenuTest, TheMenuItemTargetReportsThePositionOfTheSenderInItsMenu)
{
    CMenu menu("Three");
    menu.AddItem("a");
    menu.AddItem("b");
    menu.AddItem("c");
    SIndexLog log;
    // The second argument is the menu in which a sender's position is looked up, left out at
    // first. The target belongs to the test, which releases it at the end.
    NativeObject* target = CreateMenuItemTarget(&log, nullptr);
    const NativeSelector menuItemSelected = NativeSelector::Register("menuItemSelected:");

    Send<void>(target, menuItemSelected, ItemAt(menu, 2));
    EXPECT_TRUE(log.indices.empty()) << "a target without a menu reports nothing";

    // The sender is the same as before, so the menu alone makes the difference. Its third item is
    // reported as 2, counting from 0.
    SetMenuItemTargetMenu(target, menu.GetNativeMenu());
    Send<void>(target, menuItemSelected, ItemAt(menu, 2));
    EXPECT_EQ(log.indices, std::vector<int>{2});
    EXPECT_NE(Runtime::GetClassName(Runtime::GetObjectClass(target)), nullptr);
    // Looks for a part of the name, so text before or after it doesn't matter.
    EXPECT_NE(std::string(Runtime::GetClassName(Runtime::GetObjectClass(target))).find("CPopupMenu_CMenuItemTarget"),
              std::string::npos);
    Runtime::Release(target);
}

TEST_F(MenuTest, ItemsShowTitlesSeparatorsAndTheEnabledStateOfTheirActions)
{
    // A lent action is declared before its menu, here and in the tests below, so that the menu
    // goes first and its items don't outlast the action.
    CTestAction off("Off", false);
    CPopupMenu menu;
    FillThreeItems(menu);
    menu.AddItem(off, false);

    // A dismissed pop-up answers -1, yet the driver has recorded the menu it showed, and the
    // entries are read from that record.
    EXPECT_EQ(PopupChoosing(menu, std::nullopt), -1);
    ASSERT_EQ(Driver::Menus().size(), 1U);
    const auto& entries = Driver::Menus()[0].entries;
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].title, "Plain");
    EXPECT_TRUE(entries[1].separator);
    EXPECT_EQ(entries[2].title, "Run");
    EXPECT_TRUE(entries[2].enabled);
    EXPECT_EQ(entries[3].title, "Off");
    EXPECT_FALSE(entries[3].enabled) << "an action added disabled starts disabled";
    EXPECT_EQ(m_run.command.runs, 0) << "a dismissed pop-up runs nothing";
    EXPECT_STREQ(menu.GetTitle(), "");
}

TEST_F(MenuTest, PopupAnswersThePositionChosenAndRunsItsAction)
{
    struct SCase
    {
        Path path;
        int answer;
        int runs;
    };
    // The last two cases keep apart choosing an item without an action, which answers 0, and
    // choosing nothing, which answers -1. Neither runs a command.
    const SCase cases[] = {
        {std::vector<int>{2}, 2, 1},
        {std::vector<int>{0}, 0, 0},
        {std::nullopt, -1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.answer);
        CTestAction run("Run");
        CPopupMenu menu;
        menu.AddItem("Plain");
        menu.AddSeparator();
        menu.AddItem(run, false);
        EXPECT_EQ(PopupChoosing(menu, c.path), c.answer);
        EXPECT_EQ(run.command.runs, c.runs);
    }

    // Here the action sits at position 0, so a menu that took 0 for "nothing chosen" would fail to
    // run it.
    CTestAction first("First");
    CPopupMenu menu;
    menu.AddItem(first, false);
    menu.AddItem("Second");
    EXPECT_EQ(PopupChoosing(menu, std::vector<int>{0}), 0);
    EXPECT_EQ(first.command.runs, 1) << "the first item runs its action";
    EXPECT_EQ(PopupChoosing(menu, std::nullopt), -1) << "each pop-up starts with nothing chosen";
}

TEST_F(MenuTest, AChosenItemOfAPlainMenuRunsItsAction)
{
    CMenu menu("Edit");
    FillThreeItems(menu);
    EXPECT_STREQ(menu.GetTitle(), "Edit");
    ChooseItem(ItemAt(menu, 2));
    EXPECT_EQ(m_run.command.runs, 1);
    ChooseItem(ItemAt(menu, 0));
    EXPECT_EQ(m_run.command.runs, 1) << "a plain item runs nothing";
}

TEST_F(MenuTest, DisablingAnActionGreysItsItemAtOnceAlsoWhileTheMenuIsOpen)
{
    CPopupMenu menu;
    FillThreeItems(menu);
    // Nothing is shown between the change and the check, so the native item has to follow the
    // action directly.
    m_run.SetEnabled(false);
    EXPECT_FALSE(IsItemEnabled(menu, 2));
    m_run.SetEnabled(true);
    EXPECT_TRUE(IsItemEnabled(menu, 2));

    bool greyedWhileOpen = false;
    // The chooser is called while Popup is still running, so the action changes with the menu open
    // and the item is read before it closes. Returning nothing then dismisses the menu.
    Driver::SetMenuChooser([&](const Platform::AppKit::SMenuModel&) -> Path {
        m_run.SetEnabled(false);
        greyedWhileOpen = !IsItemEnabled(menu, 2);
        return std::nullopt;
    });
    EXPECT_EQ(menu.Popup(m_widget, Orvak::Core::C2DPoint(0, 0)), -1);
    EXPECT_TRUE(greyedWhileOpen);
}

TEST_F(MenuTest, ASubMenuChoiceRunsTheSubMenusActionNotTheParents)
{
    CTestAction inner("Inner");
    bool subDeleted = false;
    // Made with new because the menu is told to own it below.
    auto* sub = new CTestSubMenu("More", &subDeleted);
    sub->AddItem(inner, false);
    CPopupMenu menu;
    menu.AddItem(m_run, false);
    // The path {1, 0} goes to this sub-menu and then to its first item. Position 0 of the parent
    // is "Run", so looking the position up in the wrong menu would run m_run, which the test rules
    // out.
    menu.AddSubMenu(*sub, true);

    (void)PopupChoosing(menu, std::vector<int>{1, 0});
    EXPECT_EQ(inner.command.runs, 1);
    EXPECT_EQ(m_run.command.runs, 0);
    ASSERT_EQ(Driver::Menus().size(), 1U);
    EXPECT_EQ(Driver::Menus()[0].entries[1].title, "More");
    ASSERT_NE(Driver::Menus()[0].entries[1].submenu, nullptr);
    EXPECT_EQ(Driver::Menus()[0].entries[1].submenu->entries[0].title, "Inner");
}

TEST_F(MenuTest, SetItemCheckedMarksOnlyAnExistingItem)
{
    CMenu menu("Marks");
    FillThreeItems(menu);
    // Position 1 is the separator: the mark goes by position, and even a separator takes one.
    menu.SetItemChecked(1, true);
    EXPECT_EQ(ItemState(menu, 1), 1);
    EXPECT_EQ(ItemState(menu, 2), 0);
    menu.SetItemChecked(1, false);
    EXPECT_EQ(ItemState(menu, 1), 0);
    // 3 is one past the last item, and the others lie before the start and far beyond the end.
    // None may add an item.
    for (const int index : {3, -1, 1000})
        menu.SetItemChecked(index, true);
    EXPECT_EQ(Send<NSInteger>(menu.GetNativeMenu(), NativeSelector::Register("numberOfItems")), 3);
}

TEST_F(MenuTest, DestroyingAMenuDeletesWhatItOwnsOnly)
{
    // The flags are declared ahead of the menus because destructors write to them; the one for
    // lent is written when the test ends.
    bool ownedDeleted = false;
    bool lentDeleted = false;
    bool ownedActionDeleted = false;
    CTestAction lentAction("Lent action");
    CTestSubMenu lent("Lent", &lentDeleted);
    lent.AddItem(lentAction, false);
    {
        CMenu menu("Top");
        menu.AddSubMenu(*new CTestSubMenu("Owned", &ownedDeleted), true);
        menu.AddSubMenu(lent, false);
        // Passing true hands the new object over, so leaving the block must delete it together
        // with the menu.
        menu.AddItem(*new CTestAction("Owned action", true, &ownedActionDeleted), true);
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_TRUE(ownedActionDeleted);
    EXPECT_FALSE(lentDeleted);

    // The unowned sub-menu kept its items and still runs them.
    ChooseItem(ItemAt(lent, 0));
    EXPECT_EQ(lentAction.command.runs, 1);
}

// Released items keep their native items, which must then reach nothing: neither an enabled change
// of their action nor a later choice may touch a freed record.
TEST_F(MenuTest, ReleasedItemsRunNothingAndNoLongerFollowTheirActions)
{
    bool ownedActionDeleted = false;
    CTestAction inner("Inner");
    CMenu sub("Sub");
    sub.AddItem(inner, false);
    CPopupMenu menu;
    FillThreeItems(menu);
    menu.AddItem(*new CTestAction("Owned", true, &ownedActionDeleted), true);
    menu.AddSubMenu(sub, false);

    // With true the release also goes into the sub-menu, although the menu doesn't own it.
    menu.ReleaseItems(true);
    EXPECT_TRUE(ownedActionDeleted);

    m_run.SetEnabled(false);
    EXPECT_TRUE(IsItemEnabled(menu, 2)) << "the released item no longer follows its action";
    // Enabled again, so that the choice further down can't come to nothing just because the action
    // is disabled.
    m_run.SetEnabled(true);
    inner.SetEnabled(false);
    EXPECT_TRUE(IsItemEnabled(sub, 0)) << "recursive release reaches the sub-menu's items";
    inner.SetEnabled(true);

    // The native item is still there, so the pop-up answers its position; what is gone is the way
    // from the item to its action.
    EXPECT_EQ(PopupChoosing(menu, std::vector<int>{2}), 2);
    EXPECT_EQ(m_run.command.runs, 0);
    ChooseItem(ItemAt(sub, 0));
    EXPECT_EQ(inner.command.runs, 0);

    // The items have been released already, so this call has to get through with nothing left to
    // let go.
    menu.ReleaseItems(false);
}
} // namespace
