/*
 * Checks the view tree: coordinate mirroring, click routing, hit testing, frame notifications,
 * moves in and out of windows, ownership and sibling order. Most tests build logging views with
 * the shared support code, send messages or driver clicks, and read the log back; the ordering
 * tests use plain views and compare the subview array with a list kept beside it. A superview owns
 * its subviews, so a test may use a pointer it has released only while the view stays in the tree.
 * The log and the notification list are shared, so tests clear them before the step they measure.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/PixelRule.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector S(const char* name)
{
    return Selector::Register(name);
}

Object* ContentOf(Object* window)
{
    return Send<Object*>(window, S("contentView"));
}

// Hands the caller's reference over to the superview. Afterwards the pointer is good only while
// the view stays attached or someone else retains it.
void Add(Object* superview, Object* view)
{
    Send<void>(superview, S("addSubview:"), view);
    Release(view);
}

// Counts the notifications an observer hears, by name.
std::vector<std::string> g_viewNotifications;

void HeardNotification(Object*, Selector, Object* notification)
{
    g_viewNotifications.push_back(Foundation::StringUTF8(Send<Object*>(notification, S("name"))));
}

// The function static registers the class once per process, on first use, and the one immortal
// instance serves every test here. In the type string, v is the void result, followed by self, the
// selector and one object argument.
Object* NotificationObserver()
{
    static Object* const observer = [] {
        Class* cls = AllocateClass("ViewsTest_Observer", RootClass());
        AddMethod(cls, S("heard:"), &HeardNotification, "v@:@");
        RegisterClass(cls);
        return MakeImmortal(CreateInstance(cls));
    }();
    return observer;
}

class Views : public CAppKitTest
{
protected:
    // The observer outlives the test, so its registrations must go before the next one; otherwise
    // it would keep adding names to the shared list.
    void TearDown() override
    {
        Foundation::RemoveObserver(NotificationObserver());
        g_viewNotifications.clear();
        CAppKitTest::TearDown();
    }
};
} // namespace

TEST(PixelRule, MirrorsPointsAroundTheFlipHeightAndRectanglesByTheirBottomRow)
{
    struct SPointCase
    {
        CGFloat y, height, mirrored;
    };
    // A point mirrors to height - 1 - y, since rows run from 0 to height - 1: 200 - 1 - 57 = 142.
    // Height 0 has no last row and mirrors around 0, so 3 gives -3 and not -4.
    for (const SPointCase& c : {SPointCase{0, 100, 99}, SPointCase{99, 100, 0}, SPointCase{57, 200, 142},
                                SPointCase{0, 1, 0}, SPointCase{3, 0, -3}})
        EXPECT_EQ(MirrorPoint(NSMakePoint(4, c.y), c.height).y, c.mirrored) << c.y << " in " << c.height;
    struct SRectCase
    {
        CGFloat y, h, height, mirrored;
    };
    // A rectangle mirrors to height - y - h, the place of its bottom row: 100 - 0 - 10 = 90. An
    // empty one counts as one row high, so y 5 gives 100 - 5 - 1 = 94.
    for (const SRectCase& c : {SRectCase{0, 10, 100, 90}, SRectCase{90, 10, 100, 0}, SRectCase{0, 100, 100, 0},
                               SRectCase{5, 0, 100, 94}, SRectCase{0, 1024, 1024, 0}})
        EXPECT_EQ(MirrorRect(NSMakeRect(0, c.y, 7, c.h), c.height).origin.y, c.mirrored) << c.y << "+" << c.h;
}

TEST_F(Views, AClickReachesTheRightRowThroughFlippedAndUnflippedViews)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 300, 200), NSTitledWindowMask);
    Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    // A flipped clip view over the content's top 100 rows, holding a 300-row document whose top is
    // at the clip's row 20.
    Object* clip = MakeView("clip", NSMakeRect(0, 100, 300, 100), kFlipped);
    Object* document = MakeView("document", NSMakeRect(0, 20, 300, 300));
    Send<void>(clip, S("addSubview:"), document);
    // The clip now owns the document. The pointer stays usable below because the clip stays in the
    // window until close.
    Release(document);
    Add(ContentOf(window), clip);

    // The driver's y counts rows from the content's top. Row 57 lies in the clip, which covers the
    // top 100 rows and starts at row 0.
    Driver::MouseDown(window, 5, 57);
    // Document row 37 (20 + 37 = 57), native y 299 - 37 in the unflipped document.
    EXPECT_EQ(LogOf("mouseDown:"), std::vector<std::string>{"mouseDown: document 5,262"});
    Driver::MouseUp(window, 5, 57);

    // Conversions round-trip through every level.
    for (const NSPoint p : {NSMakePoint(0, 0), NSMakePoint(12, 299), NSMakePoint(299, 150)})
    {
        // A null view stands for the window's base coordinates, so this path climbs through the
        // unflipped document, the flipped clip and the unflipped content view, and the next call
        // comes back down.
        const NSPoint base = Send<NSPoint>(document, S("convertPoint:toView:"), p, static_cast<Object*>(nullptr));
        const NSPoint back = Send<NSPoint>(document, S("convertPoint:fromView:"), base, static_cast<Object*>(nullptr));
        EXPECT_EQ(back.x, p.x);
        EXPECT_EQ(back.y, p.y);
        // p.y 299 is the document's top row and lands at clip row 20; p.y 0 is its bottom row and
        // lands at 319, well below the clip's visible part.
        const NSPoint inClip = Send<NSPoint>(clip, S("convertPoint:fromView:"), p, document);
        EXPECT_EQ(inClip.y, 20 + 299 - p.y) << "the flipped clip counts rows from its top";
    }
    Send<void>(window, S("close"));
}

TEST_F(Views, HitTestingPrefersLaterSiblingsAndSkipsHiddenAndRefusingViews)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    Object* parent = MakeView("parent", NSMakeRect(0, 0, 100, 100));
    Object* below = MakeView("below", NSMakeRect(0, 0, 50, 50));
    Object* above = MakeView("above", NSMakeRect(0, 0, 50, 50));
    Send<void>(parent, S("addSubview:"), below);
    Send<void>(parent, S("addSubview:"), above);
    Add(ContentOf(window), parent);

    // Takes a row counted from the top and turns it into native y: row 90 gives 9, inside the 50
    // by 50 siblings at the lower left, and row 10 gives 89, above them. The question goes to the
    // content view's superview, so the content view itself can be an answer.
    auto hitAt = [&](int x, int y) {
        const NSPoint base = NSMakePoint(static_cast<CGFloat>(x), static_cast<CGFloat>(99 - y));
        Object* frameView = Send<Object*>(ContentOf(window), S("superview"));
        return Send<Object*>(frameView, S("hitTest:"), base);
    };
    EXPECT_EQ(hitAt(10, 90), above) << "the later sibling is on top";
    EXPECT_EQ(hitAt(10, 10), parent);
    SetFlags(above, kHitsNothing);
    EXPECT_EQ(hitAt(10, 90), below) << "a sibling answering nil hands the point down";
    SetFlags(below, kHitsNothing);
    EXPECT_EQ(hitAt(10, 90), parent) << "then to the parent";
    SetFlags(below, 0);
    // The flag on below was just cleared, so only hiding can keep it from the point now. The other
    // sibling still refuses, which leaves the parent.
    Send<void>(below, S("setHidden:"), static_cast<signed char>(1));
    EXPECT_EQ(hitAt(10, 90), parent) << "hidden views never hit";
    Send<void>(parent, S("setHidden:"), static_cast<signed char>(1));
    EXPECT_EQ(Send<signed char>(below, S("isHiddenOrHasHiddenAncestor")), 1);
    EXPECT_EQ(hitAt(10, 90), ContentOf(window));

    Release(below);
    Release(above);
    Send<void>(window, S("close"));
}

TEST_F(Views, FramesNotifyOncePerRealChangeAndNeverResizeSubviews)
{
    Object* view = MakeView("v", NSMakeRect(0, 0, 100, 50));
    Object* child = MakeView("child", NSMakeRect(0, 0, 100, 50));
    Add(view, child);
    // Registered for this view only, so changes to the child would not be counted.
    Foundation::AddObserver(NotificationObserver(), S("heard:"), NSViewFrameDidChangeNotification(), view);
    Send<void>(view, S("setFrame:"), NSMakeRect(0, 0, 100, 50));
    EXPECT_TRUE(g_viewNotifications.empty()) << "not enabled";
    Send<void>(view, S("setPostsFrameChangedNotifications:"), static_cast<signed char>(1));
    Send<void>(view, S("setFrame:"), NSMakeRect(0, 0, 100, 50));
    EXPECT_TRUE(g_viewNotifications.empty()) << "an equal frame is no change";
    // The size and the origin each really change, giving one notification apiece: 2 in all.
    Send<void>(view, S("setFrameSize:"), NSSize{200, 80});
    Send<void>(view, S("setFrameOrigin:"), NSPoint{3, 4});
    EXPECT_EQ(g_viewNotifications.size(), 2u);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(child, S("frame")), NSMakeRect(0, 0, 100, 50))) << "no autoresizing";
    // The bounds take the new size but keep their origin at 0,0, although the frame has moved to
    // 3,4.
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(view, S("bounds")), NSMakeRect(0, 0, 200, 80)));
    Release(view);
}

TEST_F(Views, MovingASubtreeInAndOutOfAWindowTellsEachViewOnce)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    Object* top = MakeView("top", NSMakeRect(0, 0, 50, 50));
    Object* middle = MakeView("middle", NSMakeRect(0, 0, 50, 50));
    Add(middle, MakeView("leaf", NSMakeRect(0, 0, 5, 5)));
    Add(top, middle);
    Log().clear();
    // Sent directly and not through Add, so the test keeps its own reference to top. The whole
    // subtree hears of the window, superviews before their subviews.
    Send<void>(ContentOf(window), S("addSubview:"), top);
    EXPECT_EQ(LogOf("viewDidMoveToWindow"), (std::vector<std::string>{"viewDidMoveToWindow top in",
                                                                      "viewDidMoveToWindow middle in",
                                                                      "viewDidMoveToWindow leaf in"}));
    Log().clear();
    Send<void>(top, S("removeFromSuperview"));
    EXPECT_EQ(LogOf("viewDidMoveToWindow"), (std::vector<std::string>{"viewDidMoveToWindow top out",
                                                                      "viewDidMoveToWindow middle out",
                                                                      "viewDidMoveToWindow leaf out"}));
    EXPECT_TRUE(LogOf("dealloc").empty()) << "the test still holds it";
    Log().clear();
    // The last reference to top. Its release frees middle, and that frees leaf, hence three
    // deallocs.
    Release(top);
    EXPECT_EQ(LogOf("dealloc").size(), 3u) << "superviews own their subviews";
    Send<void>(window, S("close"));
}

TEST_F(Views, RemovingAViewInsideAPoolReleasesItAtOnce)
{
    Object* parent = MakeView("parent", NSMakeRect(0, 0, 50, 50));
    Add(parent, MakeView("child", NSMakeRect(0, 0, 5, 5)));
    // Borrowed: the parent holds the only reference, so the child is gone once it is removed.
    Object* child = Foundation::ArrayObjectAt(Send<Object*>(parent, S("subviews")), 0);
    {
        const CAutoreleaseScope pool;
        Send<void>(child, S("removeFromSuperview"));
        // Checked while the pool is still open. An autoreleased child would be freed only at the
        // closing brace, and the log would be empty here.
        EXPECT_EQ(LogOf("dealloc"), std::vector<std::string>{"dealloc child"});
    }
    EXPECT_EQ(Foundation::ArrayCount(Send<Object*>(parent, S("subviews"))), 0u);
    Release(parent);
}

namespace
{
// A stock view without the logging of the support views. The caller owns it.
Object* PlainView()
{
    return Send<Object*>(CreateInstance(LookupClass("NSView")), S("initWithFrame:"), NSMakeRect(0, 0, 10, 10));
}

// Copies the order out of the array into a vector that compares with ==. The pointers are
// borrowed.
std::vector<Object*> SubviewsOf(Object* view)
{
    std::vector<Object*> list;
    Object* array = Send<Object*>(view, S("subviews"));
    for (std::size_t i = 0; i < Foundation::ArrayCount(array); ++i)
        list.push_back(Foundation::ArrayObjectAt(array, i));
    return list;
}
} // namespace

// Drawing and hit testing follow the subviews' order, so it must come out as the messages asked
// whatever came and went before: a long run of adds, placements and removals against a plain list.
TEST_F(Views, SubviewsKeepTheOrderAskedThroughAddsPlacementsAndRemovals)
{
    Object* parent = PlainView();
    Object* elsewhere = PlainView();
    std::vector<Object*> views;
    for (int i = 0; i < 8; ++i)
        views.push_back(PlainView());
    std::vector<Object*> expected;
    // Removes the view from the model if it is there and does nothing otherwise, so it fits every
    // operation, including those on a view not currently in the parent.
    const auto take = [&](Object* view) {
        expected.erase(std::remove(expected.begin(), expected.end(), view), expected.end());
    };
    // The fixed seed gives the same sequence in each run, so a failing step can be reproduced. The
    // arithmetic wraps at 32 bits, and the shift drops the low bits, which repeat quickly in this
    // kind of generator.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 600; ++step)
    {
        Object* view = views[next(8)];
        // May be the same view, or one that is detached or in the other parent; the model below
        // covers these cases too.
        Object* sibling = views[next(8)];
        const std::uint32_t operation = next(6);
        if (operation == 0)
        {
            Send<void>(parent, S("addSubview:"), view);
            take(view);
            expected.push_back(view);
        }
        else if (operation <= 3)
        {
            // Above a sibling, below one, or below all (no sibling); a sibling elsewhere counts as none.
            const NSInteger place = operation == 1 ? NSWindowAbove : NSWindowBelow;
            Object* relativeTo = operation == 3 ? nullptr : sibling;
            Send<void>(parent, S("addSubview:positioned:relativeTo:"), view, place, relativeTo);
            // The view must leave the model before the sibling is looked up. With A, B, C, placing
            // C above A leaves A, B and gives A, C, B. If view and sibling are the same, the
            // search finds nothing and the view goes to the end for above or to the front for
            // below.
            take(view);
            const auto found = std::find(expected.begin(), expected.end(), relativeTo);
            auto at = place == NSWindowAbove ? expected.end() : expected.begin();
            if (relativeTo != nullptr && found != expected.end())
                at = place == NSWindowAbove ? std::next(found) : found;
            expected.insert(at, view);
        }
        else if (operation == 4)
        {
            Send<void>(view, S("removeFromSuperview"));
            take(view);
        }
        else
        {
            // Adding to another superview must also take the view out of the first one, with no
            // remove message sent.
            Send<void>(elsewhere, S("addSubview:"), view);
            take(view);
        }
        // Compared after each step and stopped at the first difference, since later steps would
        // only build on a wrong order.
        ASSERT_EQ(SubviewsOf(parent), expected) << "after step " << step << ", operation " << operation;
    }
    // The test still holds its own reference to each view, so removals in the loop freed none and
    // the views can outlive both parents.
    Release(parent);
    Release(elsewhere);
    for (Object* view : views)
        Release(view);
}

// A skin of many native widgets builds its views at the end of one superview, raises each above the one
// before, and takes them out again: none of it walks the siblings, whichever end the removals start at.
TEST_F(Views, ManySiblingsAddedRaisedAndRemovedSearchInProportionToTheirNumber)
{
    for (const bool fromTheBack : {true, false})
    {
        // Runs one full life of count siblings and answers how many array items were searched
        // meanwhile. The counter is running, so only the difference from its starting value means
        // anything.
        const auto searchedFor = [fromTheBack](std::size_t count) {
            Object* parent = PlainView();
            std::vector<Object*> views;
            const std::uint64_t before = Foundation::ArrayItemsSearched();
            for (std::size_t i = 0; i < count; ++i)
            {
                Object* view = PlainView();
                Send<void>(parent, S("addSubview:"), view);
                if (!views.empty())
                {
                    Retain(view);
                    Send<void>(view, S("removeFromSuperview"));
                    Send<void>(parent, S("addSubview:positioned:relativeTo:"), view, NSInteger{NSWindowAbove},
                               views.back());
                    Release(view);
                }
                views.push_back(view);
                // From here the parent holds the only reference, so the removal loop frees each
                // view as it goes and must touch it just once.
                Release(view);
            }
            EXPECT_EQ(SubviewsOf(parent), views);
            // The list is in back-to-front drawing order; reversing it makes the removals start
            // with the last added.
            if (fromTheBack)
                std::reverse(views.begin(), views.end());
            for (Object* view : views)
                Send<void>(view, S("removeFromSuperview"));
            EXPECT_EQ(Foundation::ArrayCount(Send<Object*>(parent, S("subviews"))), 0u);
            Release(parent);
            return Foundation::ArrayItemsSearched() - before;
        };
        const std::uint64_t small = searchedFor(150);
        const std::uint64_t large = searchedFor(600);
        // At most two searched items per sibling: 300 for 150 and 1200 for 600. Walking half the
        // remaining siblings on each of 600 removals would come to about 90,000.
        EXPECT_LE(small, 2u * 150u) << (fromTheBack ? "from the back" : "from the front");
        EXPECT_LE(large, 2u * 600u) << (fromTheBack ? "from the back" : "from the front");
    }
}
