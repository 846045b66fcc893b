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
        Release(m_tabs);
        Send<void>(m_tabs, TV("setDelegate:"), m_delegate);
        Send<void>(m_window, TV("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    }

    void TearDown() override
    {
        Send<void>(m_window, TV("close"));
        Release(m_delegate);
        CAppKitTest::TearDown();
    }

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
    EXPECT_EQ(LogOf("selected"), std::vector<std::string>{"selected first"});
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), first);
    EXPECT_EQ(Send<int>(m_tabs, TV("indexOfTabViewItem:"), second), 1);
    Object* firstPage = Send<Object*>(first, TV("view"));
    EXPECT_EQ(Send<Object*>(firstPage, TV("superview")), m_tabs);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(firstPage, TV("frame")), NSMakeRect(0, 0, 200, 100))) << "below the tab row";

    Send<void>(m_tabs, TV("selectTabViewItemAtIndex:"), 1);
    EXPECT_EQ(LogOf("selected").back(), "selected second");
    EXPECT_EQ(Send<signed char>(m_window, TV("makeFirstResponder:"), m_tabs), 1) << "it takes the keyboard";
    EXPECT_EQ(Send<Object*>(firstPage, TV("superview")), nullptr);
    EXPECT_EQ(Send<Object*>(Send<Object*>(second, TV("view")), TV("superview")), m_tabs);

    // A click on the first tab, in the row along the top.
    Driver::Click(m_window, 30, 10);
    EXPECT_EQ(Send<Object*>(m_tabs, TV("selectedTabViewItem")), first);
    EXPECT_EQ(LogOf("selected").size(), 3u);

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
