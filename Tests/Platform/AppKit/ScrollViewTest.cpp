#include "AppKitTestSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector SV(const char* name)
{
    return Selector::Register(name);
}

signed char Yes(Object*, Selector)
{
    return 1;
}

// A 100 × 100 scroll view filling a window, its clip view replaced by a flipped one as a scroll
// pane does, holding an 80 × 300 document.
class ScrollViews : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        m_scroll = Send<Object*>(CreateInstance(LookupClass("NSScrollView")), SV("initWithFrame:"), NSMakeRect(0, 0, 100, 100));
        Send<void>(Send<Object*>(m_window, SV("contentView")), SV("addSubview:"), m_scroll);
        Release(m_scroll);

        static Class* const flipped = [] {
            Class* c = AllocateClass("ScrollViewTest_FlippedClip", LookupClass("NSClipView"));
            AddMethod(c, SV("isFlipped"), &Yes, "c@:");
            RegisterClass(c);
            return c;
        }();
        const NSRect clipFrame = Send<NSRect>(Send<Object*>(m_scroll, SV("contentView")), SV("frame"));
        Object* clip = Send<Object*>(CreateInstance(flipped), SV("initWithFrame:"), clipFrame);
        Send<void>(m_scroll, SV("setContentView:"), clip);
        Release(clip);
        Send<void>(m_scroll, SV("setAutohidesScrollers:"), static_cast<signed char>(1));
        Send<void>(m_scroll, SV("setHasVerticalScroller:"), static_cast<signed char>(1));
        Send<void>(m_scroll, SV("setVerticalLineScroll:"), 20.0f);

        m_document = MakeView("document", NSMakeRect(0, 0, 80, 300), kPassesInput);
        Send<void>(m_scroll, SV("setDocumentView:"), m_document);
        Release(m_document);
        Send<void>(m_window, SV("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Log().clear();
    }

    void TearDown() override
    {
        Send<void>(m_window, SV("close"));
        CAppKitTest::TearDown();
    }

    // The document row a click at content row 10 reaches.
    int RowAtTen()
    {
        Log().clear();
        Driver::Click(m_window, 5, 10);
        const std::string line = LogOf("mouseDown:").front();
        const float y = std::stof(line.substr(line.find(',') + 1));
        return 299 - static_cast<int>(y);
    }

    Object* m_window = nullptr;
    Object* m_scroll = nullptr;
    Object* m_document = nullptr;
};
} // namespace

TEST_F(ScrollViews, TheDocumentHangsFromTheTopAndTheScrollerShowsWhenNeeded)
{
    EXPECT_EQ(Send<signed char>(m_scroll, SV("hasVisibleVerticalScroller")), 1) << "300 rows in 100";
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(m_document, SV("frame")), NSMakeRect(0, 0, 80, 300)));
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(Send<Object*>(m_scroll, SV("contentView")), SV("frame")),
                             NSMakeRect(0, 0, 85, 100)));
    EXPECT_EQ(RowAtTen(), 10);

    Send<void>(m_document, SV("setFrameSize:"), NSSize{80, 50});
    EXPECT_EQ(Send<signed char>(m_scroll, SV("hasVisibleVerticalScroller")), 0) << "it fits now";
    EXPECT_EQ(Send<Object*>(m_scroll, SV("documentView")), m_document);
}

TEST_F(ScrollViews, TheWheelScrollsByLinesWithinTheDocument)
{
    struct SCase
    {
        float deltaY;
        int row;
    };
    for (const SCase& c : {SCase{-1, 30}, SCase{-2, 70}, SCase{-50, 210}, SCase{1, 190}, SCase{100, 10}})
    {
        Driver::Wheel(m_window, 5, 10, c.deltaY);
        EXPECT_EQ(RowAtTen(), c.row) << "after " << c.deltaY;
    }
}
