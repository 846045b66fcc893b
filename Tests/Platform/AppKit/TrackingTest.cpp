/*
 * Checks who is told when the pointer moves over tracking areas, and which owner supplies a
 * tooltip at a given point. Owners are instances of a small runtime class whose methods write to
 * the shared Log() or answer with text that spells out their arguments. The fixture sets up two
 * views with an area each; tests move the pointer through Driver and compare what Told filters
 * from the log, or ask Driver::TooltipAt directly. Driver's rows run down from the top of the
 * window, whereas the points owners receive run up from the bottom of the view.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector T(const char* name)
{
    return Selector::Register(name);
}

// Owners log "type label" for what they are told; tooltip owners answer "label tag x,y", or nil
// for the label "silent".
void OwnerTold(Object* self, Selector, Object* event)
{
    // The number comes first so that Told can pick these lines out by their leading digit. In
    // AppKit's numbering 8 is entered, 9 is exited and 5 is moved, so "8 a" means the pointer
    // entered a's area.
    char line[64];
    std::snprintf(line, sizeof line, "%u %s", Send<unsigned>(event, T("type")),
                  static_cast<const char*>(GetIvar(self, "m_label")));
    Log().push_back(line);
    EXPECT_NE(Send<Object*>(event, T("trackingArea")), nullptr);
}

// Puts each argument into the answer, so one string comparison checks label, tag, point and user
// data together. User data is read as a C string, so tests must pass one or null, which prints as
// "-". The result is autoreleased and the caller need not release it.
Object* OwnerTooltip(Object* self, Selector, Object*, int tag, NSPoint point, void* userData)
{
    const char* label = static_cast<const char*>(GetIvar(self, "m_label"));
    if (std::string(label) == "silent")
        return nullptr;
    char text[96];
    std::snprintf(text, sizeof text, "%s %d %g,%g %s", label, tag, point.x, point.y,
                  userData != nullptr ? static_cast<const char*>(userData) : "-");
    return Autorelease(Foundation::MakeString(text));
}

Object* MakeOwner(const char* label)
{
    static Class* const cls = [] {
        Class* c = AllocateClass("TrackingTest_Owner", RootClass());
        AddIvar(c, "m_label", "*");
        for (const char* s : {"mouseEntered:", "mouseExited:", "mouseMoved:"})
            AddMethod(c, T(s), &OwnerTold, "v@:@");
        // The encoding has to follow OwnerTooltip's signature: an object returned, then self,
        // selector, view, int tag, a point of two floats and a void pointer.
        AddMethod(c, T("view:stringForToolTip:point:userData:"), &OwnerTooltip, "@@:@i{_NSPoint=ff}^v");
        RegisterClass(c);
        return c;
    }();
    Object* owner = CreateInstance(cls);
    SetIvar(owner, "m_label", const_cast<char*>(label));
    return owner;
}

// Covers the view's bounds as they are at the time of the call. The view holds the area
// afterwards, so the returned pointer is borrowed; the owner stays the caller's to release.
Object* Track(Object* view, Object* owner, unsigned options = 0x643)
{
    const NSRect bounds = Send<NSRect>(view, T("bounds"));
    Object* area = Send<Object*>(CreateInstance(LookupClass("NSTrackingArea")), T("initWithRect:options:owner:userInfo:"),
                                 bounds, options, owner, static_cast<Object*>(nullptr));
    Send<void>(view, T("addTrackingArea:"), area);
    Release(area);
    return area;
}

// A key window 100 × 100 with two 50 × 50 views side by side along its top, each with an area
// (options 0x643) owned by "a" or "b".
class Tracking : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        Object* content = Send<Object*>(m_window, T("contentView"));
        // In a window 100 high, a frame starting at y 50 is the upper half, so Driver rows 0 to 49
        // fall on A and B and lower rows on neither.
        m_a = MakeView("A", NSMakeRect(0, 50, 50, 50));
        m_b = MakeView("B", NSMakeRect(50, 50, 50, 50));
        for (Object* v : {m_a, m_b})
        {
            Send<void>(content, T("addSubview:"), v);
            Release(v);
        }
        m_ownerA = MakeOwner("a");
        m_ownerB = MakeOwner("b");
        m_areaA = Track(m_a, m_ownerA);
        Track(m_b, m_ownerB);
        Send<void>(m_window, T("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        // Drops whatever setting up and showing the window logged, so tests start from an empty
        // log.
        Log().clear();
    }

    void TearDown() override
    {
        // The owners are released only after the window has closed, because the areas on its views
        // refer to them.
        Send<void>(m_window, T("close"));
        Release(m_ownerA);
        Release(m_ownerB);
        CAppKitTest::TearDown();
    }

    // Only what the owners were told.
    static std::vector<std::string> Told()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Log())
        {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                lines.push_back(line);
        }
        return lines;
    }

    Object* m_window = nullptr;
    Object* m_a = nullptr;
    Object* m_b = nullptr;
    Object* m_ownerA = nullptr;
    Object* m_ownerB = nullptr;
    Object* m_areaA = nullptr;
};
} // namespace

TEST_F(Tracking, OwnersHearExitsThenEntriesThenMovesDuringDragsToo)
{
    Driver::MouseMove(m_window, 10, 10);
    Driver::MouseMove(m_window, 60, 10);
    Driver::MouseMove(m_window, 61, 10);
    Driver::MouseMove(m_window, 61, 70);
    // Entering gives an 8 with no 5 beside it; only the step from 60 to 61 inside B counts as a
    // move. Row 70 is below both views, which gives the last exit.
    EXPECT_EQ(Told(), (std::vector<std::string>{"8 a", "9 a", "8 b", "5 b", "9 b"}));

    Log().clear();
    // The pointer was last at row 70, outside both views, so the press itself enters B.
    Driver::MouseDown(m_window, 61, 10);
    Driver::MouseDrag(m_window, 10, 10);
    Driver::MouseDrag(m_window, 11, 10);
    Driver::MouseUp(m_window, 11, 10);
    EXPECT_EQ(Told(), (std::vector<std::string>{"8 b", "9 b", "8 a", "5 a"}));
    EXPECT_EQ(LogOf("mouseDragged:").size(), 2u) << "the drags went to the down view";
    // Both counts being 2 shows that B, where the button went down, got every drag and A none,
    // although the pointer was over A by then.
    EXPECT_EQ(LogOf("mouseDragged: B").size(), 2u);
}

TEST_F(Tracking, OnlyTheVisiblePartOfAViewIsEnteredAndARemovedAreaHearsNothing)
{
    // A view half outside its 40-pixel-wide superview.
    Object* holder = MakeView("holder", NSMakeRect(0, 0, 40, 40));
    // Spans columns 20 to 59 of the window, but the holder ends at 40, so only columns 20 to 39
    // are visible. Both views sit at the bottom, in Driver rows 60 to 99.
    Object* wide = MakeView("wide", NSMakeRect(20, 0, 40, 40));
    Send<void>(holder, T("addSubview:"), wide);
    Release(wide);
    Send<void>(Send<Object*>(m_window, T("contentView")), T("addSubview:"), holder);
    Release(holder);
    Object* owner = MakeOwner("wide");
    Track(wide, owner);

    Driver::MouseMove(m_window, 45, 80);
    EXPECT_TRUE(Told().empty()) << "that part of the view is cut off";
    Driver::MouseMove(m_window, 25, 80);
    EXPECT_EQ(Told(), std::vector<std::string>{"8 wide"});

    Log().clear();
    Send<void>(m_a, T("removeTrackingArea:"), m_areaA);
    // Leaves the wide view and enters A, whose area is gone: the exit is logged, but neither an
    // entry nor, after the second move, a move for "a".
    Driver::MouseMove(m_window, 10, 10);
    Driver::MouseMove(m_window, 12, 12);
    EXPECT_EQ(Told(), std::vector<std::string>{"9 wide"});
    // Takes the tracked view out of the window before its owner is released.
    Send<void>(holder, T("removeFromSuperview"));
    Release(owner);
}

TEST_F(Tracking, TooltipsAskTheirOwnerWithTheTagAndTheViewPoint)
{
    Object* owner = MakeOwner("tip");
    Object* silent = MakeOwner("silent");
    static char data[] = "data";
    const Selector add = T("addToolTipRect:owner:userData:");
    EXPECT_EQ(Send<int>(m_a, add, NSMakeRect(0, 0, 50, 50), owner, static_cast<void*>(data)), 1);
    const int second = Send<int>(m_b, add, NSMakeRect(0, 0, 50, 25), owner, static_cast<void*>(nullptr));
    EXPECT_EQ(second, 1) << "tags count per view";
    EXPECT_EQ(Send<int>(m_b, add, NSMakeRect(0, 25, 50, 25), silent, static_cast<void*>(nullptr)), 2);

    // Row 0 is the top of A, which is 50 high, so the view point is 50 - 1 - 0 = 49. Below, column
    // 60 is 10 into B and row 40 becomes 9, inside the lower rectangle.
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::optional<std::string>("tip 1 3,49 data"));
    EXPECT_EQ(Driver::TooltipAt(m_window, 60, 40), std::optional<std::string>("tip 1 10,9 -"));
    // Row 5 becomes 44 in B, which falls in the upper rectangle owned by "silent".
    EXPECT_EQ(Driver::TooltipAt(m_window, 60, 5), std::nullopt) << "the owner answered nil";
    EXPECT_EQ(Driver::TooltipAt(m_window, 60, 70), std::nullopt) << "no rectangle there";
    Send<void>(m_a, T("removeToolTip:"), 1);
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::nullopt);
    Release(owner);
    Release(silent);
}

// Where a view's tooltip rectangles overlap, the one added last answers; removing some, in any order,
// leaves the others answering as they did.
TEST_F(Tracking, OverlappingTooltipsAnswerTheLatestAndRemovalsLeaveTheRest)
{
    Object* first = MakeOwner("first");
    Object* second = MakeOwner("second");
    Object* third = MakeOwner("third");
    const Selector add = T("addToolTipRect:owner:userData:");
    const Selector remove = T("removeToolTip:");
    // A braced list is evaluated left to right, so the tags are 1, 2 and 3 in this order. The
    // three rectangles are identical, which leaves only the order of adding to decide who answers.
    const int tags[] = {Send<int>(m_a, add, NSMakeRect(0, 0, 50, 50), first, static_cast<void*>(nullptr)),
                        Send<int>(m_a, add, NSMakeRect(0, 0, 50, 50), second, static_cast<void*>(nullptr)),
                        Send<int>(m_a, add, NSMakeRect(0, 0, 50, 50), third, static_cast<void*>(nullptr))};
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::optional<std::string>("third 3 3,49 -"));
    Send<void>(m_a, remove, tags[2]);
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::optional<std::string>("second 2 3,49 -"));
    Send<void>(m_a, remove, tags[0]);
    // No rectangle has tag 99, so this removal must change nothing.
    Send<void>(m_a, remove, 99);
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::optional<std::string>("second 2 3,49 -"));
    // Tags 1 and 3 are free again, yet the next one is 4, so an old tag cannot remove a newer
    // rectangle.
    EXPECT_EQ(Send<int>(m_a, add, NSMakeRect(0, 0, 50, 50), first, static_cast<void*>(nullptr)), 4)
        << "a tag is never given twice";
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::optional<std::string>("first 4 3,49 -"));
    // Only tags 4 and 2 are left; with both removed, no rectangle answers and the owners can be
    // released.
    Send<void>(m_a, remove, 4);
    Send<void>(m_a, remove, tags[1]);
    EXPECT_EQ(Driver::TooltipAt(m_window, 3, 0), std::nullopt);
    Release(first);
    Release(second);
    Release(third);
}
