/*
 * Implements the NSWindow class as plain functions bound to Objective-C selectors, all working on
 * the SWindow state that WindowOf finds for an object. A geometry change is stored first, then
 * passed to the native peer if one exists, and then carried on to the views and child windows.
 * Ordering and key status live in App(): its window list runs from front to back, and its
 * keyWindow is handed to another window when the key window goes off screen. Events come in
 * through sendEvent:, which routes the mouse by hit test or by the view that took the button down,
 * and keys to the first responder. DefineWindowMethods fills the class's method table, so it has
 * to run before any of these messages is sent.
 */
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/PixelRule.h"
#include "Platform/Carbon/Windows.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

// The key under which the window state hangs on the object. WindowOf reads through it and
// WindowDealloc both reads and deletes through it, so they must agree.
constexpr const char* kWindowIvar = "_NSWindow";

// Registers the name on each call; KeyViews keeps its selector in a static instead, because it
// sends it once per view.
Selector WindowSel(const char* name)
{
    return Selector::Register(name);
}

// The utility bit is tested first, so a window that is both utility and titled gets 16, not 22. A
// window with neither bit has no band.
CGFloat TitleBand(unsigned style)
{
    if ((style & NSUtilityWindowMask) != 0)
        return 16.0f;
    return (style & NSTitledWindowMask) != 0 ? 22.0f : 0.0f;
}

// The origin is the bottom-left corner, so taking the band off the top leaves it alone: a titled
// frame of 300 by 200 at (10, 20) has a content of 300 by 178 at (10, 20). The band is capped by
// the frame's height, so a titled frame 10 high gives a content height of 0, not -12.
NSRect ContentRectFor(NSRect frame, unsigned style)
{
    const CGFloat band = std::min(TitleBand(style), std::max(frame.size.height, 0.0f));
    return NSRect{frame.origin, {frame.size.width, frame.size.height - band}};
}

// Undoes ContentRectFor as long as the frame is at least as tall as its band: a titled content
// height of 178 gives back 200.
NSRect FrameRectFor(NSRect content, unsigned style)
{
    return NSRect{content.origin, {content.size.width, content.size.height + TitleBand(style)}};
}

NSRect ContentRectOf(const SWindow& window)
{
    return ContentRectFor(window.frame, window.style);
}

// Sizes the frame view and the content view after a change of the window's frame; the content
// view's own notification comes from its frame change.
void LayOut(Object* self)
{
    SWindow* window = WindowOf(self);
    const NSRect content = ContentRectOf(*window);
    // The frame view covers the whole window in its own coordinates. The content view also starts
    // at (0, 0) within it, since the band lies above the content and there are no side or bottom
    // borders.
    Runtime::Send<void>(window->frameView, WindowSel("setFrame:"),
                        NSRect{{0.0f, 0.0f}, window->frame.size});
    if (window->contentView != nullptr)
        Runtime::Send<void>(window->contentView, WindowSel("setFrame:"), NSRect{{0.0f, 0.0f}, content.size});
    Invalidate(self, SPixelRect{0, 0, ContentWidth(self), ContentHeight(self)});
}

// A window made for a host's toolbox window is the one the host already made through the kit and
// left in the toolbox record: the fresh receiver is dropped for it. The slot is read and retained
// before the receiver goes, in case the two are one.
Object* WindowInitWithWindowRef(Object* self, Selector, WindowRef ref)
{
    Object* native = static_cast<Object*>(Platform::Carbon::GetNativeWindow(ref));
    if (native != nullptr)
        Runtime::Retain(native);
    // When the record holds no window the receiver still goes and the result is null, so a caller
    // has to use the returned object and not the one it sent the message to.
    Runtime::Release(self);
    return native;
}

// The toolbox's ActivateWindow comes here, as the toolbox may not know the kit.
void ActivateNativeWindow(void* native)
{
    // Sent as a message and not called directly, so that a subclass's override is what runs.
    Runtime::Send<void>(static_cast<Object*>(native), WindowSel("makeKeyAndOrderFront:"),
                        static_cast<Object*>(nullptr));
}

// Builds the state of a new window from its content rectangle; the backing and defer arguments are
// ignored. The window is not put in App().windows here: that happens when OrderWindow first brings
// it in.
Object* WindowInitWithContentRect(Object* self, Selector, NSRect content, unsigned style, unsigned, signed char)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return self;
    window->style = style;
    window->frame = FrameRectFor(content, style);
    // Numbers count up across the application, and WindowOrderWindowRelativeTo finds a window by
    // this number.
    window->number = App().nextWindowNumber++;
    // The window itself stands as first responder whenever no view has the focus;
    // WindowMakeFirstResponder falls back to the same value.
    window->firstResponder = self;
    window->frameView = Runtime::Send<Object*>(Runtime::CreateInstance(Runtime::LookupClass("_WindowFrameView")),
                                               WindowSel("initWithFrame:"), NSRect{{0.0f, 0.0f}, window->frame.size});
    // The frame view is the root of the tree and has no superview to learn its window from, so the
    // link is set by hand before the content view goes in.
    ViewOf(window->frameView)->window = self;
    Object* contentView = Runtime::Send<Object*>(Runtime::CreateInstance(ViewClass()), WindowSel("initWithFrame:"),
                                                 NSRect{{0.0f, 0.0f}, content.size});
    window->contentView = contentView;
    Runtime::Send<void>(window->frameView, WindowSel("addSubview:"), contentView);
    // The frame view's subview list now holds the content view. The contentView field is a
    // borrowed pointer, which is why WindowDealloc clears it without a release.
    Runtime::Release(contentView);
    return self;
}

// A receiver without window state counts as style 0, so it gets the rectangle back unchanged.
NSRect WindowContentRectForFrameRect(Object* self, Selector, NSRect frame)
{
    const SWindow* window = WindowOf(self);
    return ContentRectFor(frame, window != nullptr ? window->style : 0);
}

NSRect WindowFrameRectForContentRect(Object* self, Selector, NSRect content)
{
    const SWindow* window = WindowOf(self);
    return FrameRectFor(content, window != nullptr ? window->style : 0);
}

// With no window state the answer is a neutral value, here NSZeroRect. The getters below do the
// same with null, 0, NO, or 1.0 for the alpha.
NSRect WindowFrame(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->frame : NSZeroRect;
}

// Shifts each child by the distance its parent moved: if the parent goes from (100, 100) to (130,
// 90), a child at (200, 50) lands on (230, 40). The message makes each child move its own children
// in turn. The loop runs over a copy, because an override may change the child list meanwhile.
void MoveChildren(Object* self, CGFloat dx, CGFloat dy)
{
    for (Object* child : std::vector<Object*>(WindowOf(self)->children))
    {
        const NSRect frame = WindowOf(child)->frame;
        Runtime::Send<void>(child, WindowSel("setFrameOrigin:"), NSPoint{frame.origin.x + dx, frame.origin.y + dy});
    }
}

// Does the full work of a frame change; the display flag is ignored. An equal frame returns at
// once, so it causes no layout and no notification.
void WindowSetFrameDisplay(Object* self, Selector, NSRect frame, signed char)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || NSEqualRects(window->frame, frame))
        return;
    const NSRect previous = window->frame;
    // Stored before the peer is told, since ScreenContentPixels is given only the window and has
    // to find the new frame in its state.
    window->frame = frame;
    if (IWindowPeer* peer = ExistingPeerOf(self))
        peer->SetContentRect(ScreenContentPixels(self));
    LayOut(self);
    MoveChildren(self, frame.origin.x - previous.origin.x, frame.origin.y - previous.origin.y);
    // Posted last, so observers find the views and children already in place. A pure move posts
    // nothing.
    if (frame.size.width != previous.size.width || frame.size.height != previous.size.height)
        Foundation::PostNotification(NSWindowDidResizeNotification(), self);
}

// A move leaves the sizes alone, so this skips LayOut and the resize notification and only tells
// the peer and the children.
void WindowSetFrameOrigin(Object* self, Selector, NSPoint origin)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    const NSPoint previous = window->frame.origin;
    window->frame.origin = origin;
    if (IWindowPeer* peer = ExistingPeerOf(self))
        peer->SetContentRect(ScreenContentPixels(self));
    MoveChildren(self, origin.x - previous.x, origin.y - previous.y);
}

void WindowSetContentSize(Object* self, Selector, NSSize size)
{
    const SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    // The top-left corner stays where it is.
    NSRect frame = FrameRectFor(NSRect{window->frame.origin, size}, window->style);
    // The origin is at the bottom, so it has to drop by as much as the height grows. A titled
    // frame at y 100 with height 200 has its top at 300; a new content height of 278 makes the
    // frame 300 high, and y becomes 100 + 200 - 300 = 0.
    frame.origin.y = window->frame.origin.y + window->frame.size.height - frame.size.height;
    // Goes through the setter, so that the peer, the layout, the children and the notification are
    // all dealt with there.
    Runtime::Send<void>(self, WindowSel("setFrame:display:"), frame, static_cast<signed char>(YES));
}

// Uses the first screen in the list and does nothing without one. Rounding down keeps the origin
// on whole points: a window 301 wide on a screen 1440 wide at x 0 gives 569.5, so x is 569.
void WindowCenter(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    Object* first = Foundation::ArrayObjectAt(NSScreenClass::screens(), 0);
    if (window == nullptr || first == nullptr)
        return;
    const NSRect screen = Runtime::Send<NSRect>(first, WindowSel("frame"));
    const NSPoint origin{std::floor(screen.origin.x + (screen.size.width - window->frame.size.width) / 2.0f),
                         std::floor(screen.origin.y + (screen.size.height - window->frame.size.height) / 2.0f)};
    Runtime::Send<void>(self, WindowSel("setFrameOrigin:"), origin);
}

Object* WindowContentView(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->contentView : nullptr;
}

// Swaps the content view; null is accepted and leaves the window without one. The new view is
// retained across the swap, because leaving its old superview may drop the last reference to it.
void WindowSetContentView(Object* self, Selector selector, Object* view)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || view == window->contentView)
        return;
    // Checked before anything changes, so a misuse leaves the old content view in place.
    if (view != nullptr && ViewOf(view) == nullptr)
    {
        Foundation::ReportMisuseOf(self, selector, "the content view is not a view");
        return;
    }
    // Taken from wherever it was first: it may be a subview of the old content view.
    Runtime::Retain(view);
    if (view != nullptr)
        Runtime::Send<void>(view, WindowSel("removeFromSuperview"));
    // The field is emptied before the old view is taken out, so code run by the removal finds no
    // content view instead of one that is on its way out.
    Object* old = std::exchange(window->contentView, nullptr);
    if (old != nullptr)
        Runtime::Send<void>(old, WindowSel("removeFromSuperview"));
    window->contentView = view;
    if (view != nullptr)
    {
        // Sized before it joins the tree, so the view is already at its final size when it is
        // added.
        Runtime::Send<void>(view, WindowSel("setFrame:"), NSRect{{0.0f, 0.0f}, ContentRectOf(*window).size});
        Runtime::Send<void>(window->frameView, WindowSel("addSubview:"), view);
    }
    // Ends the retain from above; from here on the frame view's subview list keeps the view.
    Runtime::Release(view);
    Invalidate(self, SPixelRect{0, 0, ContentWidth(self), ContentHeight(self)});
}

Object* WindowTitle(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->title : nullptr;
}

void WindowSetTitle(Object* self, Selector, Object* title)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    // The new title is retained before the old one is released, so setting the title that is
    // already there does not free it midway.
    Runtime::Release(std::exchange(window->title, Runtime::Retain(title)));
    if (IWindowPeer* peer = ExistingPeerOf(self))
    {
        const char* utf8 = Foundation::StringUTF8(title);
        // The peer gets an empty string when there is no UTF-8 text to show, while the stored
        // title stays as it was given.
        peer->SetTitle(utf8 != nullptr ? utf8 : "");
    }
}

CGFloat WindowAlphaValue(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->alpha : 1.0f;
}

void WindowSetAlphaValue(Object* self, Selector, CGFloat alpha)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    // Limits the value to 0 through 1, so 1.5 becomes 1 and -0.2 becomes 0. The test is written as
    // >= because it fails for NaN, which therefore ends up as 0 as well.
    window->alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    if (IWindowPeer* peer = ExistingPeerOf(self))
        peer->SetAlpha(window->alpha);
}

int WindowLevel(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->level : 0;
}

// Setting the level it already has does nothing, so it does not bring the window forward.
void WindowSetLevel(Object* self, Selector, int level)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || window->level == level)
        return;
    window->level = level;
    if (IWindowPeer* peer = ExistingPeerOf(self))
        peer->SetLevel(level);
    // The place in App().windows depends on the level, so a visible window is put in again, at the
    // front of its new level. A hidden one gets its place when it is next ordered in.
    if (window->visible)
        OrderWindow(self, NSWindowAbove, nullptr);
}

// The flag comes as a signed char, and anything other than NO counts as true; the other flag
// setters treat theirs the same way.
void WindowSetHasShadow(Object* self, Selector, signed char has)
{
    if (SWindow* window = WindowOf(self))
        window->hasShadow = has != NO;
}

void WindowSetExcludedFromWindowsMenu(Object* self, Selector, signed char excluded)
{
    if (SWindow* window = WindowOf(self))
        window->excludedFromWindowsMenu = excluded != NO;
}

// With no window to relate to, OrderWindow puts this one in front of the others of its level.
void WindowOrderFront(Object* self, Selector, Object*)
{
    OrderWindow(self, NSWindowAbove, nullptr);
}

void WindowOrderOut(Object* self, Selector, Object*)
{
    OrderWindow(self, NSWindowOut, nullptr);
}

// The order matters: makeKeyWindow refuses a window that is not visible, so the window has to be
// ordered in first.
void WindowMakeKeyAndOrderFront(Object* self, Selector, Object* sender)
{
    Runtime::Send<void>(self, WindowSel("orderFront:"), sender);
    Runtime::Send<void>(self, WindowSel("makeKeyWindow"));
}

// Turns a window number into a window by searching those on screen. An unknown number, or the
// window's own, leaves the relative null, and OrderWindow then places the window by level.
void WindowOrderWindowRelativeTo(Object* self, Selector, int place, int otherNumber)
{
    Object* relative = nullptr;
    for (Object* other : App().windows)
    {
        if (WindowOf(other)->number == otherNumber && other != self)
            relative = other;
    }
    OrderWindow(self, place, relative);
}

signed char WindowIsVisible(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr && window->visible ? YES : NO;
}

int WindowNumber(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->number : 0;
}

signed char WindowIsKeyWindow(Object* self, Selector)
{
    return App().keyWindow == self ? YES : NO;
}

// Moves key status here from the current key window. A hidden window, one that is key already, and
// one whose canBecomeKeyWindow says NO are left as they are.
void WindowMakeKeyWindow(Object* self, Selector)
{
    SApplication& app = App();
    const SWindow* window = WindowOf(self);
    if (window == nullptr || !window->visible || app.keyWindow == self ||
        Runtime::Send<signed char>(self, WindowSel("canBecomeKeyWindow")) == NO)
        return;
    // Cleared before the old window hears of it, so an override of resignKeyWindow that asks
    // isKeyWindow already gets NO.
    if (Object* old = std::exchange(app.keyWindow, nullptr))
    {
        Runtime::Send<void>(old, WindowSel("resignKeyWindow"));
        Invalidate(old, SPixelRect{0, 0, ContentWidth(old), ContentHeight(old)});
    }
    // Set before becomeKeyWindow is sent, so the window finds itself key inside that call.
    app.keyWindow = self;
    Invalidate(self, SPixelRect{0, 0, ContentWidth(self), ContentHeight(self)});
    Runtime::Send<void>(self, WindowSel("becomeKeyWindow"));
    // Asked again because an override of becomeKeyWindow may have passed key status on; the peer
    // is only told when this window still has it.
    if (IWindowPeer* peer = ExistingPeerOf(self); peer != nullptr && App().keyWindow == self)
        peer->RequestKey();
}

// Titled windows and panels of any style can take key status. Callers ask by message, so a
// subclass can answer otherwise.
signed char WindowCanBecomeKeyWindow(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    if (window == nullptr)
        return NO;
    return (window->style & NSTitledWindowMask) != 0 || Runtime::IsKindOfClass(self, Runtime::LookupClass("NSPanel"))
               ? YES
               : NO;
}

// The default for becomeKeyWindow, resignKeyWindow and recalculateKeyViewLoop: the messages find a
// method, and subclasses can put their own in its place.
void WindowNothing(Object*, Selector) {}

Object* WindowFirstResponder(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->firstResponder : nullptr;
}

// Moves the focus in two steps. If the old responder refuses to resign, nothing moves and the
// answer is NO. Once it has resigned, the window itself is the responder, and it stays so when the
// new one refuses; the answer is NO then too, but the old responder has lost the focus.
signed char WindowMakeFirstResponder(Object* self, Selector, Object* responder)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return NO;
    if (responder == window->firstResponder)
        return YES;
    // Focus shows (rings, carets), so both ends of the change are drawn again.
    for (Object* view : {window->firstResponder, responder})
    {
        // A responder need not be a view, and the window itself often is one; only views of this
        // window have an area to redraw.
        if (ViewOf(view) != nullptr && ViewOf(view)->window == self)
            Invalidate(self, VisiblePixels(view));
    }
    if (Object* old = window->firstResponder;
        old != nullptr && Runtime::Send<signed char>(old, WindowSel("resignFirstResponder")) == NO)
        return NO;
    // Set before the new responder is asked, so during becomeFirstResponder the old one is no
    // longer on record.
    window->firstResponder = self;
    if (responder == nullptr || responder == self)
        return YES;
    if (Runtime::Send<signed char>(responder, WindowSel("acceptsFirstResponder")) != NO &&
        Runtime::Send<signed char>(responder, WindowSel("becomeFirstResponder")) != NO)
    {
        window->firstResponder = responder;
        return YES;
    }
    return NO;
}

Object* WindowParentWindow(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->parent : nullptr;
}

// Undoes both halves of the link, the entry in the list and the child's parent pointer. Neither
// holds a reference, so a link left standing would outlive the window it points to. A child of
// some other window is left alone.
void WindowRemoveChildWindow(Object* self, Selector, Object* child)
{
    SWindow* window = WindowOf(self);
    SWindow* childState = WindowOf(child);
    if (window == nullptr || childState == nullptr || childState->parent != self)
        return;
    window->children.erase(std::remove(window->children.begin(), window->children.end(), child),
                           window->children.end());
    childState->parent = nullptr;
    if (IWindowPeer* peer = ExistingPeerOf(child))
        peer->SetParent(nullptr);
}

// Links the child to this window without retaining it, after taking it from any earlier parent.
void WindowAddChildWindow(Object* self, Selector selector, Object* child, int place)
{
    SWindow* window = WindowOf(self);
    SWindow* childState = WindowOf(child);
    if (window == nullptr || childState == nullptr || child == self)
        return;
    // Walks from this window up to the topmost parent. Meeting the child on the way would mean a
    // ring, and MoveChildren and OrderWindow, which go down through the children, would never come
    // to an end in one.
    for (Object* w = self; w != nullptr; w = WindowOf(w)->parent)
    {
        if (w == child)
        {
            Foundation::ReportMisuseOf(self, selector, "a window cannot become a child of its own child");
            return;
        }
    }
    // Done even when the earlier parent is this same window, so the child does not stand in the
    // list twice.
    if (childState->parent != nullptr)
        WindowRemoveChildWindow(childState->parent, selector, child);
    childState->parent = self;
    window->children.push_back(child);
    if (IWindowPeer* peer = ExistingPeerOf(child))
        peer->SetParent(PeerOf(self));
    // A visible parent brings the child on screen at once. Any place other than NSWindowBelow is
    // taken as above.
    if (window->visible)
        OrderWindow(child, place == NSWindowBelow ? NSWindowBelow : NSWindowAbove, self);
}

// Null detaches the window. Otherwise the work goes to the parent's addChildWindow:ordered:, so
// the ring check and the removal from an old parent happen there.
void WindowSetParentWindow(Object* self, Selector selector, Object* parent)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    if (parent == nullptr)
    {
        if (window->parent != nullptr)
            WindowRemoveChildWindow(window->parent, selector, self);
        return;
    }
    Runtime::Send<void>(parent, WindowSel("addChildWindow:ordered:"), self, static_cast<int>(NSWindowAbove));
}

// Base coordinates start at the frame's bottom-left corner, so the change is a plain shift: in a
// window at (100, 50), the base point (10, 20) is (110, 70) on the screen.
NSPoint WindowConvertBaseToScreen(Object* self, Selector, NSPoint point)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? NSPoint{point.x + window->frame.origin.x, point.y + window->frame.origin.y} : point;
}

NSPoint WindowConvertScreenToBase(Object* self, Selector, NSPoint point)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? NSPoint{point.x - window->frame.origin.x, point.y - window->frame.origin.y} : point;
}

// Takes the pointer's present position, not that of an event, so the result may well lie outside
// the window.
NSPoint WindowMouseLocationOutsideOfEventStream(Object* self, Selector selector)
{
    return WindowConvertScreenToBase(self, selector, NSEventClass::mouseLocation());
}

// Announces the close, orders the window out and, if asked to, gives up one reference.
void WindowClose(Object* self, Selector)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || window->closing)
        return;
    // Holds the window through the notification and the ordering, where other code may drop its
    // last reference.
    Runtime::Retain(self);
    // Makes a nested close, such as one from an observer of the notification, return at once. It
    // is reset below so that a window kept after closing can be closed again later.
    window->closing = true;
    Foundation::PostNotification(NSWindowWillCloseNotification(), self);
    OrderWindow(self, NSWindowOut, nullptr);
    window->closing = false;
    if (window->releasedWhenClosed)
        Runtime::Release(self);
    // May free the window, so nothing touches it or its state after this.
    Runtime::Release(self);
}

void WindowPerformClose(Object* self, Selector, Object*)
{
    Runtime::Send<void>(self, WindowSel("close"));
}

void WindowSetReleasedWhenClosed(Object* self, Selector, signed char released)
{
    if (SWindow* window = WindowOf(self))
        window->releasedWhenClosed = released != NO;
}

signed char WindowIsReleasedWhenClosed(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr && window->releasedWhenClosed ? YES : NO;
}

// The views that can take the keyboard, in reading order: by rows of their top edge, then from the
// left.
std::vector<Object*> KeyViews(Object* self)
{
    struct SEntry
    {
        SPixelRect at;
        std::size_t order;
        Object* view;
    };
    std::vector<SEntry> entries;
    // A depth-first walk with its own stack. It starts at the content view, which may be null, and
    // the test in the loop covers that.
    std::vector<Object*> stack{WindowOf(self)->contentView};
    static const Selector canBecomeKeyView = WindowSel("canBecomeKeyView");
    while (!stack.empty())
    {
        Object* view = stack.back();
        stack.pop_back();
        // A hidden view drops out with everything below it, since its subviews are never pushed.
        if (view == nullptr || IsHidden(view))
            continue;
        if (Runtime::Send<signed char>(view, canBecomeKeyView) != NO)
            entries.push_back(SEntry{ContentPixels(view), entries.size(), view});
        const std::vector<Object*> subviews = Subviews(view);
        // Pushed in reverse so that the first subview comes off the stack first. Views at the same
        // spot therefore keep their subview order, which the stable sort below preserves.
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
            stack.push_back(*it);
    }
    // Pixel rows count downwards, so a smaller y is higher up. Views at (80, 10), (10, 40) and
    // (10, 10) come out as (10, 10), (80, 10), (10, 40).
    std::stable_sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
        return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
    });
    std::vector<Object*> views;
    for (const SEntry& entry : entries)
        views.push_back(entry.view);
    return views;
}

// Moves the focus one step through KeyViews and wraps at both ends. When the first responder is
// not among those views, a forward step takes the first one and a backward step the last.
void SelectKeyView(Object* self, bool forward)
{
    const std::vector<Object*> views = KeyViews(self);
    if (views.empty())
        return;
    const auto current = std::find(views.begin(), views.end(), WindowOf(self)->firstResponder);
    std::size_t index = 0;
    if (current != views.end())
    {
        const std::size_t at = static_cast<std::size_t>(current - views.begin());
        // Adding size - 1 steps back without the unsigned index going below zero: with three
        // views, going back from 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives 3 % 3 =
        // 0.
        index = forward ? (at + 1) % views.size() : (at + views.size() - 1) % views.size();
    }
    else if (!forward)
    {
        index = views.size() - 1;
    }
    Runtime::Send<signed char>(self, WindowSel("makeFirstResponder:"), views[index]);
}

void WindowSelectNextKeyView(Object* self, Selector, Object*)
{
    SelectKeyView(self, true);
}

void WindowSelectPreviousKeyView(Object* self, Selector, Object*)
{
    SelectKeyView(self, false);
}

// KeyViews works the order out anew at each step, whatever this flag says.
void WindowSetAutorecalculatesKeyViewLoop(Object* self, Selector, signed char on)
{
    if (SWindow* window = WindowOf(self))
        window->autorecalculatesKeyViewLoop = on != NO;
}

// Makes each button on first request and then hands out the same one; the window owns it until
// dealloc. The kind is checked first because it is used as an index into standardButtons.
Object* WindowStandardWindowButton(Object* self, Selector, int kind)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || kind < NSWindowCloseButton || kind > NSWindowZoomButton)
        return nullptr;
    Object*& button = window->standardButtons[kind];
    if (button == nullptr)
        button = Runtime::Send<Object*>(Runtime::CreateInstance(Runtime::LookupClass("NSButton")),
                                        WindowSel("initWithFrame:"), NSMakeRect(0.0f, 0.0f, 14.0f, 16.0f));
    return button;
}

// Handles keys sent to the window itself, as happens when it is its own first responder: tabs move
// the focus, and Return goes to the default button.
void WindowKeyDown(Object* self, Selector, Object* event)
{
    const SWindow* window = WindowOf(self);
    Object* characters = Runtime::Send<Object*>(event, WindowSel("charactersIgnoringModifiers"));
    const bool shift = (Runtime::Send<unsigned>(event, WindowSel("modifierFlags")) & NSShiftKeyMask) != 0;
    // A backward step can come as a tab with the shift flag or as the character \x19, so either
    // one is enough to turn the direction.
    if (Foundation::StringEquals(characters, "\t") || Foundation::StringEquals(characters, "\x19"))
    {
        SelectKeyView(self, !shift && !Foundation::StringEquals(characters, "\x19"));
        return;
    }
    // The character \x03, which AppKit uses for the Enter key, counts as Return.
    const bool isReturn = Foundation::StringEquals(characters, "\r") || Foundation::StringEquals(characters, "\x03");
    // Return clicks the default button; other keys end here.
    if (window != nullptr && isReturn && window->defaultButtonCell != nullptr &&
        Runtime::RespondsToSelector(window->defaultButtonCell, WindowSel("performClick:")))
        Runtime::Send<void>(window->defaultButtonCell, WindowSel("performClick:"), self);
}

Object* WindowDefaultButtonCell(Object* self, Selector)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr ? window->defaultButtonCell : nullptr;
}

// The window keeps a reference to the cell, with the same order of retain and release as in
// WindowSetTitle.
void WindowSetDefaultButtonCell(Object* self, Selector, Object* cell)
{
    if (SWindow* window = WindowOf(self))
        Runtime::Release(std::exchange(window->defaultButtonCell, Runtime::Retain(cell)));
}

// Sends the same message on to the content view. A NO makes WindowSendEvent go on and deliver the
// key as an ordinary keyDown:.
signed char WindowPerformKeyEquivalent(Object* self, Selector selector, Object* event)
{
    const SWindow* window = WindowOf(self);
    return window != nullptr && window->contentView != nullptr
               ? Runtime::Send<signed char>(window->contentView, selector, event)
               : NO;
}

void WindowDisplayIfNeeded(Object* self, Selector)
{
    DisplayWindow(self);
}

// Gives the slot in mouseDownViews: 0 for the left button, 1 for the right, 2 for the others. With
// a slot each, gestures of different buttons can overlap.
int ButtonIndex(unsigned type)
{
    switch (type)
    {
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSRightMouseDragged:
        return 1;
    case NSOtherMouseDown:
    case NSOtherMouseUp:
    case NSOtherMouseDragged:
        return 2;
    default:
        return 0;
    }
}

// Gives null for types other than down, up and drag. MouseDown and MouseDragOrUp register the
// result directly, so they must only be called with those types, as WindowSendEvent does.
const char* MouseSelector(unsigned type)
{
    switch (type)
    {
    case NSLeftMouseDown:
        return "mouseDown:";
    case NSLeftMouseUp:
        return "mouseUp:";
    case NSLeftMouseDragged:
        return "mouseDragged:";
    case NSRightMouseDown:
        return "rightMouseDown:";
    case NSRightMouseUp:
        return "rightMouseUp:";
    case NSRightMouseDragged:
        return "rightMouseDragged:";
    case NSOtherMouseDown:
        return "otherMouseDown:";
    case NSOtherMouseUp:
        return "otherMouseUp:";
    case NSOtherMouseDragged:
        return "otherMouseDragged:";
    default:
        return nullptr;
    }
}

// The frame view starts at the window's own origin, so the event's location needs no conversion
// before the hit test. The result is null where no view is hit. The window must have its state and
// frame view.
Object* HitView(Object* self, Object* event)
{
    const SWindow* window = WindowOf(self);
    const NSPoint where = Runtime::Send<NSPoint>(event, WindowSel("locationInWindow"));
    return Runtime::Send<Object*>(window->frameView, WindowSel("hitTest:"), where);
}

// Activates the window if need be, moves the focus, and then delivers the click to the view under
// the pointer.
void MouseDown(Object* self, Object* event, unsigned type)
{
    SWindow* window = WindowOf(self);
    Object* hit = HitView(self, event);
    const bool wasKey = App().keyWindow == self;
    const bool canBecomeKey = Runtime::Send<signed char>(self, WindowSel("canBecomeKeyWindow")) != NO;
    // A window that cannot become key skips this step, so its views get the click even though the
    // window stays inactive.
    if (!wasKey && canBecomeKey)
    {
        Runtime::Send<void>(self, WindowSel("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        // The click that activates a window is its own unless the view wants it.
        if (hit == nullptr || Runtime::Send<signed char>(hit, WindowSel("acceptsFirstMouse:"), event) == NO)
            return;
    }
    if (hit == nullptr)
        return;
    // Only the left button moves the focus. The answer is not looked at: the view gets the click
    // even if the focus stays where it was.
    if (type == NSLeftMouseDown && hit != window->firstResponder &&
        Runtime::Send<signed char>(hit, WindowSel("acceptsFirstResponder")) != NO)
        Runtime::Send<signed char>(self, WindowSel("makeFirstResponder:"), hit);
    Object*& downView = window->mouseDownViews[ButtonIndex(type)];
    // Retained so that the view is still there for the drags and the release, even if it leaves
    // the window in between.
    Runtime::Release(std::exchange(downView, Runtime::Retain(hit)));
    Runtime::Send<void>(hit, WindowSel(MouseSelector(type)), event);
}

// Delivers a drag or a release to the view recorded by MouseDown, or to the one under the pointer
// when none is recorded.
void MouseDragOrUp(Object* self, Object* event, unsigned type, bool up)
{
    SWindow* window = WindowOf(self);
    Object*& downView = window->mouseDownViews[ButtonIndex(type)];
    // The view that took the down takes the rest of the gesture, wherever the pointer goes.
    Object* target = downView != nullptr ? Runtime::Retain(downView) : Runtime::Retain(HitView(self, event));
    // The slot is emptied before the view hears of the release, so its handler already finds the
    // gesture over. The extra retain on the target keeps the view alive through the call.
    if (up)
        Runtime::Release(std::exchange(downView, nullptr));
    Runtime::Send<void>(target, WindowSel(MouseSelector(type)), event);
    Runtime::Release(target);
}

// The types after which WindowSendEvent brings pointer tracking up to date; key events and the
// rest leave it alone.
bool IsMouseType(unsigned type)
{
    switch (type)
    {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSMouseMoved:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDown:
    case NSOtherMouseUp:
    case NSOtherMouseDragged:
    case NSScrollWheel:
        return true;
    default:
        return false;
    }
}

// The entry point for a window's events: handlers run first, then mouse events also update
// tracking. NSMouseMoved has no case of its own, so tracking is all it causes.
void WindowSendEvent(Object* self, Selector, Object* event)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr || event == nullptr)
        return;
    // A handler may close and release the window, so it is held until the tracking at the end is
    // done.
    Runtime::Retain(self);
    const unsigned type = Runtime::Send<unsigned>(event, WindowSel("type"));
    Object* responder = window->firstResponder != nullptr ? window->firstResponder : self;
    switch (type)
    {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
        MouseDown(self, event, type);
        break;
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        MouseDragOrUp(self, event, type, false);
        break;
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
        MouseDragOrUp(self, event, type, true);
        break;
    case NSScrollWheel:
        if (Object* hit = HitView(self, event))
            Runtime::Send<void>(hit, WindowSel("scrollWheel:"), event);
        break;
    case NSKeyDown:
        // A key with Command is first offered as a key equivalent and stops there if taken. If
        // not, it goes on to the first responder like any other key.
        if ((Runtime::Send<unsigned>(event, WindowSel("modifierFlags")) & NSCommandKeyMask) != 0 &&
            Runtime::Send<signed char>(self, WindowSel("performKeyEquivalent:"), event) != NO)
            break;
        Runtime::Send<void>(responder, WindowSel("keyDown:"), event);
        break;
    case NSKeyUp:
        Runtime::Send<void>(responder, WindowSel("keyUp:"), event);
        break;
    case NSFlagsChanged:
        Runtime::Send<void>(responder, WindowSel("flagsChanged:"), event);
        break;
    default:
        break;
    }
    if (IsMouseType(type))
    {
        const NSPoint base = Runtime::Send<NSPoint>(event, WindowSel("locationInWindow"));
        // Turns a point counted from the bottom into a pixel counted from the top. With a content
        // height of 178, base y 0 is row 177 and base y 177 is row 0.
        const SPixelPoint pixel{static_cast<int>(std::lround(base.x)),
                                ContentHeight(self) - 1 - static_cast<int>(std::lround(base.y))};
        const bool dragging = type == NSLeftMouseDragged || type == NSRightMouseDragged || type == NSOtherMouseDragged;
        // Moves and drags set the first flag and drags alone the second; presses, releases and
        // scrolling pass false for both.
        UpdateTracking(self, pixel, type == NSMouseMoved || dragging, dragging);
    }
    Runtime::Release(self);
}

// Takes the window apart: outside links first, then what it owns, then its state, and last the
// object itself.
void WindowDealloc(Object* self, Selector)
{
    // Comes before everything else, so the toolbox record no longer leads to a window that is
    // being torn down.
    Platform::Carbon::ForgetNativeWindow(self);
    if (SWindow* window = static_cast<SWindow*>(Runtime::GetIvar(self, kWindowIvar)))
    {
        // First, so that the back end calls nothing back while the window comes apart.
        DropPeer(self);
        ForgetWindow(self);
        // Parent and child links hold no references, so both directions are cut here, before the
        // pointers go stale. The children are walked in a copy because each removal erases from
        // the list itself.
        if (window->parent != nullptr)
            WindowRemoveChildWindow(window->parent, Selector(), self);
        for (Object* child : std::vector<Object*>(window->children))
            WindowRemoveChildWindow(self, Selector(), child);
        for (Object*& view : window->mouseDownViews)
            Runtime::Release(std::exchange(view, nullptr));
        for (Object*& button : window->standardButtons)
            Runtime::Release(std::exchange(button, nullptr));
        Runtime::Release(std::exchange(window->fieldEditor, nullptr));
        Runtime::Release(std::exchange(window->defaultButtonCell, nullptr));
        Runtime::Release(std::exchange(window->title, nullptr));
        // These two are borrowed pointers, so they are cleared and not released.
        window->firstResponder = nullptr;
        window->contentView = nullptr;
        if (Object* frameView = std::exchange(window->frameView, nullptr))
        {
            // A view that is retained elsewhere outlives the window, so the tree is told that it
            // has none before the reference is dropped.
            MoveToWindow(frameView, nullptr);
            Runtime::Release(frameView);
        }
        if (window->backing != nullptr)
            cairo_surface_destroy(std::exchange(window->backing, nullptr));
    }
    Foundation::RemoveObserver(self);
    // The state goes only after everything it owned has been given up, and the superclass's
    // dealloc comes last because it ends the object.
    Foundation::DeleteState<SWindow>(self, kWindowIvar);
    Foundation::DeallocFromSuperclass(self, WindowClass());
}
} // namespace

// The first lookup is kept for good, so the class has to exist by the first call.
Runtime::Class* Detail::WindowClass()
{
    static Runtime::Class* const cls = Runtime::LookupClass("NSWindow");
    return cls;
}

// Gives null for an object that is not a window, so callers can test the result instead of
// checking the class beforehand.
SWindow* Detail::WindowOf(Object* window)
{
    return Runtime::IsKindOfClass(window, WindowClass()) ? Foundation::StateOf<SWindow>(window, kWindowIvar)
                                                           : nullptr;
}

// Rounded to whole pixels, with one point to a pixel. The band is already taken off, so a titled
// frame 200 high gives 178.
int Detail::ContentHeight(Object* window)
{
    const SWindow* state = WindowOf(window);
    return state != nullptr ? static_cast<int>(std::lround(ContentRectOf(*state).size.height)) : 0;
}

// Read from the frame directly, because the band takes from the height only.
int Detail::ContentWidth(Object* window)
{
    const SWindow* state = WindowOf(window);
    return state != nullptr ? static_cast<int>(std::lround(state->frame.size.width)) : 0;
}

NSPoint Detail::BaseFromContentPixel(Object* window, SPixelPoint pixel)
{
    return NativePointFromPixel(pixel, ContentHeight(window));
}

// Puts a window into App().windows, moves it within the list or takes it out, and brings its
// children along. The list runs from front to back, which is what PassKeyStatusOn relies on to
// find the next window.
void Detail::OrderWindow(Object* self, int place, Object* relativeTo)
{
    SWindow* window = WindowOf(self);
    if (window == nullptr)
        return;
    std::vector<Object*>& list = App().windows;
    // Taken out first in every case, so the window never stands in the list twice and the index
    // below is worked out without it.
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    if (place == NSWindowOut)
    {
        const bool wasVisible = window->visible;
        window->visible = false;
        if (IWindowPeer* peer = ExistingPeerOf(self))
            peer->SetVisible(false);
        // Children go off screen with their parent. The copy keeps the loop steady if the child
        // list changes on the way.
        for (Object* child : std::vector<Object*>(window->children))
            OrderWindow(child, NSWindowOut, nullptr);
        // Left until the children are out of the list too, so none of them is picked as the next
        // key window.
        if (wasVisible)
            PassKeyStatusOn(self);
        return;
    }
    window->visible = true;
    std::size_t index = 0;
    const auto at = std::find(list.begin(), list.end(), relativeTo);
    if (relativeTo != nullptr && at != list.end())
    {
        // An earlier index is nearer the front. With the list A, B, C and B as the relative, above
        // gives index 1 and A, self, B, C; below gives index 2 and A, B, self, C. Levels are not
        // compared here.
        index = static_cast<std::size_t>(at - list.begin()) + (place == NSWindowBelow ? 1 : 0);
    }
    else
    {
        // In front of the windows of its level, behind those of higher levels.
        while (index < list.size() && WindowOf(list[index])->level > window->level)
            ++index;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), self);
    if (IWindowPeer* peer = PeerOf(self))
    {
        peer->SetVisible(true);
        peer->Raise();
    }
    // Children stay in front of their parent.
    for (Object* child : std::vector<Object*>(window->children))
        OrderWindow(child, NSWindowAbove, self);
    Invalidate(self, SPixelRect{0, 0, ContentWidth(self), ContentHeight(self)});
}

// Gives up key status for a window that is leaving and offers it to the others. It does nothing if
// that window is not the key one.
void Detail::PassKeyStatusOn(Object* leaving)
{
    SApplication& app = App();
    if (app.keyWindow != leaving)
        return;
    // Cleared before any message goes out, so makeKeyWindow below finds no old key window and does
    // not send resignKeyWindow a second time.
    app.keyWindow = nullptr;
    Runtime::Send<void>(leaving, WindowSel("resignKeyWindow"));
    // From the front backwards, the first window willing to be key gets it. The list is copied
    // because the messages may reorder it; if none is willing, there is no key window.
    for (Object* candidate : std::vector<Object*>(app.windows))
    {
        if (candidate != leaving && Runtime::Send<signed char>(candidate, WindowSel("canBecomeKeyWindow")) != NO)
        {
            Runtime::Send<void>(candidate, WindowSel("makeKeyWindow"));
            return;
        }
    }
}

// Drops the application's pointers to a window in dealloc. Unlike PassKeyStatusOn it sends no
// messages and picks no successor, since the window is already coming apart.
void Detail::ForgetWindow(Object* window)
{
    SApplication& app = App();
    app.windows.erase(std::remove(app.windows.begin(), app.windows.end(), window), app.windows.end());
    if (app.keyWindow == window)
        app.keyWindow = nullptr;
}

// The class-level form: it takes the style as an argument, so a rectangle can be worked out before
// there is a window.
NSRect NSWindowClass::contentRectForFrameRect(NSRect frame, unsigned styleMask)
{
    return ContentRectFor(frame, styleMask);
}

NSRect NSWindowClass::frameRectForContentRect(NSRect content, unsigned styleMask)
{
    return FrameRectFor(content, styleMask);
}

// Binds each function to its selector. The parameters after the receiver and the selector have to
// match the colons in the name: setFrame:display: has two, for the NSRect and the signed char.
void Detail::DefineWindowMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSWindow");
    Define<&WindowInitWithContentRect>(cls, "initWithContentRect:styleMask:backing:defer:");
    Define<&WindowInitWithWindowRef>(cls, "initWithWindowRef:");
    Define<&WindowContentRectForFrameRect>(cls, "contentRectForFrameRect:");
    Define<&WindowFrameRectForContentRect>(cls, "frameRectForContentRect:");
    Define<&WindowFrame>(cls, "frame");
    Define<&WindowSetFrameDisplay>(cls, "setFrame:display:");
    Define<&WindowSetFrameOrigin>(cls, "setFrameOrigin:");
    Define<&WindowSetContentSize>(cls, "setContentSize:");
    Define<&WindowCenter>(cls, "center");
    Define<&WindowContentView>(cls, "contentView");
    Define<&WindowSetContentView>(cls, "setContentView:");
    Define<&WindowTitle>(cls, "title");
    Define<&WindowSetTitle>(cls, "setTitle:");
    Define<&WindowAlphaValue>(cls, "alphaValue");
    Define<&WindowSetAlphaValue>(cls, "setAlphaValue:");
    Define<&WindowLevel>(cls, "level");
    Define<&WindowSetLevel>(cls, "setLevel:");
    Define<&WindowSetHasShadow>(cls, "setHasShadow:");
    Define<&WindowSetExcludedFromWindowsMenu>(cls, "setExcludedFromWindowsMenu:");
    Define<&WindowOrderFront>(cls, "orderFront:");
    Define<&WindowOrderOut>(cls, "orderOut:");
    Define<&WindowMakeKeyAndOrderFront>(cls, "makeKeyAndOrderFront:");
    Define<&WindowOrderWindowRelativeTo>(cls, "orderWindow:relativeTo:");
    Define<&WindowIsVisible>(cls, "isVisible");
    Define<&WindowNumber>(cls, "windowNumber");
    Define<&WindowIsKeyWindow>(cls, "isKeyWindow");
    Define<&WindowMakeKeyWindow>(cls, "makeKeyWindow");
    Define<&WindowCanBecomeKeyWindow>(cls, "canBecomeKeyWindow");
    Define<&WindowNothing>(cls, "becomeKeyWindow");
    Define<&WindowNothing>(cls, "resignKeyWindow");
    Define<&WindowFirstResponder>(cls, "firstResponder");
    Define<&WindowMakeFirstResponder>(cls, "makeFirstResponder:");
    Define<&WindowParentWindow>(cls, "parentWindow");
    Define<&WindowSetParentWindow>(cls, "setParentWindow:");
    Define<&WindowAddChildWindow>(cls, "addChildWindow:ordered:");
    Define<&WindowRemoveChildWindow>(cls, "removeChildWindow:");
    Define<&WindowConvertBaseToScreen>(cls, "convertBaseToScreen:");
    Define<&WindowConvertScreenToBase>(cls, "convertScreenToBase:");
    Define<&WindowMouseLocationOutsideOfEventStream>(cls, "mouseLocationOutsideOfEventStream");
    Define<&WindowClose>(cls, "close");
    Define<&WindowPerformClose>(cls, "performClose:");
    Define<&WindowSetReleasedWhenClosed>(cls, "setReleasedWhenClosed:");
    Define<&WindowIsReleasedWhenClosed>(cls, "isReleasedWhenClosed");
    Define<&WindowKeyDown>(cls, "keyDown:");
    Define<&WindowSelectNextKeyView>(cls, "selectNextKeyView:");
    Define<&WindowSelectPreviousKeyView>(cls, "selectPreviousKeyView:");
    Define<&WindowSetAutorecalculatesKeyViewLoop>(cls, "setAutorecalculatesKeyViewLoop:");
    Define<&WindowNothing>(cls, "recalculateKeyViewLoop");
    Define<&WindowStandardWindowButton>(cls, "standardWindowButton:");
    Define<&WindowDefaultButtonCell>(cls, "defaultButtonCell");
    Define<&WindowSetDefaultButtonCell>(cls, "setDefaultButtonCell:");
    Define<&WindowPerformKeyEquivalent>(cls, "performKeyEquivalent:");
    Define<&WindowDisplayIfNeeded>(cls, "displayIfNeeded");
    Define<&WindowSendEvent>(cls, "sendEvent:");
    Define<&WindowDealloc>(cls, "dealloc");
    // Gives the toolbox its way to activate a window of this kit, without the toolbox having to
    // refer to the kit itself.
    Platform::Carbon::SetActivateNativeWindowHook(&ActivateNativeWindow);
}
} // namespace Platform::AppKit
