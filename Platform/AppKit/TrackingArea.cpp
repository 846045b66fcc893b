/*
 * Keeps the tracking areas and tooltip rectangles attached to views and turns pointer positions
 * into messages to their owners. Areas and tooltips sit in lists on the view's own state; each
 * area also points back at its view and remembers whether the pointer was last inside it.
 * UpdateTracking gathers the areas under the content view, compares that memory with the new
 * position, and sends exits, then entries, then moves. TooltipAt starts from a hit test and climbs
 * the superviews until a tooltip rectangle holds the point. DropViewExtras has to run while the
 * view's state still exists.
 */
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/String.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kTrackingIvar = "_NSTrackingArea";

struct STrackingArea
{
    NSRect rect{{0.0f, 0.0f}, {0.0f, 0.0f}};
    unsigned options = 0;
    // Not retained: the owner outlives its areas or removes them first.
    Object* owner = nullptr;
    // Retained by TrackingInit and released in TrackingDealloc, unlike the owner.
    Object* userInfo = nullptr;
    // The view whose list holds this area, not retained. It is null while the area is in no list,
    // which is how UpdateTracking notices an area removed halfway through.
    Object* view = nullptr;
    // The answer of the last UpdateTracking that looked at this area; entries and exits are the
    // changes of this flag.
    bool inside = false;
};

Runtime::Class* TrackingAreaClass()
{
    static Runtime::Class* const cls = Runtime::LookupClass("NSTrackingArea");
    return cls;
}

STrackingArea* AreaOf(Object* area)
{
    return Runtime::IsKindOfClass(area, TrackingAreaClass()) ? Foundation::StateOf<STrackingArea>(area, kTrackingIvar)
                                                             : nullptr;
}

Object* TrackingInit(Object* self, Selector, NSRect rect, unsigned options, Object* owner, Object* userInfo)
{
    if (STrackingArea* area = AreaOf(self))
    {
        area->rect = rect;
        area->options = options;
        area->owner = owner;
        area->userInfo = Runtime::Retain(userInfo);
    }
    return self;
}

NSRect TrackingRect(Object* self, Selector)
{
    const STrackingArea* area = AreaOf(self);
    return area != nullptr ? area->rect : NSZeroRect;
}

unsigned TrackingOptions(Object* self, Selector)
{
    const STrackingArea* area = AreaOf(self);
    return area != nullptr ? area->options : 0;
}

Object* TrackingOwner(Object* self, Selector)
{
    const STrackingArea* area = AreaOf(self);
    return area != nullptr ? area->owner : nullptr;
}

void TrackingDealloc(Object* self, Selector)
{
    // The ivar is read directly and may be null, in which case there is no userInfo to give back.
    // The release comes before DeleteState because the pointer lives in that state.
    if (const auto* area = static_cast<STrackingArea*>(Runtime::GetIvar(self, kTrackingIvar)))
        Runtime::Release(area->userInfo);
    Foundation::DeleteState<STrackingArea>(self, kTrackingIvar);
    Foundation::DeallocFromSuperclass(self, TrackingAreaClass());
}

void ViewAddTrackingArea(Object* self, Selector selector, Object* area)
{
    SView* view = ViewOf(self);
    STrackingArea* state = AreaOf(area);
    // An area belongs to one view at a time, since it has a single back pointer and a single
    // inside flag. Adding it to a second view is reported and changes nothing.
    if (view == nullptr || state == nullptr || (state->view != nullptr && state->view != self))
    {
        Foundation::ReportMisuseOf(self, selector, "not a tracking area, or one that belongs to another view");
        return;
    }
    // Adding an area twice to the same view is a no-op, so each list entry matches exactly one
    // retain.
    if (std::find(view->trackingAreas.begin(), view->trackingAreas.end(), area) != view->trackingAreas.end())
        return;
    state->view = self;
    // Starting from outside makes the next UpdateTracking report an entry if the pointer is
    // already over the area.
    state->inside = false;
    view->trackingAreas.push_back(Runtime::Retain(area));
}

void ViewRemoveTrackingArea(Object* self, Selector, Object* area)
{
    SView* view = ViewOf(self);
    if (view == nullptr)
        return;
    const auto found = std::find(view->trackingAreas.begin(), view->trackingAreas.end(), area);
    if (found == view->trackingAreas.end())
        return;
    view->trackingAreas.erase(found);
    // The back pointer is cleared before the list's reference is released, as that release may be
    // the last one. No exit message is sent, even if the pointer was inside.
    if (STrackingArea* state = AreaOf(area))
    {
        state->view = nullptr;
        state->inside = false;
    }
    Runtime::Release(area);
}

int ViewAddToolTipRect(Object* self, Selector, NSRect rect, Object* owner, void* userData)
{
    SView* view = ViewOf(self);
    if (view == nullptr)
        return 0;
    // Tags count upwards per view, and 0 is returned when self is not a view. TooltipAt walks the
    // tooltips from the highest tag down, so the tag also decides which of two overlapping
    // rectangles wins.
    const int tag = view->nextTooltipTag++;
    view->tooltips.emplace(tag, SView::STooltipRect{tag, rect, owner, userData});
    return tag;
}

void ViewRemoveToolTip(Object* self, Selector, int tag)
{
    if (SView* view = ViewOf(self))
        view->tooltips.erase(tag);
}

// Appends a view's areas before those of its subviews, depth first. Hidden views are included on
// purpose: their visible rectangle is empty, so an area that was inside gets its exit.
void CollectAreas(Object* view, std::vector<Object*>& areas)
{
    const SView* state = ViewOf(view);
    if (state == nullptr)
        return;
    areas.insert(areas.end(), state->trackingAreas.begin(), state->trackingAreas.end());
    for (Object* subview : Subviews(view))
        CollectAreas(subview, areas);
}

bool Contains(const SPixelRect& rect, SPixelPoint point)
{
    // The far edges are excluded, so adjoining rectangles never both hold a point: x 10 with width
    // 5 covers 10 to 14. An empty rectangle holds nothing.
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

void Tell(Object* window, Object* area, unsigned type, SPixelPoint pointer)
{
    const STrackingArea* state = AreaOf(area);
    static const Selector entered = Selector::Register("mouseEntered:");
    static const Selector exited = Selector::Register("mouseExited:");
    static const Selector moved = Selector::Register("mouseMoved:");
    // Any type other than entered or exited is delivered as mouseMoved:.
    const Selector selector = type == NSMouseEntered ? entered : type == NSMouseExited ? exited : moved;
    if (state == nullptr || !Runtime::RespondsToSelector(state->owner, selector))
        return;
    SEventRecord record;
    record.type = type;
    record.locationInWindow = BaseFromContentPixel(window, pointer);
    // Nanoseconds become seconds, as a double.
    record.timestamp = static_cast<double>(Foundation::MonotonicNanoseconds()) / 1e9;
    record.window = window;
    record.trackingArea = area;
    Object* event = MakeEvent(record);
    Runtime::Send<void>(state->owner, selector, event);
    // Gives up the reference from MakeEvent, so an owner that wants the event after its handler
    // returns must retain it.
    Runtime::Release(event);
}
} // namespace

// Converts a rectangle in the view's bounds coordinates to top-down content pixels, rounding
// outwards so that partly covered pixels count. In an unflipped view 100 high, y 10.5 with height
// 20 has its top at 100 - 10.5 - 20 = 69.5 and its end at 89.5, which gives rows 69 up to 90, a
// height of 21. The result is not clipped; callers intersect it with VisiblePixels.
SPixelRect Detail::ViewRectToContentPixels(Object* view, NSRect rect)
{
    const SView* state = ViewOf(view);
    if (state == nullptr)
        return {};
    const SPixelRect pixels = ContentPixels(view);
    rect.origin = NSPoint{rect.origin.x - state->boundsOrigin.x, rect.origin.y - state->boundsOrigin.y};
    const CGFloat top = IsFlipped(view) ? rect.origin.y : state->frame.size.height - rect.origin.y - rect.size.height;
    const int x0 = static_cast<int>(std::floor(rect.origin.x));
    const int y0 = static_cast<int>(std::floor(top));
    const int x1 = static_cast<int>(std::ceil(rect.origin.x + rect.size.width));
    const int y1 = static_cast<int>(std::ceil(top + rect.size.height));
    return SPixelRect{pixels.x + x0, pixels.y + y0, x1 - x0, y1 - y0};
}

void Detail::UpdateTracking(Object* window, SPixelPoint pointer, bool moved, bool dragging)
{
    const SWindow* state = WindowOf(window);
    if (state == nullptr || state->contentView == nullptr)
        return;
    std::vector<Object*> areas;
    CollectAreas(state->contentView, areas);
    // Held while the owners are told: an owner may remove areas or views.
    for (Object* area : areas)
        Runtime::Retain(area);
    std::vector<Object*> exits;
    std::vector<Object*> entries;
    std::vector<Object*> moves;
    for (Object* area : areas)
    {
        STrackingArea* a = AreaOf(area);
        // Areas skipped during a drag keep their old inside flag, so a pointer that left meanwhile
        // yields its exit at the first update after the drag.
        if (a == nullptr || a->view == nullptr || (dragging && (a->options & NSTrackingEnabledDuringMouseDrag) == 0))
            continue;
        const SPixelRect visible = VisiblePixels(a->view);
        const SPixelRect rect = (a->options & NSTrackingInVisibleRect) != 0
                                    ? visible
                                    : Intersect(ViewRectToContentPixels(a->view, a->rect), visible);
        const bool inside = Contains(rect, pointer);
        // Each area lands in at most one list: an update that enters an area does not also send it
        // a move.
        if (a->inside && !inside)
            exits.push_back(area);
        else if (!a->inside && inside)
            entries.push_back(area);
        else if (inside && moved && (a->options & NSTrackingMouseMoved) != 0)
            moves.push_back(area);
        // The flag is stored for all areas looked at before any owner is called, so an
        // UpdateTracking started from a handler compares against the new position and does not
        // repeat these messages.
        a->inside = inside;
    }
    for (Object* area : exits)
    {
        // The option is tested here and not during sorting, so that areas wanting only moves still
        // have a correct inside flag. The view is checked again because an owner told earlier may
        // have removed this area.
        if ((AreaOf(area)->options & NSTrackingMouseEnteredAndExited) != 0 && AreaOf(area)->view != nullptr)
            Tell(window, area, NSMouseExited, pointer);
    }
    for (Object* area : entries)
    {
        if ((AreaOf(area)->options & NSTrackingMouseEnteredAndExited) != 0 && AreaOf(area)->view != nullptr)
            Tell(window, area, NSMouseEntered, pointer);
    }
    for (Object* area : moves)
    {
        if (AreaOf(area)->view != nullptr)
            Tell(window, area, NSMouseMoved, pointer);
    }
    for (Object* area : areas)
        Runtime::Release(area);
}

void Detail::DropViewExtras(Object* view)
{
    SView* state = ViewOf(view);
    if (state == nullptr)
        return;
    // The list is emptied before the first release, so code run by a release finds no
    // half-released entries in it.
    for (Object* area : std::exchange(state->trackingAreas, {}))
    {
        if (STrackingArea* a = AreaOf(area))
            a->view = nullptr;
        Runtime::Release(area);
    }
    state->tooltips.clear();
}

// Finds the tooltip text under a content pixel, or nullopt. The view hit is searched first, then
// its superviews up to and including the content view. The area is written only when text is
// returned.
std::optional<std::string> Detail::TooltipAt(Object* window, SPixelPoint pixel, SPixelRect* area)
{
    const SWindow* state = WindowOf(window);
    if (state == nullptr || state->frameView == nullptr)
        return std::nullopt;
    static const Selector hitTest = Selector::Register("hitTest:");
    static const Selector ask = Selector::Register("view:stringForToolTip:point:userData:");
    const NSPoint base = BaseFromContentPixel(window, pixel);
    Object* hit = Runtime::Send<Object*>(state->frameView, hitTest, base);
    for (Object* view = hit; view != nullptr && ViewOf(view) != nullptr; view = ViewOf(view)->superview)
    {
        const NSPoint local = FromBase(view, base);
        for (auto entry = ViewOf(view)->tooltips.rbegin(); entry != ViewOf(view)->tooltips.rend(); ++entry)
        {
            // A copy: the owner asked may remove tooltips of this view.
            const SView::STooltipRect tip = entry->second;
            if (!NSPointInRect(local, tip.rect))
                continue;
            Object* text = Runtime::Send<Object*>(tip.owner, ask, view, tip.tag, local, tip.userData);
            // Copied at once: the answer may be autoreleased.
            const char* utf8 = Foundation::StringUTF8(text);
            // The first rectangle that holds the point settles the matter: if its owner gives no
            // text, neither lower tags nor superviews are asked.
            if (utf8 == nullptr)
                return std::nullopt;
            if (area != nullptr)
                *area = Intersect(ViewRectToContentPixels(view, tip.rect), VisiblePixels(view));
            return std::string(utf8);
        }
        // Tested after the view's own tooltips, so those of the content view still count while
        // anything above it is left out.
        if (view == state->contentView)
            break;
    }
    return std::nullopt;
}

void Detail::DefineTrackingMethods()
{
    Runtime::Class* cls = TrackingAreaClass();
    Define<&TrackingInit>(cls, "initWithRect:options:owner:userInfo:");
    Define<&TrackingRect>(cls, "rect");
    Define<&TrackingOptions>(cls, "options");
    Define<&TrackingOwner>(cls, "owner");
    Define<&TrackingDealloc>(cls, "dealloc");
    // The add and remove methods go on the view class, because the lists they change live in the
    // view's state.
    Runtime::Class* view = ViewClass();
    Define<&ViewAddTrackingArea>(view, "addTrackingArea:");
    Define<&ViewRemoveTrackingArea>(view, "removeTrackingArea:");
    Define<&ViewAddToolTipRect>(view, "addToolTipRect:owner:userData:");
    Define<&ViewRemoveToolTip>(view, "removeToolTip:");
}
} // namespace Platform::AppKit
