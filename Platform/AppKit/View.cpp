/*
 * Implements the view tree: frames, adding and removing subviews, visibility, hit testing, and
 * conversion between view coordinates, window base coordinates and content pixels. State is
 * reached through ViewOf; a superview owns its subviews through an array, while the superview and
 * window pointers going the other way are not retained. Changes that show call Invalidate with
 * VisiblePixels, which depends on the current frame, hidden flag and superview links, so the order
 * of computing and changing matters throughout. MoveToWindow carries a window change through a
 * whole subtree.
 */
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/PixelRule.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <cmath>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kViewIvar = "_NSView";

Selector Sel(const char* name)
{
    // Selectors are interned for the life of the process; the lookup is the cost saved here.
    thread_local std::vector<std::pair<const char*, Selector>> cache;
    // Entries are matched by address, not by text, so name must be a string literal or live as
    // long as the thread. The same text at another address only adds an entry, but a reused buffer
    // would find the selector of its earlier contents. Being per thread, the cache needs no lock.
    for (const auto& entry : cache)
    {
        if (entry.first == name)
            return entry.second;
    }
    cache.emplace_back(name, Selector::Register(name));
    return cache.back().second;
}

int Round(CGFloat value)
{
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(value));
}

// Creates the array on first use and returns the live one, not a copy. Detail::Subviews is the
// reading counterpart: it creates nothing and returns a snapshot.
Object* SubviewsArray(Object* view)
{
    SView* state = ViewOf(view);
    if (state == nullptr)
        return nullptr;
    if (state->subviews == nullptr)
        state->subviews = Foundation::MakeMutableArray();
    return state->subviews;
}

// The subview's index among its superview's subviews, or the count when it is not one of them. A view
// is mostly added, raised and removed at the end of the list, where its hint holds, so that building
// or tearing down a view of many subviews does not walk the siblings for each one; a sibling added or
// removed just before it shifts it by one, which is looked at next.
std::size_t PlaceAmongSubviews(Object* superview, Object* view)
{
    Object* array = SubviewsArray(superview);
    const std::size_t count = Foundation::ArrayCount(array);
    SView* sub = ViewOf(view);
    // The hint describes a place under the current superview only, so for any other pairing the
    // array is searched.
    if (sub == nullptr || sub->superview != superview)
        return Foundation::ArrayIndexOf(array, view);
    const std::size_t hint = sub->placeHint;
    // If the hint is 4 and a sibling was inserted at 2, the view is now at 5, the second guess.
    // With hint 0 the last guess wraps round to the largest size_t, which the test against count
    // rejects.
    for (const std::size_t guess : {hint, hint + 1, hint - 1})
    {
        if (guess < count && Foundation::ArrayObjectAt(array, guess) == view)
            return sub->placeHint = guess;
    }
    const std::size_t found = Foundation::ArrayIndexOf(array, view);
    sub->placeHint = found;
    return found;
}

// Climbs from view to the root. Everything on the way must be a view, as ViewOf is dereferenced
// unchecked; a null view gives false.
bool IsAncestorOrSelf(Object* ancestor, Object* view)
{
    for (Object* v = view; v != nullptr; v = ViewOf(v)->superview)
    {
        if (v == ancestor)
            return true;
    }
    return false;
}

void SetFrame(Object* view, NSRect frame)
{
    SView* state = ViewOf(view);
    // An unchanged frame causes neither a redraw nor a notification.
    if (state == nullptr || NSEqualRects(state->frame, frame))
        return;
    // Taken before the frame changes: the old place has to be repainted as well as the new one,
    // and it can't be computed afterwards.
    const SPixelRect before = VisiblePixels(view);
    state->frame = frame;
    if (state->window != nullptr)
    {
        Invalidate(state->window, before);
        Invalidate(state->window, VisiblePixels(view));
    }
    // Posted last, so observers read the new frame. A view without a window posts it too.
    if (state->postsFrameChanges)
        Foundation::PostNotification(NSViewFrameDidChangeNotification(), view);
}

// ---- Messages -------------------------------------------------------------------------------

Object* ViewInitWithFrame(Object* self, Selector, NSRect frame)
{
    if (SView* state = ViewOf(self))
        state->frame = frame;
    return self;
}

NSRect ViewFrame(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr ? state->frame : NSZeroRect;
}

NSRect ViewBounds(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    // Bounds share the frame's size and differ only in origin, so conversions shift and mirror but
    // never scale.
    return state != nullptr ? NSRect{state->boundsOrigin, state->frame.size} : NSZeroRect;
}

void ViewSetFrame(Object* self, Selector, NSRect frame)
{
    SetFrame(self, frame);
}

// Both go through setFrame:, so that a subclass that lays itself out there sees every change.
void ViewSetFrameOrigin(Object* self, Selector, NSPoint origin)
{
    if (const SView* state = ViewOf(self))
        Runtime::Send<void>(self, Sel("setFrame:"), NSRect{origin, state->frame.size});
}

void ViewSetFrameSize(Object* self, Selector, NSSize size)
{
    if (const SView* state = ViewOf(self))
        Runtime::Send<void>(self, Sel("setFrame:"), NSRect{state->frame.origin, size});
}

void ViewSetPostsFrameChangedNotifications(Object* self, Selector, signed char posts)
{
    if (SView* state = ViewOf(self))
        state->postsFrameChanges = posts != NO;
}

signed char ViewNo(Object*, Selector)
{
    return NO;
}

Object* ViewSuperview(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr ? state->superview : nullptr;
}

Object* ViewSubviews(Object* self, Selector)
{
    // Hands out the live array, so later additions and removals show through it.
    return SubviewsArray(self);
}

Object* ViewWindow(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr ? state->window : nullptr;
}

void ViewAddSubviewPositioned(Object* self, Selector selector, Object* subview, int place, Object* relativeTo)
{
    SView* state = ViewOf(self);
    SView* sub = ViewOf(subview);
    // Adding a view to itself or to one of its descendants would close the superview chain into a
    // loop, and every climb to the root would then run forever.
    if (state == nullptr || sub == nullptr || IsAncestorOrSelf(subview, self))
    {
        Foundation::ReportMisuseOf(self, selector, "the subview is nil, not a view, or would hold its own superview");
        return;
    }
    // Held across the move, since leaving the old superview drops the reference its array had.
    Runtime::Retain(subview);
    if (sub->superview != nullptr)
        Runtime::Send<void>(subview, Sel("removeFromSuperview"));
    Object* array = SubviewsArray(self);
    // Counted after the removal above: when the subview already belonged to this view, the array
    // has just become shorter.
    const std::size_t count = Foundation::ArrayCount(array);
    // A negative place means behind, anything else in front. With subviews A, B, C and no sibling,
    // -1 gives index 0 and 1 gives index 3; relative to B, at index 1, they give 1 and 2. A
    // relativeTo that is not a subview leaves the index at the end chosen here.
    std::size_t index = place < 0 ? 0 : count;
    if (relativeTo != nullptr)
    {
        const std::size_t sibling = PlaceAmongSubviews(self, relativeTo);
        if (sibling < count)
            index = sibling + (place < 0 ? 0 : 1);
    }
    Foundation::ArrayInsert(array, subview, index);
    sub->superview = self;
    // The index is known at this point, so the hint starts out exact.
    sub->placeHint = index;
    Runtime::Release(subview);
    // Skipped when the window stays the same, for example when building a tree that is in no
    // window yet, so no viewDidMoveToWindow is sent then.
    if (sub->window != state->window)
        MoveToWindow(subview, state->window);
    if (state->window != nullptr)
        Invalidate(state->window, VisiblePixels(subview));
}

void ViewAddSubview(Object* self, Selector selector, Object* subview)
{
    ViewAddSubviewPositioned(self, selector, subview, 1, nullptr);
}

void ViewRemoveFromSuperview(Object* self, Selector)
{
    SView* state = ViewOf(self);
    if (state == nullptr || state->superview == nullptr)
        return;
    // Kept alive until everyone has been told; the last release may dealloc it.
    Runtime::Retain(self);
    Object* window = state->window;
    if (window != nullptr)
    {
        // Must come before the links are cut: VisiblePixels needs both the window and the chain up
        // to the content view, and is empty without them.
        Invalidate(window, VisiblePixels(self));
        SWindow* owner = WindowOf(window);
        // If the first responder is this view or lies below it, the window takes over, so that it
        // does not keep pointing at a view that has left.
        if (owner != nullptr && owner->firstResponder != nullptr && owner->firstResponder != window &&
            ViewOf(owner->firstResponder) != nullptr && IsAncestorOrSelf(self, owner->firstResponder))
            owner->firstResponder = window;
    }
    SubviewLeaving(state->superview, self);
    // Looked up while the superview link still stands, because PlaceAmongSubviews uses its hint
    // only for the current superview.
    const std::size_t index = PlaceAmongSubviews(state->superview, self);
    Object* superview = std::exchange(state->superview, nullptr);
    Foundation::ArrayRemoveAt(SubviewsArray(superview), index);
    // By now the view is out of the array and has no superview, so its viewDidMoveToWindow
    // handlers see it fully detached.
    if (window != nullptr)
        MoveToWindow(self, nullptr);
    Runtime::Release(self);
}

void ViewSetHidden(Object* self, Selector, signed char hidden)
{
    SView* state = ViewOf(self);
    if (state == nullptr || state->hidden == (hidden != NO))
        return;
    // VisiblePixels is empty for a hidden view, so hiding invalidates before the flag is set and
    // showing invalidates after it.
    if (hidden != NO && state->window != nullptr)
        Invalidate(state->window, VisiblePixels(self));
    state->hidden = hidden != NO;
    if (hidden == NO && state->window != nullptr)
        Invalidate(state->window, VisiblePixels(self));
}

signed char ViewIsHidden(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr && state->hidden ? YES : NO;
}

signed char ViewIsHiddenOrHasHiddenAncestor(Object* self, Selector)
{
    for (Object* v = self; v != nullptr; v = ViewOf(v)->superview)
    {
        // Asked by message at each level, so a subclass that overrides isHidden is respected.
        if (IsHidden(v))
            return YES;
    }
    return NO;
}

void ViewSetNeedsDisplay(Object* self, Selector, signed char needs)
{
    const SView* state = ViewOf(self);
    // Passing NO does nothing; a redraw already requested is not withdrawn.
    if (needs != NO && state != nullptr && state->window != nullptr)
        Invalidate(state->window, VisiblePixels(self));
}

void ViewSetNeedsDisplayInRect(Object* self, Selector, NSRect rect)
{
    const SView* state = ViewOf(self);
    if (state != nullptr && state->window != nullptr)
        Invalidate(state->window, Intersect(ViewRectToContentPixels(self, rect), VisiblePixels(self)));
}

void ViewDisplayIfNeeded(Object* self, Selector)
{
    if (const SView* state = ViewOf(self); state != nullptr && state->window != nullptr)
        DisplayWindow(state->window);
}

void ViewNothing(Object*, Selector) {}

void ViewDrawRect(Object*, Selector, NSRect) {}

void ViewGetRectsBeingDrawn(Object*, Selector, const NSRect** rects, int* count)
{
    // The rectangles handed out belong to the application state and are not copied, so the pointer
    // holds only until that list changes. Either out argument may be null.
    const std::vector<NSRect>& drawn = App().rectsBeingDrawn;
    if (rects != nullptr)
        *rects = drawn.empty() ? nullptr : drawn.data();
    if (count != nullptr)
        *count = static_cast<int>(drawn.size());
}

void ViewSetAlphaValue(Object* self, Selector, CGFloat alpha)
{
    SView* state = ViewOf(self);
    if (state == nullptr)
        return;
    // Clamps to 0 through 1: 1.5 becomes 1 and -0.2 becomes 0. The comparison is written so that
    // NaN fails it and also becomes 0.
    state->alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    if (state->window != nullptr)
        Invalidate(state->window, VisiblePixels(self));
}

CGFloat ViewAlphaValue(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr ? state->alpha : 1.0f;
}

// Takes the point in the superview's coordinates and returns the deepest view holding it, or null.
// A view's bounds limit its subviews here: a part of a subview sticking out of them cannot be hit.
Object* ViewHitTest(Object* self, Selector selector, NSPoint point)
{
    const SView* state = ViewOf(self);
    if (state == nullptr || IsHidden(self))
        return nullptr;
    const NSPoint local = FromSuperview(self, point);
    if (!NSPointInRect(local, NSRect{state->boundsOrigin, state->frame.size}))
        return nullptr;
    const std::vector<Object*> subviews = Subviews(self);
    // Later subviews lie in front, so they are asked first. They are asked by message, so an
    // override can refuse or redirect the hit, and local is already in the coordinates they
    // expect.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    {
        if (Object* hit = Runtime::Send<Object*>(*it, selector, local))
            return hit;
    }
    return self;
}

// A null view stands for the window's base coordinates, here and in convertPoint:toView:. Two
// views need no common branch, as the point goes through base.
NSPoint ViewConvertPointFromView(Object* self, Selector, NSPoint point, Object* other)
{
    return FromBase(self, other != nullptr ? ToBase(other, point) : point);
}

NSPoint ViewConvertPointToView(Object* self, Selector, NSPoint point, Object* other)
{
    const NSPoint base = ToBase(self, point);
    return other != nullptr ? FromBase(other, base) : base;
}

signed char ViewCanBecomeKeyView(Object* self, Selector)
{
    return Runtime::Send<signed char>(self, Sel("acceptsFirstResponder")) != NO &&
                   ViewIsHiddenOrHasHiddenAncestor(self, Sel("isHiddenOrHasHiddenAncestor")) == NO
               ? YES
               : NO;
}

signed char ViewAcceptsFirstMouse(Object*, Selector, Object*)
{
    return NO;
}

Object* ViewNextResponder(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    if (state == nullptr)
        return nullptr;
    // The responder chain climbs the superviews, and a view without one passes on to its window,
    // which may be null.
    return state->superview != nullptr ? state->superview : state->window;
}

signed char ViewPerformKeyEquivalent(Object* self, Selector selector, Object* event)
{
    // Subviews are offered the event from the first to the last, and the first one to accept ends
    // the search. The view itself handles nothing.
    for (Object* subview : Subviews(self))
    {
        if (Runtime::Send<signed char>(subview, selector, event) != NO)
            return YES;
    }
    return NO;
}

void ViewDealloc(Object* self, Selector)
{
    Foundation::RemoveObserver(self);
    if (SView* state = static_cast<SView*>(Runtime::GetIvar(self, kViewIvar)))
    {
        // Has to precede DeleteState, since it finds the areas and tooltips through this state.
        DropViewExtras(self);
        for (Object* subview : Subviews(self))
        {
            if (SView* sub = ViewOf(subview))
                sub->superview = nullptr;
        }
        Runtime::Release(std::exchange(state->subviews, nullptr));
    }
    Foundation::DeleteState<SView>(self, kViewIvar);
    Foundation::DeallocFromSuperclass(self, ViewClass());
}

// The frame view: the window's root, whose next responder is the window.
Object* FrameViewNextResponder(Object* self, Selector)
{
    const SView* state = ViewOf(self);
    return state != nullptr ? state->window : nullptr;
}
} // namespace

// ---- Shared state and geometry --------------------------------------------------------------

Runtime::Class* Detail::ViewClass()
{
    static Runtime::Class* const cls = Runtime::LookupClass("NSView");
    return cls;
}

SView* Detail::ViewOf(Object* view)
{
    // Anything that is not a view gives null, and most callers rely on that as their check of the
    // argument.
    return Runtime::IsKindOfClass(view, ViewClass()) ? Foundation::StateOf<SView>(view, kViewIvar) : nullptr;
}

bool Detail::IsFlipped(Object* view)
{
    // Sent as a message because subclasses override it; the NSView answer is NO.
    return Runtime::Send<signed char>(view, Sel("isFlipped")) != NO;
}

bool Detail::IsHidden(Object* view)
{
    return Runtime::Send<signed char>(view, Sel("isHidden")) != NO;
}

// A snapshot that callers can walk while the array changes. The views in it are not retained.
std::vector<Object*> Detail::Subviews(Object* view)
{
    std::vector<Object*> list;
    const SView* state = ViewOf(view);
    if (state == nullptr || state->subviews == nullptr)
        return list;
    const std::size_t count = Foundation::ArrayCount(state->subviews);
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(Foundation::ArrayObjectAt(state->subviews, i));
    return list;
}

// Takes a point from the view's bounds coordinates to its superview's, mirroring y when only one
// of them is flipped. With frame origin (10, 20) and height 100, the point (5, 30) of a flipped
// view in an unflipped superview mirrors to (5, 70) and ends at (15, 90). A missing superview
// counts as unflipped.
NSPoint Detail::ToSuperview(Object* view, NSPoint point)
{
    const SView* state = ViewOf(view);
    if (state == nullptr)
        return point;
    const CGFloat height = state->frame.size.height;
    const bool flipped = IsFlipped(view);
    point = NSPoint{point.x - state->boundsOrigin.x, point.y - state->boundsOrigin.y};
    const NSPoint topDown = flipped ? point : MirrorPoint(point, height);
    const NSPoint bottomUp = flipped ? MirrorPoint(point, height) : point;
    const bool superFlipped = state->superview != nullptr && IsFlipped(state->superview);
    const NSPoint inner = superFlipped ? topDown : bottomUp;
    return NSPoint{state->frame.origin.x + inner.x, state->frame.origin.y + inner.y};
}

// The inverse of ToSuperview, with its steps reversed: the frame origin comes off first, then the
// mirroring, then the bounds origin goes on. In the example there, (15, 90) becomes (5, 70) and
// then (5, 30).
NSPoint Detail::FromSuperview(Object* view, NSPoint point)
{
    const SView* state = ViewOf(view);
    if (state == nullptr)
        return point;
    const CGFloat height = state->frame.size.height;
    const NSPoint inner{point.x - state->frame.origin.x, point.y - state->frame.origin.y};
    const bool superFlipped = state->superview != nullptr && IsFlipped(state->superview);
    // inner is top-down in the view when the superview is flipped, bottom-up otherwise.
    const NSPoint local = superFlipped == IsFlipped(view) ? inner : MirrorPoint(inner, height);
    return NSPoint{local.x + state->boundsOrigin.x, local.y + state->boundsOrigin.y};
}

NSPoint Detail::ToBase(Object* view, NSPoint point)
{
    for (Object* v = view; v != nullptr && ViewOf(v) != nullptr; v = ViewOf(v)->superview)
        point = ToSuperview(v, point);
    return point;
}

NSPoint Detail::FromBase(Object* view, NSPoint point)
{
    // Conversion down has to start at the root, but links lead only upwards, so the path is
    // recorded first and walked backwards.
    std::vector<Object*> chain;
    for (Object* v = view; v != nullptr && ViewOf(v) != nullptr; v = ViewOf(v)->superview)
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = FromSuperview(*it, point);
    return point;
}

SPixelRect Detail::ContentPixels(Object* view)
{
    const SView* state = ViewOf(view);
    if (state == nullptr)
        return {};
    const SPixelRect own{0, 0, Round(state->frame.size.width), Round(state->frame.size.height)};
    const SWindow* window = WindowOf(state->window);
    // The content view is the origin of content pixels, which ends the recursion at (0, 0). A view
    // without a window, or without a superview, is measured from its own corner as well.
    if (window == nullptr || view == window->contentView || state->superview == nullptr)
        return own;
    return SubviewPixels(*state, ContentPixels(state->superview));
}

// Places a subview within its superview's pixel rectangle, with y running down. In an unflipped
// superview 200 high with bounds origin (0, 10), a frame at y 30 with height 50 has bottom 20 and
// so y = 200 - 20 - 50 = 130; a flipped one gives 20. The superview must exist, as it is
// dereferenced unchecked.
SPixelRect Detail::SubviewPixels(const SView& subview, const SPixelRect& superviewPixels)
{
    const SView* super = ViewOf(subview.superview);
    // The frame is in the superview's coordinates, which start at its bounds origin.
    const CGFloat left = subview.frame.origin.x - super->boundsOrigin.x;
    const CGFloat bottom = subview.frame.origin.y - super->boundsOrigin.y;
    const int x = Round(left);
    const int y = IsFlipped(subview.superview) ? Round(bottom)
                                               : Round(super->frame.size.height - bottom - subview.frame.size.height);
    return SPixelRect{superviewPixels.x + x, superviewPixels.y + y, Round(subview.frame.size.width),
                      Round(subview.frame.size.height)};
}

// The part of the view's rectangle left after clipping to each superview and to the window's
// content size. It is empty without a window, when the view or a superview up to the content view
// is hidden, and for views not below the content view. Siblings lying in front are not taken into
// account.
SPixelRect Detail::VisiblePixels(Object* view)
{
    const SView* state = ViewOf(view);
    const SWindow* window = WindowOf(state != nullptr ? state->window : nullptr);
    if (window == nullptr)
        return {};
    SPixelRect visible = ContentPixels(view);
    Object* v = view;
    for (; v != nullptr && v != window->contentView; v = ViewOf(v)->superview)
    {
        if (IsHidden(v))
            return {};
        if (ViewOf(v)->superview != nullptr)
            visible = Intersect(visible, ContentPixels(ViewOf(v)->superview));
    }
    // Null means the climb passed the root without meeting the content view. The content view's
    // own hidden flag is tested here, because the loop stops before it.
    if (v == nullptr || IsHidden(v))
        return {};
    return Intersect(visible, SPixelRect{0, 0, ContentWidth(state->window), ContentHeight(state->window)});
}

SPixelRect Detail::Intersect(const SPixelRect& a, const SPixelRect& b)
{
    // The far ends in 64 bits: a view at the end of the int range must not wrap around to before its start.
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int64_t x1 = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t y1 = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    // Rectangles that merely touch do not overlap: 0 to 10 against 10 to 15 gives x0 = x1 = 10 and
    // an empty result.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return SPixelRect{x0, y0, static_cast<int>(std::min<int64_t>(x1 - x0, INT_MAX)),
                      static_cast<int>(std::min<int64_t>(y1 - y0, INT_MAX))};
}

bool Detail::IsEmpty(const SPixelRect& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

void Detail::MoveToWindow(Object* view, Object* window)
{
    // Every view of the subtree learns its new window first, then each is told, depth first.
    std::vector<Object*> order;
    std::vector<Object*> stack{view};
    while (!stack.empty())
    {
        Object* v = stack.back();
        stack.pop_back();
        order.push_back(v);
        const std::vector<Object*> subviews = Subviews(v);
        // Pushed in reverse so that they are popped in subview order: a view with A and B, where A
        // holds A1, is visited as view, A, A1, B.
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
            stack.push_back(*it);
    }
    for (Object* v : order)
    {
        ViewOf(v)->window = window;
        // A viewDidMoveToWindow handler may remove or release views later in the list, so all are
        // held until the last one has been told.
        Runtime::Retain(v);
    }
    for (Object* v : order)
        Runtime::Send<void>(v, Sel("viewDidMoveToWindow"));
    for (Object* v : order)
        Runtime::Release(v);
}

void Detail::DefineViewMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSView");
    Define<&ViewInitWithFrame>(cls, "initWithFrame:");
    Define<&ViewFrame>(cls, "frame");
    Define<&ViewBounds>(cls, "bounds");
    Define<&ViewSetFrame>(cls, "setFrame:");
    Define<&ViewSetFrameOrigin>(cls, "setFrameOrigin:");
    Define<&ViewSetFrameSize>(cls, "setFrameSize:");
    Define<&ViewSetPostsFrameChangedNotifications>(cls, "setPostsFrameChangedNotifications:");
    Define<&ViewNo>(cls, "isFlipped");
    Define<&ViewSuperview>(cls, "superview");
    Define<&ViewSubviews>(cls, "subviews");
    Define<&ViewWindow>(cls, "window");
    Define<&ViewAddSubview>(cls, "addSubview:");
    Define<&ViewAddSubviewPositioned>(cls, "addSubview:positioned:relativeTo:");
    Define<&ViewRemoveFromSuperview>(cls, "removeFromSuperview");
    Define<&ViewSetHidden>(cls, "setHidden:");
    Define<&ViewIsHidden>(cls, "isHidden");
    Define<&ViewIsHiddenOrHasHiddenAncestor>(cls, "isHiddenOrHasHiddenAncestor");
    Define<&ViewSetNeedsDisplay>(cls, "setNeedsDisplay:");
    Define<&ViewSetNeedsDisplayInRect>(cls, "setNeedsDisplayInRect:");
    Define<&ViewDisplayIfNeeded>(cls, "displayIfNeeded");
    Define<&ViewDrawRect>(cls, "drawRect:");
    // Focus calls are accepted and do nothing, and viewDidMoveToWindow is an empty hook for
    // subclasses that MoveToWindow can send to any view.
    Define<&ViewNothing>(cls, "lockFocus");
    Define<&ViewNothing>(cls, "unlockFocus");
    Define<&ViewNothing>(cls, "viewDidMoveToWindow");
    Define<&ViewGetRectsBeingDrawn>(cls, "getRectsBeingDrawn:count:");
    Define<&ViewNo>(cls, "isOpaque");
    Define<&ViewSetAlphaValue>(cls, "setAlphaValue:");
    Define<&ViewAlphaValue>(cls, "alphaValue");
    Define<&ViewHitTest>(cls, "hitTest:");
    Define<&ViewConvertPointFromView>(cls, "convertPoint:fromView:");
    Define<&ViewConvertPointToView>(cls, "convertPoint:toView:");
    Define<&ViewCanBecomeKeyView>(cls, "canBecomeKeyView");
    Define<&ViewAcceptsFirstMouse>(cls, "acceptsFirstMouse:");
    Define<&ViewNextResponder>(cls, "nextResponder");
    Define<&ViewPerformKeyEquivalent>(cls, "performKeyEquivalent:");
    Define<&ViewDealloc>(cls, "dealloc");
    // Only nextResponder differs for the frame view; it goes on its own class so that ordinary
    // views keep climbing through their superviews.
    Define<&FrameViewNextResponder>(Runtime::LookupClass("_WindowFrameView"), "nextResponder");
}
} // namespace Platform::AppKit
