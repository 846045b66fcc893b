/*
 * Tests a scroll view holding a document taller than its pane: layout, wheel and knob scrolling,
 * coordinate conversion and the painted result. Scrolling moves the bounds origin of the clip
 * view, while the document's frame stays put. The tests observe the position through those bounds,
 * through pixels, or by clicking and working out the document row from the logged point. With 300
 * rows in a pane of 100, the scroll offset runs from 0 to 200.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector SV(const char* name)
{
    return Selector::Register(name);
}

// BOOL is a signed char here, which the "c@:" type string given with this method has to match.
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
        // The replacement clip view takes over the old one's frame, so the swap leaves the layout
        // as it was.
        const NSRect clipFrame = Send<NSRect>(Send<Object*>(m_scroll, SV("contentView")), SV("frame"));
        Object* clip = Send<Object*>(CreateInstance(flipped), SV("initWithFrame:"), clipFrame);
        Send<void>(m_scroll, SV("setContentView:"), clip);
        Release(clip);
        Send<void>(m_scroll, SV("setAutohidesScrollers:"), static_cast<signed char>(1));
        Send<void>(m_scroll, SV("setHasVerticalScroller:"), static_cast<signed char>(1));
        // One wheel line is 20 rows, so a wheel delta of -2 scrolls down by 40.
        Send<void>(m_scroll, SV("setVerticalLineScroll:"), 20.0f);

        // 80 wide against a clip view of 85, the 100 of the pane less 15 for the scroller, which
        // leaves five columns uncovered on the right.
        m_document = MakeView("document", NSMakeRect(0, 0, 80, 300), kPassesInput);
        Send<void>(m_scroll, SV("setDocumentView:"), m_document);
        // As with the scroll view, the hierarchy keeps the document alive; the member is a plain
        // pointer.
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
        // Leaves this click's line as the first match, but discards the earlier log, so a test
        // must check the log before it calls this.
        Log().clear();
        Driver::Click(m_window, 5, 10);
        const std::string line = LogOf("mouseDown:").front();
        const float y = std::stof(line.substr(line.find(',') + 1));
        // The document counts y from its bottom and is taken to be 300 high: unscrolled, the click
        // lands at y 289 and 299 - 289 gives row 10.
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

    // 50 rows fit into 100, so the autohiding scroller goes away.
    Send<void>(m_document, SV("setFrameSize:"), NSSize{80, 50});
    EXPECT_EQ(Send<signed char>(m_scroll, SV("hasVisibleVerticalScroller")), 0) << "it fits now";
    EXPECT_EQ(Send<Object*>(m_scroll, SV("documentView")), m_document);
}

TEST_F(ScrollViews, TheClipViewScrollsByItsBoundsOriginAndTheDocumentStays)
{
    Object* clip = Send<Object*>(m_scroll, SV("contentView"));
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(clip, SV("bounds")), NSMakeRect(0, 0, 85, 100)));
    Driver::Wheel(m_window, 5, 10, -2);
    // The origin moves by 2 * 20 = 40, while the document's frame, checked next, does not change.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(clip, SV("bounds")), NSMakeRect(0, 40, 85, 100)));
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(m_document, SV("frame")), NSMakeRect(0, 0, 80, 300)));
    // Conversions go through the bounds origin both ways.
    const NSPoint inDocument = Send<NSPoint>(m_document, SV("convertPoint:fromView:"), NSPoint{5, 89},
                                             static_cast<Object*>(nullptr));
    // Window y 89 is content row 10. At offset 40 it falls on document y 249, and 299 - 249 = 50.
    EXPECT_EQ(299 - static_cast<int>(inDocument.y), 50) << "content row 10 shows document row 50";
    const NSPoint back = Send<NSPoint>(m_document, SV("convertPoint:toView:"), inDocument, static_cast<Object*>(nullptr));
    EXPECT_EQ(back.y, 89.0f);
    EXPECT_EQ(RowAtTen(), 50);

    // A shorter document clamps the position, a longer one keeps it.
    Send<void>(m_document, SV("setFrameSize:"), NSSize{80, 120});
    // The limit is now 120 - 100 = 20, so the offset of 40 is pulled back to 20.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(clip, SV("bounds")), NSMakeRect(0, 20, 85, 100)));
}

TEST_F(ScrollViews, AnUnflippedClipViewAlsoShowsTheTopFirstAndScrollsDown)
{
    Object* plain = Send<Object*>(CreateInstance(LookupClass("NSClipView")), SV("initWithFrame:"), NSMakeRect(0, 0, 85, 100));
    Send<void>(m_scroll, SV("setContentView:"), plain);
    Release(plain);
    EXPECT_EQ(Send<Object*>(m_scroll, SV("documentView")), m_document) << "the document moved over";
    // In an unflipped clip view the top of the document has the highest y, so showing it first
    // needs an origin of 300 - 100 = 200. Scrolling down by 40 rows then lowers that to 160.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(plain, SV("bounds")), NSMakeRect(0, 200, 85, 100)));
    EXPECT_EQ(RowAtTen(), 10);
    Driver::Wheel(m_window, 5, 10, -2);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(plain, SV("bounds")), NSMakeRect(0, 160, 85, 100)));
    EXPECT_EQ(RowAtTen(), 50);
}

TEST_F(ScrollViews, TheDocumentAndTheScrollerDrawAtTheScrollPosition)
{
    // A red strip over document rows 50 to 59.
    Object* strip = MakeView("strip", NSMakeRect(0, 240, 80, 10), kFills, 0xFF0000);
    Send<void>(m_document, SV("addSubview:"), strip);
    Release(strip);
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    Driver::Pump();
    // Checking the strip's first row and the row above it pins the position to the exact pixel.
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 50), kRed);
    EXPECT_NE(Driver::PixelAt(m_window, 5, 49), kRed);
    // The knob, a third of the track, starts at the top.
    const std::uint32_t knob = Driver::PixelAt(m_window, 92, 5);
    const std::uint32_t track = Driver::PixelAt(m_window, 92, 95);
    EXPECT_NE(knob, track);
    EXPECT_LT(knob & 0xFFu, track & 0xFFu) << "the knob is the darker";

    Driver::Wheel(m_window, 5, 10, -2);
    Driver::Pump();
    // Rows 50 to 59 moved up by 40, so the strip now starts at row 10.
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 10), kRed) << "40 rows up";
    EXPECT_NE(Driver::PixelAt(m_window, 5, 9), kRed);
    EXPECT_NE(Driver::PixelAt(m_window, 5, 50), kRed);

    // 50 lines would be 1000 rows; the offset stops at 200, which puts the knob at the bottom of
    // its track.
    Driver::Wheel(m_window, 5, 80, -50);
    Driver::Pump();
    EXPECT_EQ(Driver::PixelAt(m_window, 92, 95), knob) << "at the end the knob is at the bottom";
    EXPECT_EQ(Driver::PixelAt(m_window, 92, 5), track);
}

// Where the document does not reach (it is 80 wide, the clip view 85), the clip view shows its white
// background, not the window's grey: a small document sits on a page filling the pane.
TEST_F(ScrollViews, TheClipViewIsWhiteWhereTheDocumentDoesNotReach)
{
    Driver::Pump();
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    // Column 82 lies between the document's last column, 79, and the scroller's first, 85.
    EXPECT_EQ(Driver::PixelAt(m_window, 82, 50), kWhite);
    EXPECT_EQ(Driver::PixelAt(m_window, 84, 0), kWhite);
    Send<void>(m_document, SV("setFrameSize:"), NSSize{40.0f, 50.0f});
    Driver::Pump();
    EXPECT_EQ(Driver::PixelAt(m_window, 60, 80), kWhite) << "below and beside a shorter, narrower document";
}

TEST_F(ScrollViews, DraggingTheKnobScrollsAndTheDocumentSeesNoneOfIt)
{
    // The press at row 2 is on the knob, which fills the top third of the track; dragging to the
    // bottom ends at offset 200, so row 10 shows document row 210.
    PressAndDrag(m_window, NSPoint{92, 2}, {NSPoint{92, 60}, NSPoint{92, 99}});
    // Has to precede RowAtTen, which clears the log and then clicks the document itself.
    EXPECT_TRUE(LogOf("mouse").empty());
    EXPECT_EQ(RowAtTen(), 210) << "scrolled to the end";
    // Half way down the track: the knob's middle there shows the middle of what can scroll.
    PressAndDrag(m_window, NSPoint{92, 50}, {});
    EXPECT_EQ(RowAtTen(), 110);
    PressAndDrag(m_window, NSPoint{92, 99}, {NSPoint{92, -20}});
    EXPECT_EQ(RowAtTen(), 10) << "back at the top, dragged beyond the scroller";
}

TEST_F(ScrollViews, ADocumentTakenAwayByItsOwnerLeavesTheScrollViewEmpty)
{
    // Keeps the document alive once its superview lets go, as it is still resized below.
    Retain(m_document);
    Send<void>(m_document, SV("removeFromSuperview"));
    EXPECT_EQ(Send<Object*>(m_scroll, SV("documentView")), nullptr);
    EXPECT_EQ(Send<signed char>(m_scroll, SV("hasVisibleVerticalScroller")), 0);
    // The document no longer belongs to the scroll view, so its new size must not reach the layout
    // there.
    Send<void>(m_document, SV("setFrameSize:"), NSSize{80, 600});
    Release(m_document);
    Send<void>(m_scroll, SV("setDocumentView:"), static_cast<Object*>(nullptr));
    // Nothing is expected of this wheel event except that an empty scroll view takes it without
    // failing.
    Driver::Wheel(m_window, 5, 10, -1);
}

TEST_F(ScrollViews, TheWheelScrollsByLinesWithinTheDocument)
{
    struct SCase
    {
        float deltaY;
        int row;
    };
    // The cases build on one another. The offsets run 20, 60, 200 (stopped at the end), 180 and 0
    // (stopped at the top), and each row is the offset plus 10.
    for (const SCase& c : {SCase{-1, 30}, SCase{-2, 70}, SCase{-50, 210}, SCase{1, 190}, SCase{100, 10}})
    {
        Driver::Wheel(m_window, 5, 10, c.deltaY);
        EXPECT_EQ(RowAtTen(), c.row) << "after " << c.deltaY;
    }
}
