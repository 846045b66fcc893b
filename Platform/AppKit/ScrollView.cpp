/*
 * Lays out a scroll view from a clip view, a document inside it and up to two scrollers, and moves
 * the document by shifting the clip view's bounds origin. The scroll offset in the clip view's
 * state is the single source of position: wheel and knob change it, then PlaceDocument clamps it,
 * applies it and asks for redrawing. Tile decides which scrollers exist and sets all frames; it
 * runs after changes of size, document, clip view or scroller settings. The scroll view observes
 * its document's frame, so a growing document leads back to Tile. Scrollers store no position and
 * derive their knob from the clip view whenever they need it.
 */
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/PixelRule.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/Context.h"

#include <algorithm>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kScrollViewIvar = "_NSScrollView";
constexpr const char* kClipViewIvar = "_NSClipView";
constexpr CGFloat kScrollerWidth = 15.0f;

struct SScrollView
{
    // Subviews of the scroll view, held by it as subviews are.
    Object* clip = nullptr;
    // Null while no scroller is shown. The flags below say what was asked for; these pointers say
    // what Tile has put up.
    Object* verticalScroller = nullptr;
    Object* horizontalScroller = nullptr;
    bool hasVertical = false;
    bool hasHorizontal = false;
    bool autohides = false;
    CGFloat lineH = 1.0f;
    CGFloat lineV = 1.0f;
    // Set while Tile runs, to turn away calls that its own frame changes bring about.
    bool tiling = false;
};

struct SClipView
{
    // Borrowed: the clip view's subview list keeps the document alive, and SubviewLeaving clears
    // this when it is taken away.
    Object* document = nullptr;
    // How far the document is scrolled from its top-left corner, in points.
    NSPoint scroll{0.0f, 0.0f};
};

Selector ScrollSel(const char* name)
{
    return Selector::Register(name);
}

SScrollView* ScrollOf(Object* view)
{
    return Runtime::IsKindOfClass(view, Runtime::LookupClass("NSScrollView"))
               ? Foundation::StateOf<SScrollView>(view, kScrollViewIvar)
               : nullptr;
}

SClipView* ClipOf(Object* view)
{
    return Runtime::IsKindOfClass(view, Runtime::LookupClass("NSClipView"))
               ? Foundation::StateOf<SClipView>(view, kClipViewIvar)
               : nullptr;
}

NSSize SizeOf(Object* view)
{
    const SView* state = ViewOf(view);
    return state != nullptr ? state->frame.size : NSSize{0.0f, 0.0f};
}

NSRect FrameOf(Object* view)
{
    const SView* state = ViewOf(view);
    return state != nullptr ? state->frame : NSZeroRect;
}

// Moves the clip view's bounds origin to the scroll position, clamped to what the document can
// show; the document itself stays where it is in the clip view's coordinates.
void PlaceDocument(Object* clip)
{
    SClipView* state = ClipOf(clip);
    SView* view = ViewOf(clip);
    if (state == nullptr || view == nullptr)
        return;
    NSPoint origin{0.0f, 0.0f};
    if (state->document != nullptr)
    {
        const NSSize visible = view->frame.size;
        const NSRect document = FrameOf(state->document);
        // The clamped value is written back, so callers may leave any offset here. For a document
        // 500 wide in a pane of 200, 350 becomes 300; a document smaller than the pane stays at 0.
        state->scroll.x = std::clamp(state->scroll.x, 0.0f, std::max(document.size.width - visible.width, 0.0f));
        state->scroll.y = std::clamp(state->scroll.y, 0.0f, std::max(document.size.height - visible.height, 0.0f));
        // The clip view is asked how it counts: a flipped one shows the document's top at its origin.
        origin.x = document.origin.x + state->scroll.x;
        // Unflipped, the top is the high end. A document at y 0 and 500 high in a pane of 200 gets
        // origin 300 at scroll 0, showing 300 to 500, and origin 0 at scroll 300.
        origin.y = IsFlipped(clip) ? document.origin.y + state->scroll.y
                                   : document.origin.y + document.size.height - visible.height - state->scroll.y;
    }
    // An unchanged origin needs no repaint, which keeps repeated layouts and wheel turns at the
    // edge cheap.
    if (origin.x == view->boundsOrigin.x && origin.y == view->boundsOrigin.y)
        return;
    view->boundsOrigin = origin;
    if (view->window != nullptr)
        Invalidate(view->window, VisiblePixels(clip));
    // The scrollers show the position.
    if (const SScrollView* scroll = ScrollOf(view->superview))
    {
        for (Object* scroller : {scroll->verticalScroller, scroll->horizontalScroller})
        {
            if (scroller != nullptr)
                Runtime::Send<void>(scroller, ScrollSel("setNeedsDisplay:"), static_cast<signed char>(YES));
        }
    }
}

// The subview list holds the scroller once the creation reference is released, so the result is
// borrowed. The starting size is provisional, as Tile sets the real frame.
Object* MakeScroller(Object* scrollView)
{
    Object* scroller = Runtime::Send<Object*>(Runtime::CreateInstance(Runtime::LookupClass("NSScroller")),
                                              ScrollSel("initWithFrame:"), NSMakeRect(0, 0, kScrollerWidth, kScrollerWidth));
    Runtime::Send<void>(scrollView, ScrollSel("addSubview:"), scroller);
    Runtime::Release(scroller);
    return scroller;
}

// Clears the caller's pointer before the removal, which may free the scroller.
void DropScroller(Object*& scroller)
{
    if (Object* gone = std::exchange(scroller, nullptr))
        Runtime::Send<void>(gone, ScrollSel("removeFromSuperview"));
}

// Lays out the clip view and the scrollers that are needed.
void Tile(Object* self)
{
    SScrollView* state = ScrollOf(self);
    // A document that resizes itself in response to the frames set below would come back here
    // through its notification. There is also nothing to lay out until a clip view is set.
    if (state == nullptr || state->tiling || state->clip == nullptr)
        return;
    state->tiling = true;
    const NSSize size = SizeOf(self);
    const SClipView* clip = ClipOf(state->clip);
    const NSSize document = clip != nullptr ? SizeOf(clip->document) : NSSize{0.0f, 0.0f};
    // The two scrollers depend on each other, as each takes 15 points from the other axis. In a
    // 200 by 200 view, a 190 by 210 document needs the vertical one, which leaves a width of 185
    // and so calls for the horizontal one too.
    bool vertical = state->hasVertical && (!state->autohides || document.height > size.height);
    const CGFloat width = size.width - (vertical ? kScrollerWidth : 0.0f);
    const bool horizontal = state->hasHorizontal && (!state->autohides || document.width > width);
    const CGFloat height = size.height - (horizontal ? kScrollerWidth : 0.0f);
    // Second look, now that a horizontal scroller may have taken height. A 300 by 190 document in
    // a 200 by 200 view fits at first, but not in the remaining 185. Horizontal needs no second
    // look: this can only change the result when it is already on.
    vertical = vertical || (state->hasVertical && state->autohides && document.height > height);
    if (vertical && state->verticalScroller == nullptr)
        state->verticalScroller = MakeScroller(self);
    if (!vertical)
        DropScroller(state->verticalScroller);
    if (horizontal && state->horizontalScroller == nullptr)
        state->horizontalScroller = MakeScroller(self);
    if (!horizontal)
        DropScroller(state->horizontalScroller);
    // Worked out afresh because the vertical scroller may have been added after the width above
    // was computed. The lower bound keeps a view narrower than a scroller from getting negative
    // sizes.
    const CGFloat clipWidth = std::max(size.width - (vertical ? kScrollerWidth : 0.0f), 0.0f);
    const CGFloat clipHeight = std::max(size.height - (horizontal ? kScrollerWidth : 0.0f), 0.0f);
    // Unflipped: the clip view sits above the horizontal scroller, at the top of the scroll view.
    Runtime::Send<void>(state->clip, ScrollSel("setFrame:"),
                        NSMakeRect(0.0f, horizontal ? kScrollerWidth : 0.0f, clipWidth, clipHeight));
    if (state->verticalScroller != nullptr)
        Runtime::Send<void>(state->verticalScroller, ScrollSel("setFrame:"),
                            NSMakeRect(clipWidth, horizontal ? kScrollerWidth : 0.0f, kScrollerWidth, clipHeight));
    if (state->horizontalScroller != nullptr)
        Runtime::Send<void>(state->horizontalScroller, ScrollSel("setFrame:"),
                            NSMakeRect(0.0f, 0.0f, clipWidth, kScrollerWidth));
    // Comes after the frames, since the allowed scroll range depends on the clip view's new size.
    PlaceDocument(state->clip);
    state->tiling = false;
}

Object* ScrollInitWithFrame(Object* self, Selector selector, NSRect frame)
{
    Runtime::SendSuper<Object*>(self, Runtime::LookupClass("NSView"), selector, frame);
    SScrollView* state = ScrollOf(self);
    Object* clip = Runtime::Send<Object*>(Runtime::CreateInstance(Runtime::LookupClass("NSClipView")), selector,
                                          NSRect{{0.0f, 0.0f}, frame.size});
    // Going through the setter records the clip view in the state and adds it as a subview in one
    // place. The subview list then keeps it after the release below.
    Runtime::Send<void>(self, ScrollSel("setContentView:"), clip);
    Runtime::Release(clip);
    (void)state;
    return self;
}

Object* ScrollContentView(Object* self, Selector)
{
    const SScrollView* state = ScrollOf(self);
    return state != nullptr ? state->clip : nullptr;
}

// Null both without a clip view and without a document; ScrollSetContentView uses it to find what
// has to move to the new clip view.
Object* ScrollDocumentView(Object* self, Selector)
{
    const SScrollView* state = ScrollOf(self);
    const SClipView* clip = ClipOf(state != nullptr ? state->clip : nullptr);
    return clip != nullptr ? clip->document : nullptr;
}

// Called by the notification center when the document's frame changes; scrollers may appear or
// vanish, and the offset is clamped again.
void DocumentFrameChanged(Object* self, Selector, Object*)
{
    Tile(self);
}

// Replaces the document, or only removes it when given null. Setting the same document again does
// nothing, so its scroll position survives.
void ScrollSetDocumentView(Object* self, Selector, Object* document)
{
    SScrollView* state = ScrollOf(self);
    SClipView* clip = ClipOf(state != nullptr ? state->clip : nullptr);
    if (clip == nullptr || document == clip->document)
        return;
    // Keeps the new document alive while views are being moved about, until the clip view holds
    // it.
    Runtime::Retain(document);
    // The pointer is cleared before the removal so that SubviewLeaving finds no match and does not
    // lay out halfway through the exchange. Observing stops first, because the removal may free
    // the old document.
    if (Object* old = std::exchange(clip->document, nullptr))
    {
        Foundation::RemoveObserver(self, NSViewFrameDidChangeNotification(), old);
        Runtime::Send<void>(old, ScrollSel("removeFromSuperview"));
    }
    if (document != nullptr)
    {
        Runtime::Send<void>(state->clip, ScrollSel("addSubview:"), document);
        clip->document = document;
        // A new document starts at its top-left corner, whatever the previous one's offset was.
        clip->scroll = NSPoint{0.0f, 0.0f};
        // Without these notifications Tile would not learn of later changes to the document's
        // size.
        Runtime::Send<void>(document, ScrollSel("setPostsFrameChangedNotifications:"), static_cast<signed char>(YES));
        Foundation::AddObserver(self, ScrollSel("_documentFrameChanged:"), NSViewFrameDidChangeNotification(), document);
    }
    Runtime::Release(document);
    Tile(self);
}

// Swaps the clip view and carries the document over. Anything that is not a clip view is refused,
// as is the current one.
void ScrollSetContentView(Object* self, Selector, Object* newClip)
{
    SScrollView* state = ScrollOf(self);
    if (state == nullptr || ClipOf(newClip) == nullptr || newClip == state->clip)
        return;
    // Leaving the old clip view may drop the last reference to the document, so it is held until
    // the new one has it.
    Object* document = Runtime::Retain(ScrollDocumentView(self, Selector()));
    // Must happen while the old clip view is still recorded, as the document is looked up through
    // it.
    ScrollSetDocumentView(self, Selector(), nullptr);
    if (Object* old = std::exchange(state->clip, nullptr))
        Runtime::Send<void>(old, ScrollSel("removeFromSuperview"));
    Runtime::Send<void>(self, ScrollSel("addSubview:"), newClip);
    // Recorded before the document is set again, since ScrollSetDocumentView works on the recorded
    // clip view.
    state->clip = newClip;
    ScrollSetDocumentView(self, Selector(), document);
    Runtime::Release(document);
    Tile(self);
}

void ScrollSetAutohides(Object* self, Selector, signed char on)
{
    if (SScrollView* state = ScrollOf(self))
        state->autohides = on != NO;
    Tile(self);
}

// Only notes the wish; Tile creates or removes the scroller, and with autohiding on it does so by
// the document's size.
void ScrollSetHasVertical(Object* self, Selector, signed char on)
{
    if (SScrollView* state = ScrollOf(self))
        state->hasVertical = on != NO;
    Tile(self);
}

void ScrollSetHasHorizontal(Object* self, Selector, signed char on)
{
    if (SScrollView* state = ScrollOf(self))
        state->hasHorizontal = on != NO;
    Tile(self);
}

void ScrollSetVerticalLine(Object* self, Selector, CGFloat step)
{
    if (SScrollView* state = ScrollOf(self))
        state->lineV = step;
}

void ScrollSetHorizontalLine(Object* self, Selector, CGFloat step)
{
    if (SScrollView* state = ScrollOf(self))
        state->lineH = step;
}

// Answers for the scroller actually present: with autohiding on and a short document this is NO
// even though a vertical scroller was asked for.
signed char ScrollHasVerticalScroller(Object* self, Selector)
{
    const SScrollView* state = ScrollOf(self);
    return state != nullptr && state->verticalScroller != nullptr ? YES : NO;
}

// Changes the offset by the wheel's delta times the line step: a delta of 3 with a step of 10
// moves 30 points towards the top. Overshooting is harmless because PlaceDocument clamps the
// result.
void ScrollScrollWheel(Object* self, Selector, Object* event)
{
    const SScrollView* state = ScrollOf(self);
    SClipView* clip = ClipOf(state != nullptr ? state->clip : nullptr);
    if (clip == nullptr)
        return;
    // A wheel turned up (positive) shows what lies above.
    clip->scroll.y -= Runtime::Send<CGFloat>(event, ScrollSel("deltaY")) * state->lineV;
    PlaceDocument(state->clip);
}

// ---- Scrollers -----------------------------------------------------------------------------

// The knob along a scroller's track, from its top (or left) end, in points.
struct SKnob
{
    // Start and length are measured along the track, so that start + length never exceeds it for a
    // clamped offset.
    double start = 0.0;
    double length = 0.0;
    double track = 0.0;
    // How far the document can scroll along the axis, and how far it is scrolled.
    double range = 0.0;
    // Points into the clip view's state and is null when there is nothing to scroll. Whoever
    // writes through it must call PlaceDocument afterwards to clamp and show the change.
    CGFloat* offset = nullptr;
};

// Keeps the knob large enough to grab for very long documents; a track shorter than this limits it
// further.
constexpr double kMinimumKnob = 10.0;

// The knob of a scroller of a scroll view; a knob over the whole track when there is nothing to
// scroll or the scroller serves no scroll view.
SKnob KnobOf(Object* scroller, bool* vertical = nullptr)
{
    const SView* view = ViewOf(scroller);
    const SScrollView* owner = ScrollOf(view != nullptr ? view->superview : nullptr);
    SClipView* clip = ClipOf(owner != nullptr ? owner->clip : nullptr);
    // Any scroller other than its owner's vertical one is measured as horizontal.
    const bool down = owner != nullptr && owner->verticalScroller == scroller;
    if (vertical != nullptr)
        *vertical = down;
    SKnob knob;
    if (view == nullptr)
        return knob;
    knob.track = down ? view->frame.size.height : view->frame.size.width;
    knob.length = knob.track;
    if (clip == nullptr || clip->document == nullptr || knob.track <= 0.0)
        return knob;
    const NSSize shown = SizeOf(owner->clip);
    const NSSize document = SizeOf(clip->document);
    const double total = down ? document.height : document.width;
    const double visible = down ? shown.height : shown.width;
    // Returning here also keeps the range above zero for the division below.
    if (total <= visible)
        return knob;
    knob.range = total - visible;
    knob.offset = down ? &clip->scroll.y : &clip->scroll.x;
    // The knob covers the visible share of the track. With a track and pane of 200 and a document
    // of 1000, the length is 40 and the range 800; at an offset of 400 the start is 160 * 400 /
    // 800 = 80. A document of 10000 would give 4, raised to 10.
    knob.length = std::max(knob.track * visible / total, std::min(kMinimumKnob, knob.track));
    knob.start = (knob.track - knob.length) * *knob.offset / knob.range;
    return knob;
}

void ScrollerDrawRect(Object* self, Selector, NSRect)
{
    auto* port = static_cast<Graphics::Context*>(
        Runtime::Send<void*>(NSGraphicsContextClass::currentContext(), ScrollSel("graphicsPort")));
    const SView* view = ViewOf(self);
    if (port == nullptr || view == nullptr)
        return;
    bool vertical = false;
    const SKnob knob = KnobOf(self, &vertical);
    const double w = view->frame.size.width;
    const double h = view->frame.size.height;
    Graphics::SetFillColor(port, {0.90, 0.90, 0.90, 1.0});
    Graphics::FillRect(port, {0.0, 0.0, w, h});
    // With nothing to scroll, only the bare track is drawn.
    if (knob.range <= 0.0)
        return;
    // The scroller counts from its bottom; the knob's start from the top.
    Graphics::SetFillColor(port, {0.60, 0.60, 0.60, 1.0});
    // In a track 200 high, a knob of length 40 at start 0 is drawn from y 160, touching the top.
    Graphics::FillRect(port, vertical ? Graphics::Rect{3.0, h - knob.start - knob.length, w - 6.0, knob.length}
                                      : Graphics::Rect{knob.start, 3.0, knob.length, h - 6.0});
}

// A clip view draws its background, the controls' white, wherever the document leaves it showing:
// a document smaller than the pane (a page of a few rows) then sits on one white page.
void ClipDrawRect(Object*, Selector, NSRect dirty)
{
    auto* port = static_cast<Graphics::Context*>(
        Runtime::Send<void*>(NSGraphicsContextClass::currentContext(), ScrollSel("graphicsPort")));
    if (port == nullptr)
        return;
    // Only the dirty part is filled, which is enough because the rest is not being redrawn.
    Graphics::SetFillColor(port, {1.0, 1.0, 1.0, 1.0});
    Graphics::FillRect(port, {dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height});
}

// Tracks the pointer until the button comes up, keeping the knob's middle under it.
void ScrollerMouseDown(Object* self, Selector, Object* down)
{
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    // A layout during the drag may remove this scroller, and the subview list could hold the last
    // reference.
    Runtime::Retain(self);
    // The press itself goes through the loop body first, so a click on the track moves the knob
    // there at once.
    for (Object* event = down; event != nullptr; event = NextEvent(mask))
    {
        // The release ends the drag where the last move left it (a loop nobody feeds ends
        // with a release far outside).
        if (Runtime::Send<unsigned>(event, ScrollSel("type")) == NSLeftMouseUp)
            break;
        bool vertical = false;
        // Measured again for each event, because the document, its size or the scroller's place
        // may have changed since the last one.
        const SKnob knob = KnobOf(self, &vertical);
        const SView* view = ViewOf(self);
        // A knob filling its track has no room to move, and dividing by that room below would be a
        // division by zero.
        if (knob.offset != nullptr && view != nullptr && knob.track > knob.length)
        {
            const NSPoint local = FromBase(self, Runtime::Send<NSPoint>(event, ScrollSel("locationInWindow")));
            // The knob counts from the top: in a scroller 200 high, a local y of 199 becomes 0.
            const double along = vertical ? FlipHeight(view->frame.size.height) - local.y : local.x;
            // With a track of 200 and a knob of 40, a pointer at 100 gives (100 - 20) / 160 = 0.5,
            // or an offset of 400 in a range of 800. Clamping pins the knob to an end when the
            // pointer leaves the track.
            const double fraction = std::clamp((along - knob.length / 2.0) / (knob.track - knob.length), 0.0, 1.0);
            *knob.offset = static_cast<CGFloat>(fraction * knob.range);
            // The owner and its clip view exist here, as KnobOf sets an offset only after finding
            // both.
            PlaceDocument(ScrollOf(view->superview)->clip);
        }
    }
    Runtime::Release(self);
}

// The superclass stores the new frame first, because Tile reads the size from it.
void ScrollSetFrame(Object* self, Selector selector, NSRect frame)
{
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSView"), selector, frame);
    Tile(self);
}

// The state's view pointers are borrowed from the subview list, so deleting it releases none of
// them.
void ScrollDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SScrollView>(self, kScrollViewIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSScrollView"));
}

void ClipDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SClipView>(self, kClipViewIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSClipView"));
}
} // namespace

// Ignores subviews other than the document, and views that are not clip views. It needs the clip
// view's superview still in place to find who is observing.
void Detail::SubviewLeaving(Object* view, Object* subview)
{
    SClipView* clip = ClipOf(view);
    if (clip == nullptr || clip->document != subview)
        return;
    // The document is taken away from under the scroll view (its owner destroys it, say): the
    // scroll view stops watching it and shows nothing.
    clip->document = nullptr;
    Object* scrollView = ViewOf(view)->superview;
    Foundation::RemoveObserver(scrollView, NSViewFrameDidChangeNotification(), subview);
    // A clip view can stand outside a scroll view, and then there is nothing to lay out.
    if (ScrollOf(scrollView) != nullptr)
        Tile(scrollView);
}

void Detail::DefineScrollViewMethods()
{
    Runtime::Class* scroll = Runtime::LookupClass("NSScrollView");
    Define<&ScrollInitWithFrame>(scroll, "initWithFrame:");
    Define<&ScrollContentView>(scroll, "contentView");
    Define<&ScrollSetContentView>(scroll, "setContentView:");
    Define<&ScrollDocumentView>(scroll, "documentView");
    Define<&ScrollSetDocumentView>(scroll, "setDocumentView:");
    Define<&ScrollSetAutohides>(scroll, "setAutohidesScrollers:");
    Define<&ScrollSetHasVertical>(scroll, "setHasVerticalScroller:");
    Define<&ScrollSetHasHorizontal>(scroll, "setHasHorizontalScroller:");
    Define<&ScrollSetVerticalLine>(scroll, "setVerticalLineScroll:");
    Define<&ScrollSetHorizontalLine>(scroll, "setHorizontalLineScroll:");
    Define<&ScrollHasVerticalScroller>(scroll, "hasVisibleVerticalScroller");
    Define<&ScrollScrollWheel>(scroll, "scrollWheel:");
    Define<&ScrollSetFrame>(scroll, "setFrame:");
    // The name must match the selector given to AddObserver when a document is set, or frame
    // changes would not arrive here.
    Define<&DocumentFrameChanged>(scroll, "_documentFrameChanged:");
    Define<&ScrollDealloc>(scroll, "dealloc");
    Define<&ClipDealloc>(Runtime::LookupClass("NSClipView"), "dealloc");
    Define<&ClipDrawRect>(Runtime::LookupClass("NSClipView"), "drawRect:");
    Runtime::Class* scroller = Runtime::LookupClass("NSScroller");
    Define<&ScrollerDrawRect>(scroller, "drawRect:");
    Define<&ScrollerMouseDown>(scroller, "mouseDown:");
}
} // namespace Platform::AppKit
