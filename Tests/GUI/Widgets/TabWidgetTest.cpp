/*
 * Tests how a tab widget's selected index relates to its native NSTabView before creation, after
 * tabs are added, after a user's click and after the tabs are removed. The fixture owns the page
 * widgets, so they outlive both the tabs that show them and the tab widget itself. One test
 * records the selection messages sent to the native view, to show when none is sent.
 */
#include "WidgetsTestSupport.h"

#include "Orvak/GUI/Widgets/CTabWidget.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using namespace Orvak::GUI::Widgets;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;
using Runtime::Send;

namespace
{
std::vector<std::string>& TabMessages()
{
    static std::vector<std::string> log;
    return log;
}

// Notes the index and passes the message on to NSTabView, so the selection really changes. The int
// matches the i in the encoding it is registered with.
void RecordSelectAtIndex(NativeObject* self, NativeSelector cmd, int index)
{
    TabMessages().push_back(std::string(cmd.Name()) + " " + std::to_string(index));
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSTabView"), cmd, index);
}

class TabWidgetTest : public OrvakTest::CNativeControlsTest
{
protected:
    void AddPages(CTabWidget& tabs, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pages.push_back(std::make_unique<CCustomWidget>());
            // The tab widget gets a reference and does not own the page.
            tabs.AddTab(*m_pages.back(), ("Pane " + std::to_string(i)).c_str());
        }
    }

    static void RecordSelections(CTabWidget& tabs)
    {
        // Added once per process, as the method stays on the class. It needs a placed tab widget,
        // whose view gives that class.
        static const bool added = Runtime::AddMethod(Runtime::GetObjectClass(tabs.GetNativeView()),
                                                     Sel("selectTabViewItemAtIndex:"), &RecordSelectAtIndex, "v@:i");
        ASSERT_TRUE(added);
        // Forgets the messages of earlier tests, and those sent while the tabs were added.
        TabMessages().clear();
    }

    NativeObject* SelectedPageView(CTabWidget& tabs)
    {
        return Send<NativeObject*>(Send<NativeObject*>(tabs.GetNativeView(), Sel("selectedTabViewItem")), Sel("view"));
    }

    std::vector<std::unique_ptr<CCustomWidget>> m_pages;
};
} // namespace

TEST_F(TabWidgetTest, TheFirstTabIsSelectedAndTheUsersChoiceIsFollowedQuietly)
{
    CTabWidget tabs;
    // With no tabs the index is -1, both before and after the native view exists.
    EXPECT_EQ(tabs.GetSelectedIndex(), -1);
    EXPECT_FALSE(tabs.RemoveAllTabs()) << "no native tab view";
    Place(tabs, 0, 0);
    EXPECT_STREQ(PlatformClassOf(tabs), "NSTabView");
    EXPECT_EQ(tabs.GetSelectedIndex(), -1);
    AddPages(tabs, 3);
    EXPECT_EQ(tabs.GetSelectedIndex(), 0) << "the first tab added, and no later one";
    EXPECT_EQ(SelectedPageView(tabs), m_pages[0]->GetNativeView());
    EXPECT_TRUE(m_pages[0]->IsCreated()) << "made in the tab widget for its tab";

    // Tabs are 80 wide along the top row: the user picks the second one.
    Driver::Click(m_window, 120, 10);
    EXPECT_EQ(tabs.GetSelectedIndex(), 1);
    EXPECT_EQ(SelectedPageView(tabs), m_pages[1]->GetNativeView());

    EXPECT_TRUE(tabs.RemoveAllTabs());
    EXPECT_EQ(Send<int>(tabs.GetNativeView(), Sel("numberOfTabViewItems")), 0);
    // No tabs are left, yet the index still reads 1, so it does not prove that such a tab exists.
    EXPECT_EQ(tabs.GetSelectedIndex(), 1) << "the removal does not move the stored index";
    // The page widgets live on, and one goes back in, made anew when its view went with its tab.
    tabs.AddTab(*m_pages[2], "Again");
    EXPECT_TRUE(m_pages[2]->IsCreated());
    // The page added back is the sole tab and becomes the selected one.
    EXPECT_EQ(SelectedPageView(tabs), m_pages[2]->GetNativeView());
}

TEST_F(TabWidgetTest, AnIndexBeyondTheTabsIsStoredAndNothingSent)
{
    CTabWidget tabs;
    Place(tabs, 0, 0);
    AddPages(tabs, 3);
    RecordSelections(tabs);
    // The valid indexes are 0 to 2, so 5 must not reach the native view. The getter goes on
    // reporting the tab that is shown.
    tabs.SetSelectedIndex(5);
    EXPECT_TRUE(TabMessages().empty());
    EXPECT_EQ(tabs.GetSelectedIndex(), 0) << "the tab really selected";
    tabs.SetSelectedIndex(2);
    EXPECT_EQ(TabMessages(), std::vector<std::string>{"selectTabViewItemAtIndex: 2"});
    EXPECT_EQ(tabs.GetSelectedIndex(), 2);
}

TEST_F(TabWidgetTest, AnIndexSetBeforeCreationNeedsThatManyTabsThen)
{
    CTabWidget early;
    // The index is stored and can be read back at once, but creation finds no tab 1 to select. The
    // first page added later is then selected as usual, which gives 0.
    early.SetSelectedIndex(1);
    EXPECT_EQ(early.GetSelectedIndex(), 1);
    Place(early, 0, 0);
    AddPages(early, 2);
    EXPECT_EQ(early.GetSelectedIndex(), 0) << "no tab existed at creation";
}

TEST_F(TabWidgetTest, ATabViewOutlivingItsWidgetCallsNobody)
{
    auto tabs = std::make_unique<CTabWidget>();
    Place(*tabs, 0, 0);
    AddPages(*tabs, 2);
    // Keeps the native view alive after the widget is destroyed.
    NativeObject* tabView = Runtime::Retain(tabs->GetNativeView());
    tabs.reset();
    Send<void>(tabView, Sel("selectTabViewItemAtIndex:"), 1);
    // The selection still moves to the second tab, so the native view works on without its widget.
    EXPECT_EQ(Send<int>(tabView, Sel("indexOfTabViewItem:"), Send<NativeObject*>(tabView, Sel("selectedTabViewItem"))), 1);
    Runtime::Release(tabView);
}
