#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector D(const char* name)
{
    return Selector::Register(name);
}

constexpr std::uint32_t kGrey = 0xFFEDEDED;

// A shown 100 × 100 borderless window; the views a test adds go in its content view.
class Drawing : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSBorderlessWindowMask);
        Send<void>(m_window, D("orderFront:"), static_cast<Object*>(nullptr));
    }

    void TearDown() override
    {
        Send<void>(m_window, D("close"));
        CAppKitTest::TearDown();
    }

    Object* AddView(const char* label, NSRect frame, std::uintptr_t flags = 0, std::uint32_t rgb = 0)
    {
        Object* view = MakeView(label, frame, flags, rgb);
        Send<void>(Send<Object*>(m_window, D("contentView")), D("addSubview:"), view);
        Release(view);
        return view;
    }

    static int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

    Object* m_window = nullptr;
};
} // namespace

TEST_F(Drawing, APassDrawsEachIntersectingViewOnceBetweenFocusMessages)
{
    Object* top = AddView("top", NSMakeRect(0, 50, 50, 50), kFlipped);
    AddView("bottom", NSMakeRect(50, 0, 50, 50));
    Log().clear();
    Driver::Pump();
    EXPECT_EQ(Log(), (std::vector<std::string>{"lockFocus top", "drawRect: top 0,0,50,50 | 0,0,50,50", "unlockFocus top",
                                               "lockFocus bottom", "drawRect: bottom 0,0,50,50 | 0,0,50,50",
                                               "unlockFocus bottom"}));

    // Two small areas of the flipped view apart from each other: only it draws, each area on its
    // own, told in its own (top-down) coordinates; what lies between them is not drawn.
    Log().clear();
    Send<void>(top, D("setNeedsDisplayInRect:"), NSMakeRect(2, 3, 4, 5));
    Send<void>(top, D("setNeedsDisplayInRect:"), NSMakeRect(20, 30, 1, 1));
    EXPECT_TRUE(Log().empty()) << "nothing draws outside a pass";
    Send<void>(m_window, D("displayIfNeeded"));
    EXPECT_EQ(LogOf("drawRect:"), (std::vector<std::string>{"drawRect: top 2,3,4,5 | 2,3,4,5",
                                                            "drawRect: top 20,30,1,1 | 20,30,1,1"}));
    Log().clear();
    Driver::Pump();
    EXPECT_TRUE(Log().empty()) << "nothing left to draw";
}

// Changes in content pixels (top-left origin) of a window whose content view holds one filled view
// over it all, and what a pass then draws: overlapping changes as one area, changes apart as
// areas of their own, a change inside another as nothing more.
TEST_F(Drawing, APassDrawsEachGroupOfOverlappingChangesOnItsOwn)
{
    struct SCase
    {
        const char* name;
        std::vector<NSRect> changes;
        std::uint64_t drawn;
        std::vector<std::string> drawRects;
    };
    // The view is not flipped: its rectangles count from the bottom (100 − y − height).
    const SCase cases[] = {
        {"apart", {NSMakeRect(0, 0, 10, 10), NSMakeRect(90, 90, 10, 10)}, 200,
         {"drawRect: back 0,90,10,10 | 0,90,10,10", "drawRect: back 90,0,10,10 | 90,0,10,10"}},
        {"overlapping", {NSMakeRect(0, 0, 10, 10), NSMakeRect(5, 5, 10, 10)}, 225,
         {"drawRect: back 0,85,15,15 | 0,85,15,15"}},
        {"inside", {NSMakeRect(2, 2, 4, 4), NSMakeRect(0, 0, 10, 10)}, 100,
         {"drawRect: back 0,90,10,10 | 0,90,10,10"}},
        // Two apart that a third joins: one area.
        {"chained", {NSMakeRect(0, 0, 10, 10), NSMakeRect(20, 0, 10, 10), NSMakeRect(8, 0, 14, 2)}, 300,
         {"drawRect: back 0,90,30,10 | 0,90,30,10"}},
    };
    Object* back = AddView("back", NSMakeRect(0, 0, 100, 100), kFills, 0x336699);
    Driver::Pump();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SDisplayCounts before = Driver::DisplayCounts(m_window);
        Log().clear();
        for (const NSRect& change : c.changes)
        {
            const NSRect inView = NSMakeRect(change.origin.x, 100 - change.origin.y - change.size.height,
                                             change.size.width, change.size.height);
            Send<void>(back, D("setNeedsDisplayInRect:"), inView);
        }
        Driver::Pump();
        const SDisplayCounts after = Driver::DisplayCounts(m_window);
        EXPECT_EQ(after.passes - before.passes, 1u);
        EXPECT_EQ(after.pixelsDrawn - before.pixelsDrawn, c.drawn);
        EXPECT_EQ(LogOf("drawRect:"), c.drawRects);
        // Headless shows nothing of its own.
        EXPECT_EQ(after.pixelsPresented, 0u);
        EXPECT_EQ(after.pixelsShown, 0u);
    }
}

// Many scattered changes in one pass: the pass stays bounded, draws far less than the window, and
// its picture is the one a whole redraw gives.
TEST_F(Drawing, ManyScatteredChangesDrawTheSamePictureAsAWholeRedraw)
{
    std::vector<Object*> cells;
    for (int i = 0; i < 100; ++i)
        cells.push_back(AddView("cell", NSMakeRect(static_cast<CGFloat>(i % 10 * 10), static_cast<CGFloat>(i / 10 * 10), 4, 4),
                                kFills, 0x102030));
    Driver::Pump();
    const SDisplayCounts before = Driver::DisplayCounts(m_window);
    Log().clear();
    for (std::size_t i = 0; i < cells.size(); i += 2)
    {
        SetIvar(cells[i], "m_fill", reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xF0E000 + i)));
        Send<void>(cells[i], D("setNeedsDisplay:"), static_cast<signed char>(YES));
    }
    Driver::Pump();
    const SDisplayCounts after = Driver::DisplayCounts(m_window);
    EXPECT_EQ(after.passes - before.passes, 1u);
    EXPECT_GE(after.pixelsDrawn - before.pixelsDrawn, 50u * 16u);
    EXPECT_LT(after.pixelsDrawn - before.pixelsDrawn, 100u * 100u / 2u);
    EXPECT_LE(LogOf("drawRect: cell").size(), 50u + 32u) << "a cell was drawn in many areas";
    const std::vector<unsigned char> partly = Driver::SnapshotPng(m_window);

    Send<void>(Send<Object*>(m_window, D("contentView")), D("setNeedsDisplay:"), static_cast<signed char>(YES));
    Driver::Pump();
    EXPECT_EQ(Driver::SnapshotPng(m_window), partly);
}

// Views three deep, flipped and not, the deepest reaching out of its superview: in each pass
// every view is told the part of the change that it shows, in its own coordinates, and one whose
// part an ancestor hides is not drawn.
TEST_F(Drawing, NestedViewsAreToldTheChangeTheyShowAtAnyDepth)
{
    // In content pixels: outer 10,10 80x80; middle 15,25 60x60; inner 55,65 30x30, of which middle
    // shows 20x20.
    Object* outer = AddView("outer", NSMakeRect(10, 10, 80, 80));
    Object* middle = MakeView("middle", NSMakeRect(5, 5, 60, 60), kFlipped);
    Send<void>(outer, D("addSubview:"), middle);
    Release(middle);
    Object* inner = MakeView("inner", NSMakeRect(40, 40, 30, 30));
    Send<void>(middle, D("addSubview:"), inner);
    Release(inner);
    Object* content = Send<Object*>(m_window, D("contentView"));
    Driver::Pump();

    struct SCase
    {
        const char* name;
        NSRect change; // in the content view's (bottom-up) coordinates
        std::vector<std::string> drawRects;
    };
    const SCase cases[] = {
        {"whole",
         NSMakeRect(0, 0, 100, 100),
         {"drawRect: outer 0,0,80,80 | 0,0,80,80", "drawRect: middle 0,0,60,60 | 0,0,60,60",
          "drawRect: inner 0,10,20,20 | 0,10,20,20"}},
        {"inside all three", // content pixels 60,70 10x10
         NSMakeRect(60, 20, 10, 10),
         {"drawRect: outer 50,10,10,10 | 50,10,10,10", "drawRect: middle 45,45,10,10 | 45,45,10,10",
          "drawRect: inner 5,15,10,10 | 5,15,10,10"}},
        {"inner's hidden part", // content pixels 78,70 5x5
         NSMakeRect(78, 25, 5, 5),
         {"drawRect: outer 68,15,5,5 | 68,15,5,5"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log().clear();
        Send<void>(content, D("setNeedsDisplayInRect:"), c.change);
        Driver::Pump();
        EXPECT_EQ(LogOf("drawRect:"), c.drawRects);
    }
}

TEST_F(Drawing, AFlippedFillInAnUnflippedViewCoversItsTopLeftPixels)
{
    AddView("widget", NSMakeRect(10, 50, 40, 30), kFillsTopLeftAfterFlip, 0x0000FF);
    Driver::Pump();
    // The view spans content rows 20 to 49 (100 − 50 − 30 = 20).
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 20), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(m_window, 19, 29), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(m_window, 20, 20), kGrey);
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 30), kGrey);
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 19), kGrey);
}

TEST_F(Drawing, AHalfTransparentViewBlendsAtHalf)
{
    Object* view = AddView("half", NSMakeRect(0, 0, 100, 100), kFills, 0xFF0000);
    Send<void>(view, D("setAlphaValue:"), 0.5f);
    Driver::Pump();
    const std::uint32_t pixel = Driver::PixelAt(m_window, 50, 50);
    EXPECT_EQ(Channel(pixel, 24), 255);
    EXPECT_NEAR(Channel(pixel, 16), (255 + 0xED) / 2, 1);
    EXPECT_NEAR(Channel(pixel, 8), 0xED / 2, 1);
    EXPECT_NEAR(Channel(pixel, 0), 0xED / 2, 1);
}

// A view that answers isOpaque paints what it covers: the window's grey goes under it only where
// it does not cover the whole area drawn, or shows through it. The view fills red once, then
// draws nothing: what it covers keeps the red, the rest turns grey again.
TEST_F(Drawing, TheGreyIsLeftOutUnderAnOpaqueViewCoveringTheArea)
{
    struct SCase
    {
        const char* name;
        std::uintptr_t flags;
        float alpha;
        NSRect change; // in the content view, bottom-up
        bool keepsRed;
    };
    const SCase cases[] = {
        {"opaque, covering", kOpaque, 1.0F, NSMakeRect(20, 20, 10, 10), true},
        {"not opaque", 0, 1.0F, NSMakeRect(20, 20, 10, 10), false},
        {"opaque, half transparent", kOpaque, 0.5F, NSMakeRect(20, 20, 10, 10), false},
        {"opaque, the area reaching past it", kOpaque, 1.0F, NSMakeRect(5, 20, 25, 10), false},
    };
    Object* content = Send<Object*>(m_window, D("contentView"));
    for (const SCase& c : cases)
    {
        Object* view = AddView("view", NSMakeRect(10, 10, 40, 40), kFills | c.flags, 0xFF0000);
        Send<void>(view, D("setAlphaValue:"), c.alpha);
        Driver::Pump();
        const std::uint32_t before = Driver::PixelAt(m_window, 25, 75);
        EXPECT_NE(before, kGrey) << c.name;
        SetFlags(view, c.flags);
        Send<void>(content, D("setNeedsDisplayInRect:"), c.change);
        Driver::Pump();
        // Content row 75 is 24 up from the bottom, inside the change and the view.
        EXPECT_EQ(Driver::PixelAt(m_window, 25, 75), c.keepsRed ? before : kGrey) << c.name;
        Send<void>(view, D("removeFromSuperview"));
        Driver::Pump();
    }
}

TEST_F(Drawing, IdenticalWindowsGiveIdenticalPictures)
{
    AddView("a", NSMakeRect(5, 5, 30, 20), kFills, 0x336699);
    AddView("b", NSMakeRect(20, 10, 30, 60), kFills | kFlipped, 0xCC8800);
    Driver::Pump();
    const std::vector<unsigned char> first = Driver::SnapshotPng(m_window);
    ASSERT_GT(first.size(), 8u);

    Object* twin = MakeWindow("twin", NSMakeRect(300, 0, 100, 100), NSBorderlessWindowMask);
    Send<void>(twin, D("orderFront:"), static_cast<Object*>(nullptr));
    for (Object* view : {MakeView("a", NSMakeRect(5, 5, 30, 20), kFills, 0x336699),
                         MakeView("b", NSMakeRect(20, 10, 30, 60), kFills | kFlipped, 0xCC8800)})
    {
        Send<void>(Send<Object*>(twin, D("contentView")), D("addSubview:"), view);
        Release(view);
    }
    Driver::Pump();
    EXPECT_EQ(Driver::SnapshotPng(twin), first);
    Send<void>(twin, D("close"));
}

TEST_F(Drawing, ManyWindowsOfManyViewsComeAndGoWithoutALeak)
{
    for (int w = 0; w < 100; ++w)
    {
        Object* window = MakeWindow("many", NSMakeRect(0, 0, 40, 40), NSTitledWindowMask);
        Send<void>(window, D("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Object* parent = Send<Object*>(window, D("contentView"));
        for (int v = 0; v < 10; ++v)
        {
            Object* view = MakeView("v", NSMakeRect(static_cast<CGFloat>(v), 0, 10, 10), kFills, 0x112233);
            Send<void>(parent, D("addSubview:"), view);
            Release(view);
            parent = view;
        }
        Driver::Pump();
        Send<void>(window, D("close"));
    }
    EXPECT_EQ(LogOf("dealloc").size(), 100u * 11u);
}

TEST_F(Drawing, TheScreenPictureStacksWindowsAtTheirPlaces)
{
    AddView("below", NSMakeRect(0, 0, 100, 100), kFills, 0xFF0000);
    // A child 20 pixels in from the window's top-left corner, over it.
    Object* child = MakeWindow("child", NSMakeRect(20, 1024 - 20 - 30, 30, 30), NSBorderlessWindowMask);
    Object* view = MakeView("above", NSMakeRect(0, 0, 30, 30), kFills, 0x00FF00);
    Send<void>(Send<Object*>(child, D("contentView")), D("addSubview:"), view);
    Release(view);
    Send<void>(m_window, D("setFrameOrigin:"), NSPoint{0, 1024 - 100});
    Send<void>(m_window, D("addChildWindow:ordered:"), child, static_cast<int>(NSWindowAbove));
    Driver::Pump();

    const std::string path = ::testing::TempDir() + "appkit-screen.png";
    ASSERT_TRUE(Driver::SaveScreenPng(path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 1280);
    auto pixel = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(pixel(25, 25), 0x00FF00u);
    EXPECT_EQ(pixel(49, 49), 0x00FF00u);
    EXPECT_EQ(pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(pixel(200, 200), 0x404040u);
    cairo_surface_destroy(picture);
    std::remove(path.c_str());
    Send<void>(child, D("close"));
}

namespace
{
constexpr std::uint64_t kMillisecond = 1'000'000;
constexpr std::uint64_t kRefreshNs = 40 * kMillisecond;

// The same window drawn at most once per refresh interval, on a clock the test moves; the filled
// view covers it all, and its colour tells which change a pass drew.
class DisplayRefresh : public Drawing
{
protected:
    DisplayRefresh() : m_clock(1000 * kMillisecond), m_scope(m_clock) {}

    void SetUp() override
    {
        Drawing::SetUp();
        Driver::SetDisplayInterval(kRefreshNs);
        m_back = AddView("back", NSMakeRect(0, 0, 100, 100), kFills, 0x336699);
        Driver::Pump();
    }

    void TearDown() override
    {
        Driver::SetDisplayInterval(0);
        Drawing::TearDown();
    }

    // The view changes its colour in a 10 × 10 square at the top-left corner.
    void Change(std::uint32_t rgb)
    {
        SetIvar(m_back, "m_fill", reinterpret_cast<void*>(static_cast<std::uintptr_t>(rgb)));
        Send<void>(m_back, D("setNeedsDisplayInRect:"), NSMakeRect(0, 90, 10, 10));
    }

    std::uint64_t Passes() const { return Driver::DisplayCounts(m_window).passes; }

    static Platform::Foundation::CPosixRunLoop& MainLoop()
    {
        return static_cast<Platform::Foundation::CPosixRunLoop&>(Platform::Foundation::CThread::Main()->RunLoop());
    }

    Platform::Foundation::CManualClock m_clock;
    Platform::Foundation::CScopedClockSource m_scope;
    Object* m_back = nullptr;
};
} // namespace

// Data that changes at every turn between two refreshes is drawn once, at the refresh, with what
// it shows last; the loop sleeps until then instead of waking at every turn. A shown window's
// first content is drawn at once.
TEST_F(DisplayRefresh, ChangesBetweenTwoRefreshesAreDrawnOnceAtTheRefresh)
{
    ASSERT_EQ(Passes(), 1u) << "a new window waits for no refresh";
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 5), 0xFF336699u);
    for (int refresh = 0; refresh < 3; ++refresh)
    {
        SCOPED_TRACE("refresh " + std::to_string(refresh));
        const std::uint64_t before = Passes();
        const std::uint64_t drawnBefore = Driver::DisplayCounts(m_window).pixelsDrawn;
        for (std::uint32_t turn = 0; turn < 4; ++turn)
        {
            Change(0x100000u * static_cast<std::uint32_t>(refresh + 1) + turn);
            Driver::Pump();
            EXPECT_EQ(Passes(), before) << "drawn before the refresh, at turn " << turn;
            const Platform::Foundation::SRunLoopReadyState ready = MainLoop().GetReadyState();
            EXPECT_FALSE(ready.ready);
            EXPECT_EQ(ready.nsToNextTimer, kRefreshNs - turn * 5 * kMillisecond) << "the loop wakes at the refresh";
            m_clock.Advance(5 * kMillisecond);
        }
        m_clock.Advance(kRefreshNs - 4 * 5 * kMillisecond);
        Driver::Pump();
        EXPECT_EQ(Passes(), before + 1);
        EXPECT_EQ(Driver::DisplayCounts(m_window).pixelsDrawn - drawnBefore, 100u);
        EXPECT_EQ(Driver::PixelAt(m_window, 5, 5), 0xFF000000u | (0x100000u * static_cast<std::uint32_t>(refresh + 1) + 3))
            << "the last change is what the pass drew";
        Driver::Pump();
        EXPECT_EQ(Passes(), before + 1) << "nothing left to draw";
        EXPECT_EQ(MainLoop().GetReadyState().nsToNextTimer, UINT64_MAX) << "no wake without a change";
    }
}

// What waits for the refresh is drawn at once when the user does something, when the back end loses
// the window's pixels, or when the window's pixels are read; each then starts a refresh interval
// of its own.
TEST_F(DisplayRefresh, InputExposuresAndReadsDrawAtOnce)
{
    struct SCase
    {
        const char* name;
        std::function<void(Object*)> act;
        std::uint64_t drawn;
    };
    const SCase cases[] = {
        {"a click", [](Object* window) { Driver::Click(window, 50, 50); }, 100},
        {"a key", [](Object* window) { Driver::Key(window, SKey::Named("Tab")); }, 100},
        {"an exposure", [](Object* window) { Driver::Expose(window, 50, 50, 20, 10); }, 100 + 200},
        {"a read", [](Object* window) { static_cast<void>(Driver::PixelAt(window, 0, 0)); }, 100},
    };
    std::uint32_t colour = 0x200000;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_clock.Advance(kRefreshNs);
        Change(++colour);
        Driver::Pump();
        Change(++colour);
        Driver::Pump();
        const SDisplayCounts before = Driver::DisplayCounts(m_window);
        c.act(m_window);
        Driver::Pump();
        const SDisplayCounts after = Driver::DisplayCounts(m_window);
        EXPECT_EQ(after.passes, before.passes + 1);
        EXPECT_EQ(after.pixelsDrawn - before.pixelsDrawn, c.drawn);
        EXPECT_EQ(Driver::PixelAt(m_window, 5, 5), 0xFF000000u | colour);
        Change(++colour);
        Driver::Pump();
        EXPECT_EQ(Passes(), after.passes) << "a change right after is held for the refresh";
    }
}

// A control tracking a press in a loop of its own takes the user's events itself; what changes
// while it tracks (the value it moves, shown elsewhere in the window) is drawn before it takes the
// next event, though no refresh interval has passed: each event it takes is the user's doing. Here
// each event arrives only after the loop took the one before, as a user's do, and the back view
// changes just before each arrives.
TEST_F(DisplayRefresh, ChangesInsideAControlsTrackingLoopDrawAtOnce)
{
    AddView("tracker", NSMakeRect(50, 0, 50, 50), kTracksClicks);
    m_clock.Advance(kRefreshNs);
    Driver::Pump();
    Log().clear();
    Platform::Foundation::IRunLoop& loop = MainLoop();
    const std::function<void()> events[] = {
        [this] { Driver::MouseDrag(m_window, 70, 70); },
        [this] { Driver::MouseDrag(m_window, 80, 70); },
        [this] { Driver::MouseUp(m_window, 80, 70); },
    };
    std::function<void(std::size_t)> arrive = [&](std::size_t k) {
        Change(0x400000u + static_cast<std::uint32_t>(k));
        events[k]();
        if (k + 1 < std::size(events))
            loop.Post([&arrive, k] { arrive(k + 1); });
    };
    // Posted behind the press's delivery, so that the first move arrives once the control tracks.
    loop.Post([&loop, &arrive] { loop.Post([&arrive] { arrive(0); }); });
    Driver::MouseDown(m_window, 60, 70);

    std::vector<std::string> order;
    for (const std::string& line : Log())
    {
        if (line.rfind("tracked tracker", 0) == 0)
            order.push_back("tracked " + line.substr(16, line.find(' ', 16) - 16));
        else if (line.rfind("drawRect: back", 0) == 0)
            order.push_back("drawn");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"tracked 6", "drawn", "tracked 6", "drawn", "tracked 2"}));
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 5), 0xFF400002u);
}

// A window given a new size has no pixels of that size to show until it is drawn: it is drawn at
// once, whole, though its last pass was a moment ago; a change after it waits for the refresh again.
TEST_F(DisplayRefresh, AResizedWindowIsDrawnAtOnce)
{
    Change(0x500001);
    Driver::Pump();
    const SDisplayCounts before = Driver::DisplayCounts(m_window);
    Send<void>(m_window, D("setContentSize:"), NSSize{120.0f, 80.0f});
    Driver::Pump();
    const SDisplayCounts after = Driver::DisplayCounts(m_window);
    EXPECT_EQ(after.passes, before.passes + 1);
    EXPECT_EQ(after.pixelsDrawn - before.pixelsDrawn, 120u * 80u);
    Change(0x500002);
    Driver::Pump();
    EXPECT_EQ(Passes(), after.passes) << "a change right after is held for the refresh";
}

// Without an interval, as tests and runs without the host's editor have it, every turn draws.
TEST_F(DisplayRefresh, WithoutAnIntervalEveryTurnDraws)
{
    Driver::SetDisplayInterval(0);
    const std::uint64_t before = Passes();
    for (std::uint32_t turn = 1; turn <= 3; ++turn)
    {
        Change(0x300000u + turn);
        Driver::Pump();
        EXPECT_EQ(Passes(), before + turn);
        EXPECT_EQ(Driver::PixelAt(m_window, 5, 5), 0xFF300000u + turn);
    }
}
