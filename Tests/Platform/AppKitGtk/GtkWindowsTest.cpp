/*
 * Drives core windows on a real X display and checks the mapping in both directions: what the
 * toolkit reports must reach the core's views and windows, and what the core sets must show on the
 * GtkWindow, the GdkWindow or the X property. Input goes into GDK's queue and arrives only while
 * the main loop turns, so each test queues, pumps until the last expected effect is there, and
 * then compares. The shared Events and Log lists collect what arrived, and are cleared just before
 * the step they are to prove. Positions need a flip, because core frames and views count up from
 * the bottom and GDK counts down from the top.
 */
#include "GtkTestSupport.h"

#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
using AppKitTest::Log;
using AppKitTest::MakeWindow;

namespace
{
class GtkWindows : public CGtkTest
{
protected:
    // A shown, key window whose content is one recording view over all of it.
    Object* ShowRecordingWindow(const char* label, NSRect content)
    {
        // The view is still used after its Release, so the window's own reference from
        // setContentView: must come first. The caller gets the window with its reference.
        Object* window = MakeWindow(label, content, NSTitledWindowMask | NSClosableWindowMask);
        Object* view = MakeRecordingView(NSMakeRect(0, 0, content.size.width, content.size.height));
        Send<void>(window, S("setContentView:"), view);
        Release(view);
        Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Send<signed char>(window, S("makeFirstResponder:"), view);
        // Waiting for the mapping and then emptying the list keeps whatever showing the window
        // caused out of the exact comparisons in the tests.
        EXPECT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
        Events().clear();
        return window;
    }
};

// Writes into the same Log as the windows' key changes, so a test can check the order of both in
// one list. The name "nil" would show a notification that carries no window.
void LogWillClose(Object*, Selector, Object* notification)
{
    Object* window = Send<Object*>(notification, S("object"));
    Log().push_back(std::string("will close ") + (window != nullptr ? "window" : "nil"));
}
} // namespace

TEST_F(GtkWindows, APressAndReleaseReachTheViewAtTheBottomLeftAndDoubleClicksCount)
{
    // The view is 200 high and its rows count from the bottom, so GDK's y becomes 200 - 1 - y: row
    // 0 reads as 199, and row 10 further down as 189.
    Object* window = ShowRecordingWindow("mouse", NSMakeRect(100, 300, 300, 200));
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(GtkWindowOf(window)), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);

    // The queue keeps its order, so once the mouseUp is there the mouseDown before it has been
    // handled too, and the whole list can be compared.
    PutButton(window, GDK_BUTTON_PRESS, 0, 0);
    PutButton(window, GDK_BUTTON_RELEASE, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return EventsOf("mouseUp:").size() == 1; }));
    EXPECT_EQ(EventsOf("mouse"), (std::vector<std::string>{"mouseDown: 0,199 clicks=1 flags=0x0 dy=0",
                                                           "mouseUp: 0,199 clicks=1 flags=0x0 dy=0"}));

    // The second press follows at once, well within the toolkit's double-click time.
    Events().clear();
    // The press at 0,0 above must not count towards these: the first press at the new place starts
    // again at clicks=1, and only the one after it at the same point gives 2.
    PutButton(window, GDK_BUTTON_PRESS, 20, 10);
    PutButton(window, GDK_BUTTON_RELEASE, 20, 10);
    PutButton(window, GDK_BUTTON_PRESS, 20, 10);
    PutButton(window, GDK_BUTTON_RELEASE, 20, 10);
    ASSERT_TRUE(PumpUntil([] { return EventsOf("mouseUp:").size() == 2; }));
    EXPECT_EQ(EventsOf("mouseDown:"), (std::vector<std::string>{"mouseDown: 20,189 clicks=1 flags=0x0 dy=0",
                                                                "mouseDown: 20,189 clicks=2 flags=0x0 dy=0"}));
}

TEST_F(GtkWindows, KeysReadAsTheNativeCharactersAndModifierBits)
{
    Object* window = ShowRecordingWindow("keys", NSMakeRect(100, 300, 300, 200));
    struct SCase
    {
        // What is put into the queue, and the one keyDown line the view must record for it.
        unsigned keyval;
        unsigned state;
        const char* line;
    };
    // Keys without a character of their own, such as Up and F1, read as code points from U+F700
    // on. With Shift, chars is the capital U+0041 while plain stays U+0061. Control leaves the
    // letter as it is, with no control character U+0001. Shift, Control and Mod1 become the flag
    // bits 0x20000, 0x40000 and 0x80000.
    const SCase cases[] = {
        {GDK_KEY_Return, 0, "keyDown: flags=0x0 chars=U+000D plain=U+000D"},
        {GDK_KEY_Escape, 0, "keyDown: flags=0x0 chars=U+001B plain=U+001B"},
        {GDK_KEY_Up, 0, "keyDown: flags=0x0 chars=U+F700 plain=U+F700"},
        {GDK_KEY_F1, 0, "keyDown: flags=0x0 chars=U+F704 plain=U+F704"},
        {GDK_KEY_Page_Up, 0, "keyDown: flags=0x0 chars=U+F72C plain=U+F72C"},
        {GDK_KEY_A, GDK_SHIFT_MASK, "keyDown: flags=0x20000 chars=U+0041 plain=U+0061"},
        {GDK_KEY_a, GDK_CONTROL_MASK, "keyDown: flags=0x40000 chars=U+0061 plain=U+0061"},
        {GDK_KEY_a, GDK_MOD1_MASK, "keyDown: flags=0x80000 chars=U+0061 plain=U+0061"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        Events().clear();
        PutKey(window, GDK_KEY_PRESS, c.keyval, c.state);
        PutKey(window, GDK_KEY_RELEASE, c.keyval, c.state);
        // The keyUp is the last line of each round. Waiting for it means that a second, unwanted
        // keyDown would already be in the list and fail the comparison.
        ASSERT_TRUE(PumpUntil([] { return EventsOf("keyUp:").size() == 1; }));
        EXPECT_EQ(EventsOf("keyDown:"), std::vector<std::string>{c.line});
    }

    // A modifier key alone changes the flags, down and up.
    Events().clear();
    // An X key event carries the modifiers as they were before it: the press of Shift has state 0
    // and its release still has the Shift mask. The view must be told the flags after the change,
    // so the two lines read 0x20000 and then 0x0, the reverse of the states put in.
    PutKey(window, GDK_KEY_PRESS, GDK_KEY_Shift_L, 0);
    PutKey(window, GDK_KEY_RELEASE, GDK_KEY_Shift_L, GDK_SHIFT_MASK);
    ASSERT_TRUE(PumpUntil([] { return Events().size() >= 2; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"flagsChanged: flags=0x20000",
                                                  "flagsChanged: flags=0x0"}));

    // Scrolling up counts as dy=1 and down as dy=-1, with clicks=0 as no button is involved. The
    // point is flipped like a press's: 200 - 1 - 20 = 179.
    Events().clear();
    PutScroll(window, GDK_SCROLL_UP, 10, 20);
    PutScroll(window, GDK_SCROLL_DOWN, 10, 20);
    ASSERT_TRUE(PumpUntil([] { return Events().size() >= 2; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"scrollWheel: 10,179 clicks=0 flags=0x0 dy=1",
                                                  "scrollWheel: 10,179 clicks=0 flags=0x0 dy=-1"}));
}

TEST_F(GtkWindows, FocusMakesAWindowKeyAndTheCloseRequestRunsPerformClose)
{
    Object* first = ShowRecordingWindow("first", NSMakeRect(100, 300, 200, 100));
    Object* second = MakeWindow("second", NSMakeRect(400, 300, 200, 100), NSTitledWindowMask | NSClosableWindowMask);
    Send<void>(second, S("orderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([second] { return gtk_widget_get_mapped(GtkWindowOf(second)) != FALSE; }));
    ASSERT_EQ(Driver::KeyWindow(), first);
    // The server's own focus change for the first window comes before ours for the second.
    ASSERT_TRUE(PumpUntil([first] { return gtk_window_is_active(GTK_WINDOW(GtkWindowOf(first))) != FALSE; }));
    // Cleared only after the first window's activation has settled. A late focus event for it
    // would otherwise add lines or take the key state back from the second window.
    Log().clear();

    // Giving the focus to the toolkit window alone must move the core's key window, the old one
    // resigning before the new one becomes key.
    GiveSystemFocus(second);
    ASSERT_TRUE(PumpUntil([second] { return Driver::KeyWindow() == second; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"resignKeyWindow first", "becomeKeyWindow second"}));

    // A class name is registered once for the process, so the class is kept in a static and each
    // run of the test only makes a new instance.
    static Class* const observerClass = [] {
        Class* c = AllocateClass("GtkTest_CloseObserver", RootClass());
        AddMethod(c, S("willClose:"), &LogWillClose, "v@:@");
        RegisterClass(c);
        return c;
    }();
    Object* observer = CreateInstance(observerClass);
    // Observing only the second window keeps a close of any other window out of the Log.
    Platform::Foundation::AddObserver(observer, S("willClose:"), NSWindowWillCloseNotification(), second);
    // A window that released itself on closing would be gone when isVisible is asked below; with
    // this off, the reference from MakeWindow lasts until the Release at the end.
    Send<void>(second, S("setReleasedWhenClosed:"), static_cast<signed char>(NO));
    Log().clear();
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    // gdk_event_put queues a copy, which is why the original can be freed at once.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GtkWindowOf(second))));
    event->any.send_event = TRUE;
    gdk_event_put(event);
    gdk_event_free(event);
    ASSERT_TRUE(PumpUntil([] { return !Log().empty(); }));
    EXPECT_EQ(Log().front(), "will close window");
    EXPECT_FALSE(Send<signed char>(second, S("isVisible")));
    EXPECT_FALSE(gtk_widget_get_visible(GtkWindowOf(second))) << "the core's close hides the real window";
    Platform::Foundation::RemoveObserver(observer);
    Release(observer);
    Release(second);
}

TEST_F(GtkWindows, CursorsAreTheNamedOnes)
{
    Object* window = ShowRecordingWindow("cursor", NSMakeRect(0, 0, 300, 200));
    GdkWindow* area = gtk_widget_get_window(AreaOf(window));
    GdkDisplay* display = gdk_window_get_display(area);
    // A function that answers the core's cursor, and the toolkit's name for the same shape.
    struct SCase
    {
        Object* (*cursor)();
        const char* name;
    };
    const SCase cases[] = {
        {&NSCursorClass::pointingHandCursor, "pointer"}, {&NSCursorClass::IBeamCursor, "text"},
        {&NSCursorClass::crosshairCursor, "crosshair"},  {&NSCursorClass::resizeLeftRightCursor, "ew-resize"},
        {&NSCursorClass::openHandCursor, "grab"},        {&NSCursorClass::arrowCursor, "default"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Send<void>(c.cursor(), S("set"));
        // The toolkit keeps one cursor per name and display.
        GdkCursor* expected = gdk_cursor_new_from_name(display, c.name);
        ASSERT_NE(expected, nullptr);
        // Sharing makes a comparison of pointers enough. Nothing is pumped after the set, so the
        // cursor must reach the drawing area's window at once. gdk_window_get_cursor only lends
        // its cursor, while the lookup by name gives a reference, hence the single unref.
        EXPECT_EQ(gdk_window_get_cursor(area), expected);
        g_object_unref(expected);
    }
}

TEST_F(GtkWindows, TheClipboardIsTheDisplays)
{
    // The three escaped bytes are the UTF-8 form of U+2013, so the round trip also covers text
    // beyond ASCII.
    Driver::SetClipboard("copied \xE2\x80\x93 text");
    EXPECT_EQ(Driver::Clipboard(), "copied \xE2\x80\x93 text");
    // Text another client put there, as the toolkit holds it.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "from elsewhere", -1);
    // The answer must be read from the toolkit afresh; a remembered copy of the text set above
    // would fail here.
    EXPECT_EQ(Driver::Clipboard(), "from elsewhere");
}

namespace
{
// What the window lets a window manager do with it (_MOTIF_WM_HINTS), -1 where it leaves that open.
long WindowManagerFunctions(GtkWidget* window)
{
    // The widget must be realized, as it has no GdkWindow before that. The question goes over
    // GDK's own connection, where the server handles requests in order, so hints that GDK has
    // already sent are seen without pumping.
    GdkWindow* shown = gtk_widget_get_window(window);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(shown));
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, gdk_x11_window_get_xid(shown), XInternAtom(display, "_MOTIF_WM_HINTS", False),
                           0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        data == nullptr)
        return -1;
    // Xlib hands out items of format 32 as an array of long, even where a long has 64 bits, so the
    // data is not read as 32-bit integers.
    const auto* hints = reinterpret_cast<const long*>(data);
    // The first word says which of the others count; its first bit is the functions'.
    const long functions = count >= 2 && (hints[0] & 1) != 0 ? hints[1] : -1;
    // Xlib allocated the data, so XFree gives it back, after the functions word has been copied
    // out.
    XFree(data);
    return functions;
}

// Bits of the functions word. A value of 36, for example, has 32 set and neither 8 nor 16, and so
// passes as a utility panel's.
constexpr long kMinimise = 8;
constexpr long kMaximise = 16;
constexpr long kClose = 32;
} // namespace

TEST_F(GtkWindows, StylesAlphaAndChildrenMapOntoTheToolkitsWindows)
{
    struct SCase
    {
        unsigned style;
        bool decorated;
        bool resizable;
        GdkWindowTypeHint hint;
    };
    // Each mask is tried for its own effect: the title brings the decoration, only the resizable
    // mask makes the window resizable, and only the utility mask changes the type hint.
    const SCase cases[] = {
        {0, false, false, GDK_WINDOW_TYPE_HINT_NORMAL},
        {NSTitledWindowMask | NSClosableWindowMask, true, false, GDK_WINDOW_TYPE_HINT_NORMAL},
        {NSTitledWindowMask | NSUtilityWindowMask, true, false, GDK_WINDOW_TYPE_HINT_UTILITY},
        {NSTitledWindowMask | NSResizableWindowMask, true, true, GDK_WINDOW_TYPE_HINT_NORMAL},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.style);
        Object* window = MakeWindow("styled", NSMakeRect(100, 300, 200, 100), c.style);
        // The GtkWindow is null until the window is first shown, so it is looked up only after
        // this.
        Send<void>(window, S("orderFront:"), static_cast<Object*>(nullptr));
        GtkWindow* shown = GTK_WINDOW(GtkWindowOf(window));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(gtk_window_get_decorated(shown) != FALSE, c.decorated);
        EXPECT_EQ(gtk_window_get_resizable(shown) != FALSE, c.resizable);
        EXPECT_EQ(gtk_window_get_type_hint(shown), c.hint);
        // A utility panel has no minimise or maximise button, and can still be closed.
        const long functions = WindowManagerFunctions(GTK_WIDGET(shown));
        if (c.hint == GDK_WINDOW_TYPE_HINT_UTILITY)
        {
            // The answer -1 has every bit set and would pass the check for the close bit, so it is
            // ruled out first.
            ASSERT_GE(functions, 0);
            EXPECT_EQ(functions & (kMinimise | kMaximise), 0);
            EXPECT_NE(functions & kClose, 0);
        }
        else
            EXPECT_EQ(functions, -1);
        Release(window);
    }

    // Core frames count up from the screen's bottom, the toolkit's down from its top: the screen's
    // height, whatever the server made it, links the two.
    GdkRectangle screen{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    const int height = screen.height;
    ASSERT_GE(height, 500) << "the windows below fit a screen of 500 pixels";
    Object* parent = ShowRecordingWindow("parent", NSMakeRect(100, 300, 200, 100));
    gint x = 0;
    // On a screen 768 high, the parent's frame from 300 to 400 above the bottom has its top at 768
    // - 300 - 100 = 368 in GDK's count.
    gint y = 0;
    gdk_window_get_origin(gtk_widget_get_window(AreaOf(parent)), &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, height - 300 - 100);

    // A titled child keeps a window of its own, above its parent's and left out of the taskbar.
    Object* panel = MakeWindow("panel", NSMakeRect(400, 320, 60, 40), NSTitledWindowMask);
    Send<void>(panel, S("setAlphaValue:"), 0.5f);
    // Adding the panel to a shown parent must itself show it, as no orderFront: is sent; the same
    // goes for the borderless child below.
    Send<void>(parent, S("addChildWindow:ordered:"), panel, static_cast<int>(NSWindowAbove));
    ASSERT_TRUE(PumpUntil([panel] { return GtkWindowOf(panel) != nullptr && gtk_widget_get_mapped(GtkWindowOf(panel)); }));
    EXPECT_NE(GtkWindowOf(panel), GtkWindowOf(parent));
    // Half becomes 128 of 255, about 0.502, which lies within the tolerance of one step.
    EXPECT_NEAR(gtk_widget_get_opacity(GtkWindowOf(panel)), 0.5, 1.0 / 255.0) << "the toolkit keeps 8 bits";
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(GtkWindowOf(panel))), GTK_WINDOW(GtkWindowOf(parent)));
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(GtkWindowOf(panel))));
    EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(GtkWindowOf(parent))));

    // A borderless child lies inside its parent's window, over the parent's drawing, where its frame
    // puts it.
    Object* child = MakeWindow("child", NSMakeRect(120, 320, 50, 40), 0);
    Send<void>(parent, S("addChildWindow:ordered:"), child, static_cast<int>(NSWindowAbove));
    ASSERT_TRUE(PumpUntil([child] { return AreaOf(child) != nullptr && gtk_widget_get_mapped(AreaOf(child)); }));
    EXPECT_EQ(GtkWindowOf(child), GtkWindowOf(parent));
    EXPECT_EQ(gtk_widget_get_toplevel(AreaOf(child)), GtkWindowOf(parent));
    // The place inside the parent is settled by the toolkit's layout, so it is awaited. x and y
    // are captured by reference so that a failure prints the last origin read.
    ASSERT_TRUE(PumpUntil([child, height, &x, &y] {
        gdk_window_get_origin(gtk_widget_get_window(AreaOf(child)), &x, &y);
        return x == 120 && y == height - 320 - 40;
    })) << x << "," << y;
    EXPECT_EQ(gdk_window_get_width(gtk_widget_get_window(AreaOf(child))), 50);
    EXPECT_EQ(gdk_window_get_height(gtk_widget_get_window(AreaOf(child))), 40);

    // The user moves the parent (here the toolkit itself does): the core follows, and the child with it.
    gtk_window_move(GTK_WINDOW(GtkWindowOf(parent)), 300, 200);
    // The core learns of the move from the toolkit's event, so its frame changes only while the
    // loop turns.
    ASSERT_TRUE(PumpUntil([parent, height] {
        const NSRect frame = Send<NSRect>(parent, S("frame"));
        return frame.origin.x == 300.0f && frame.origin.y == static_cast<float>(height - 200 - 100);
    }));
    // The child keeps its distance of 20,20 from the parent's origin: 120 - 100 and 320 - 300
    // before the move, so 300 + 20 across and 20 above the parent's new bottom.
    const NSRect childFrame = Send<NSRect>(child, S("frame"));
    EXPECT_EQ(childFrame.origin.x, 320.0f);
    EXPECT_EQ(childFrame.origin.y, static_cast<float>(height - 200 - 100 + 20));
    // On a screen 768 high, the parent's top goes from 368 to 200, up by 168, and the child's from
    // 408 to 240.
    ASSERT_TRUE(PumpUntil([child, height, &x, &y] {
        gdk_window_get_origin(gtk_widget_get_window(AreaOf(child)), &x, &y);
        // The child's top went up by as much as the parent's, from height - 300 - 100 to 200.
        return x == 320 && y == (height - 320 - 40) - (height - 300 - 100 - 200);
    })) << x << "," << y;

    // Hidden with its parent, and shown again above the parent's drawing.
    Send<void>(parent, S("orderOut:"), static_cast<Object*>(nullptr));
    // Checked without pumping: orderOut: on the parent must have hidden the child's area by the
    // time it returns.
    EXPECT_FALSE(gtk_widget_get_visible(AreaOf(child)));
    Send<void>(parent, S("orderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([child] { return gtk_widget_get_mapped(AreaOf(child)) != FALSE; }));

    // Detached, each is a window of its own again, the borderless one where its frame is.
    Send<void>(parent, S("removeChildWindow:"), child);
    Send<void>(parent, S("removeChildWindow:"), panel);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(GtkWindowOf(panel))), nullptr);
    ASSERT_NE(GtkWindowOf(child), GtkWindowOf(parent));
    EXPECT_EQ(gtk_widget_get_toplevel(AreaOf(child)), GtkWindowOf(child));
    // The child's new window may not be mapped yet, so the origin is read only once it is. The
    // place expected is the one it followed its parent to, not the one it was made with.
    ASSERT_TRUE(PumpUntil([child, height, &x, &y] {
        if (!gtk_widget_get_mapped(AreaOf(child)))
            return false;
        gdk_window_get_origin(gtk_widget_get_window(AreaOf(child)), &x, &y);
        return x == 320 && y == (height - 320 - 40) - (height - 300 - 100 - 200);
    })) << x << "," << y;
    Release(child);
    Release(panel);
}
