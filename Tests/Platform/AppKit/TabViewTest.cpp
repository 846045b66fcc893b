/*
 * Drives an NSTabView by message sends and checks which page it shows, how that page fills the
 * space under the tabs, and how clicks in the tab row choose a tab. The fixture lays the tab view
 * over a whole 200 by 124 window and gives it a delegate that writes selections to the shared
 * Log(). Tests add items with AddTab, then select, click, resize or remove them and look at the
 * view tree, frames or pixels. Driver counts rows from the top, while view frames start at the
 * bottom left.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector TV(const char* name)
{
    return Selector::Register(name);
}

// Serves as the delegate's tabView:didSelectTabViewItem:, so its parameters have to match the
// "v@:@@" encoding given to AddMethod. The "selected" prefix is what LogOf looks for.
void DidSelect(Object*, Selector, Object*, Object* item)
{
    Log().push_back(std::string("selected ") + Foundation::StringUTF8(Send<Object*>(item, TV("label"))));
}

class TabViews : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        // Built once, since SetUp runs before each test while a registered class name stays with
        // the runtime.
        static Class* const cls = [] {
            Class* c = AllocateClass("TabViewTest_Delegate", RootClass());
            AddMethod(c, TV("tabView:didSelectTabViewItem:"), &DidSelect, "v@:@@");
            RegisterClass(c);
            return c;
        }();
        m_delegate = CreateInstance(cls);
        m_window = MakeWindow("window", NSMakeRect(0, 0, 200, 124), NSTitledWindowMask);
        m_tabs = Send<Object*>(CreateInstance(LookupClass("NSTabView")), TV("initWithFrame:"), NSMakeRect(0, 0, 200, 124));
        Send<void>(Send<Object*>(m_window, TV("contentView")), TV("addSubview:"), m_tabs);
        // The content view holds the tab view from here on, so m_tabs is a borrowed pointer.
        Release(m_tabs);
        Send<void>(m_tabs, TV("setDelegate:"), m_delegate);
        Send<void>(m_window, TV("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    }

    void TearDown() override
    {
        // The window closes first, so the delegate still exists for anything the tab view sends it
        // meanwhile.
        Send<void>(m_window, TV("close"));
        Release(m_delegate);
        CAppKitTest::TearDown();
    }

    // The tab view keeps the item and the item keeps its page, so both local references are
    // dropped. The returned pointer is therefore borrowed: a caller that uses it after
    // removeTabViewItem: must retain it beforehand.
    Object* AddTab(const char* label)
    {
        Object* item = Send<Object*>(CreateInstance(LookupClass("NSTabViewItem")), TV("initWithIdentifier:"),
                                     Foundation::ConstantString(label));
        Send<void>(item, TV("setLabel:"), Foundation::ConstantString(label));
        Object* page = MakeView(label, NSMakeRect(0, 0, 10, 10));
        Send<void>(item, TV("setView:"), page);
        Release(page);
        Send<void>(m_tabs, TV("addTabViewItem:"), item);
        Release(item);
        return item;
    }

    Object* m_delegate = nullptr;
    Object* m_window = nullptr;
    Object* m_tabs = nullptr;
};
} // namespace

TEST_F(TabViews, TheFirstTabShowsAndSelectingSwapsThePages)
{
    Object* first = AddTab("first");
    Object* second = AddTab("second");
    // Adding the first item selects it and tells the delegate; adding the second leaves the
    // selection alone, hence a single line.
    EXPECT_EQ(LogOf("selected"), std::vector<std::string>{"selected first"});
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), first);
    EXPECT_EQ(Send<int>(m_tabs, TV("indexOfTabViewItem:"), second), 1);
    Object* firstPage = Send<Object*>(first, TV("view"));
    EXPECT_EQ(Send<Object*>(firstPage, TV("superview")), m_tabs);
    // The page was made 10 by 10 and has been stretched: 124 rows less 24 for the tabs leave 100.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(firstPage, TV("frame")), NSMakeRect(0, 0, 200, 100))) << "below the tab row";

    Send<void>(m_tabs, TV("selectTabViewItemAtIndex:"), 1);
    EXPECT_EQ(LogOf("selected").back(), "selected second");
    EXPECT_EQ(Send<signed char>(m_window, TV("makeFirstResponder:"), m_tabs), 1) << "it takes the keyboard";
    EXPECT_EQ(Send<Object*>(firstPage, TV("superview")), nullptr);
    EXPECT_EQ(Send<Object*>(Send<Object*>(second, TV("view")), TV("superview")), m_tabs);

    // A click on the first tab, in the row along the top.
    Driver::Click(m_window, 30, 10);
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), first);
    // One line for "first" when it was added, one for "second" by index, one for "first" by the
    // click.
    EXPECT_EQ(LogOf("selected").size(), 3u);

    // The item is still messaged after its removal, when the tab view's own reference is gone.
    Retain(first);
    Send<void>(m_tabs, TV("removeTabViewItem:"), first);
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), second);
    Send<void>(m_tabs, TV("removeTabViewItem:"), second);
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), nullptr);
    EXPECT_EQ(Send<int>(m_tabs, TV("numberOfTabViewItems")), 0);
    EXPECT_EQ(Send<int>(m_tabs, TV("indexOfTabViewItem:"), first), NSNotFound) << "an item no longer held";
    EXPECT_EQ(Send<int>(m_tabs, TV("indexOfTabViewItem:"), static_cast<Object*>(nullptr)), NSNotFound);
    EXPECT_EQ(Send<Object*>(first, TV("tabView")), nullptr);
    Release(first);
}

// A page selected before the tab view had its final size (and moved since, as a framework page is)
// fills the page area again once the tab view is resized; every tab shows its label, a tab is as
// wide as its label needs, and clicks go by the tabs as drawn.
TEST_F(TabViews, TheSelectedPageFollowsTheTabViewsSizeAndTabsShowTheirLabels)
{
    // Smaller than the final size, so the page AddTab selects next starts with a frame that the
    // later resize must replace.
    Send<void>(m_tabs, TV("setFrame:"), NSMakeRect(0, 0, 120, 60));
    Object* first = AddTab("Io");
    AddTab("Automation Output");
    Object* page = Send<Object*>(first, TV("view"));
    Send<void>(page, TV("setFrameOrigin:"), NSPoint{0.0f, 0.0f});
    Send<void>(m_tabs, TV("setFrameSize:"), NSSize{200.0f, 124.0f});
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(page, TV("frame")), NSMakeRect(0, 0, 200, 100))) << "the whole page area";

    // Dark pixels (text) in the row of tabs, counted by column.
    Driver::DisplayAll();
    // Covers columns from left up to but not including right, over the 24 rows of tabs. A pixel
    // counts as ink when its lowest byte, the blue one, is under 100.
    const auto inkIn = [this](int left, int right) {
        int ink = 0;
        for (int x = left; x < right; ++x)
        {
            for (int y = 0; y < 24; ++y)
                ink += (Driver::PixelAt(m_window, x, y) & 0xFFu) < 100u ? 1 : 0;
        }
        return ink;
    };
    EXPECT_GT(inkIn(0, 80), 0) << "the first tab's label";
    EXPECT_GT(inkIn(80, 200), 0) << "the second tab's label";
    // The narrowest tab is 80 wide, so "Io" ends at column 80 and a second tab of that width would
    // end at 160. Ink beyond that shows the tab grew with its label.
    EXPECT_GT(inkIn(160, 200), 0) << "a long label runs past the narrowest tab's width";

    // Column 180 is past the end of two narrowest tabs, so the click finds the second tab only if
    // hit testing uses the drawn widths.
    Driver::Click(m_window, 180, 10);
    EXPECT_EQ(Send<int>(m_tabs, TV("indexOfTabViewItem:"), Send<Object*>(m_tabs, TV("selectedTabViewItem"))), 1);
    Object* second = Send<Object*>(Send<Object*>(m_tabs, TV("selectedTabViewItem")), TV("view"));
    // This page was not showing during the resize, so it has to take the current page area when it
    // is selected.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(second, TV("frame")), NSMakeRect(0, 0, 200, 100)));
}
