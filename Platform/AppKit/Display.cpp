#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Graphics/CairoTarget.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Runtime/Autorelease.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kGraphicsContextIvar = "_NSGraphicsContext";

// Where no view draws, a window shows this grey.
constexpr double kWindowGrey = 0xED / 255.0;

Graphics::Context* PortOf(Object* context)
{
    return static_cast<Graphics::Context*>(Runtime::GetIvar(context, kGraphicsContextIvar));
}

void* GraphicsContextPort(Object* self, Selector)
{
    return PortOf(self);
}

void GraphicsContextSave(Object* self, Selector)
{
    Graphics::SaveState(PortOf(self));
}

void GraphicsContextRestore(Object* self, Selector)
{
    Graphics::RestoreState(PortOf(self));
}

// A pixel rectangle of the content (top-left origin) in the context's bottom-up base space.
Graphics::Rect BaseRect(const SPixelRect& pixels, int contentHeight)
{
    return Graphics::Rect{static_cast<double>(pixels.x), static_cast<double>(contentHeight - pixels.y - pixels.height),
                          static_cast<double>(pixels.width), static_cast<double>(pixels.height)};
}

// A pixel rectangle of the content in the view's own coordinates, which start at `origin`.
NSRect InView(const SPixelRect& pixels, const SPixelRect& view, bool flipped, NSPoint origin)
{
    const CGFloat x = static_cast<CGFloat>(pixels.x - view.x);
    const CGFloat top = static_cast<CGFloat>(pixels.y - view.y);
    const CGFloat y = flipped ? top : static_cast<CGFloat>(view.height) - top - static_cast<CGFloat>(pixels.height);
    return NSMakeRect(x + origin.x, y + origin.y, static_cast<CGFloat>(pixels.width), static_cast<CGFloat>(pixels.height));
}

SPixelRect Bounding(const SPixelRect& a, const SPixelRect& b)
{
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return SPixelRect{x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

std::uint64_t Area(const SPixelRect& rect)
{
    return static_cast<std::uint64_t>(rect.width) * static_cast<std::uint64_t>(rect.height);
}

bool Contains(const SPixelRect& outer, const SPixelRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Changes that overlap are drawn together, as their bounding box; changes apart from each other
// are drawn apart, so that two small changes far apart never redraw what lies between them.
void MergeOverlapping(std::vector<SPixelRect>& rects)
{
    for (bool merged = true; merged;)
    {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
        {
            for (std::size_t j = i + 1; j < rects.size(); ++j)
            {
                if (!IsEmpty(Intersect(rects[i], rects[j])))
                {
                    rects[i] = Bounding(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

// Past this many separate changes, the two whose bounding box adds the fewest pixels become one.
constexpr std::size_t kMostSeparateChanges = 32;

void MergeCheapestPair(std::vector<SPixelRect>& rects)
{
    std::size_t best[2] = {0, 1};
    std::uint64_t bestWaste = UINT64_MAX;
    for (std::size_t i = 0; i < rects.size(); ++i)
    {
        for (std::size_t j = i + 1; j < rects.size(); ++j)
        {
            const std::uint64_t waste = Area(Bounding(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]) +
                                        Area(Intersect(rects[i], rects[j]));
            if (waste < bestWaste)
            {
                bestWaste = waste;
                best[0] = i;
                best[1] = j;
            }
        }
    }
    rects[best[0]] = Bounding(rects[best[0]], rects[best[1]]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best[1]));
}

// Whether a shown view that answers isOpaque, drawn at full opacity, covers the area (content
// pixels) within what it shows: it then paints every pixel there, and the window's grey below it
// is not needed. `pixels` and `visible` are the view's place and what of it shows.
bool OpaqueViewCovers(Object* view, const SPixelRect& pixels, const SPixelRect& visible, const SPixelRect& area,
                      double alpha)
{
    const SView* state = ViewOf(view);
    if (state == nullptr || IsHidden(view))
        return false;
    alpha *= state->alpha;
    // Its subviews lie within what it shows, and are no more opaque than it is.
    if (alpha < 1.0 || !Contains(visible, area))
        return false;
    static const Selector isOpaque = Selector::Register("isOpaque");
    if (Runtime::Send<signed char>(view, isOpaque) != NO)
        return true;
    for (Object* subview : Subviews(view))
    {
        const SView* sub = ViewOf(subview);
        if (sub == nullptr)
            continue;
        const SPixelRect subPixels = SubviewPixels(*sub, pixels);
        if (OpaqueViewCovers(subview, subPixels, Intersect(subPixels, visible), area, alpha))
            return true;
    }
    return false;
}

// Where a view being drawn lies and what of it shows, in content pixels: its subviews' follow
// from them, without a walk up to the content view for each.
struct SDrawnView
{
    Object* view;
    Object* window;
    SPixelRect pixels;
    SPixelRect visible;
};

// Draws the view and its subviews where they meet the area (content pixels); the context is
// clipped to it, and the views are told it as the one rectangle being drawn.
void DrawView(Object* view, Graphics::Context* port, Object* contextObject, const SPixelRect& area, int contentHeight,
              double alpha, const SDrawnView* superview)
{
    const SView* state = ViewOf(view);
    if (state == nullptr || IsHidden(view))
        return;
    SDrawnView drawn{view, state->window, {}, {}};
    if (superview != nullptr && state->superview == superview->view && state->window == superview->window)
    {
        drawn.pixels = SubviewPixels(*state, superview->pixels);
        drawn.visible = Intersect(drawn.pixels, superview->visible);
    }
    else
    {
        drawn.pixels = ContentPixels(view);
        drawn.visible = VisiblePixels(view);
    }
    const SPixelRect part = Intersect(area, drawn.visible);
    // Its subviews lie within what it shows, so they have nothing to draw either.
    if (IsEmpty(part))
        return;
    alpha *= state->alpha;
    const SPixelRect& pixels = drawn.pixels;
    const bool flipped = IsFlipped(view);

    Runtime::Retain(view);
    {
        const Runtime::CAutoreleaseScope pool;
        Graphics::SaveState(port);
        Graphics::ClipToRect(port, BaseRect(part, contentHeight));
        Graphics::SetAlpha(port, alpha);
        if (flipped)
        {
            Graphics::TranslateCTM(port, pixels.x, contentHeight - pixels.y);
            Graphics::ScaleCTM(port, 1.0, -1.0);
        }
        else
        {
            Graphics::TranslateCTM(port, pixels.x, contentHeight - pixels.y - pixels.height);
        }
        Graphics::TranslateCTM(port, -state->boundsOrigin.x, -state->boundsOrigin.y);
        SApplication& app = App();
        const NSRect drawn = InView(part, pixels, flipped, state->boundsOrigin);
        app.rectsBeingDrawn.assign(1, drawn);
        app.currentContext = contextObject;
        static const Selector lockFocus = Selector::Register("lockFocus");
        static const Selector drawRect = Selector::Register("drawRect:");
        static const Selector unlockFocus = Selector::Register("unlockFocus");
        Runtime::Send<void>(view, lockFocus);
        Runtime::Send<void>(view, drawRect, drawn);
        Runtime::Send<void>(view, unlockFocus);
        app.rectsBeingDrawn.clear();
        app.currentContext = nullptr;
        Graphics::RestoreState(port);
    }
    for (Object* subview : Subviews(view))
        DrawView(subview, port, contextObject, area, contentHeight, alpha, &drawn);
    Runtime::Release(view);
}
// The back end's kind of image where it has one: the shown pixels then reach the screen without
// a copy of their own.
cairo_surface_t* NewBacking(Object* window, int width, int height)
{
    IWindowPeer* peer = ExistingPeerOf(window);
    cairo_surface_t* backing = peer != nullptr ? peer->CreateBacking(width, height) : nullptr;
    if (backing != nullptr && (cairo_surface_status(backing) != CAIRO_STATUS_SUCCESS ||
                               cairo_surface_get_type(backing) != CAIRO_SURFACE_TYPE_IMAGE ||
                               cairo_image_surface_get_format(backing) != CAIRO_FORMAT_ARGB32 ||
                               cairo_image_surface_get_width(backing) != width ||
                               cairo_image_surface_get_height(backing) != height))
    {
        cairo_surface_destroy(backing);
        backing = nullptr;
    }
    return backing != nullptr ? backing : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

// A window without pixels of its size yet (new, or resized) is drawn at once: there is nothing of
// it to show until then.
bool HasBackingOfItsSize(Object* window, const SWindow& state)
{
    return state.backing != nullptr && cairo_image_surface_get_width(state.backing) == ContentWidth(window) &&
           cairo_image_surface_get_height(state.backing) == ContentHeight(window);
}

// Wakes the main loop once, at `dueNs`, for the passes held back until then.
void WakeForDisplayAt(uint64_t dueNs, uint64_t nowNs)
{
    SApplication& app = App();
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    if (app.displayTimer != Foundation::TimerId())
    {
        if (app.displayTimerDueNs <= dueNs)
            return;
        loop.RemoveTimer(std::exchange(app.displayTimer, Foundation::TimerId()));
    }
    app.displayTimerDueNs = dueNs;
    app.displayTimer = loop.AddTimer(std::max<uint64_t>(dueNs - nowNs, 1), [] {
        // Once: the display pass at the end of this turn draws what waited for it.
        Foundation::CThread::Main()->RunLoop().RemoveTimer(std::exchange(App().displayTimer, Foundation::TimerId()));
    });
}

// The windows, held while passes run: a view's drawing may close another window.
class CHeldWindows
{
public:
    CHeldWindows() : m_windows(App().windows)
    {
        for (Object* window : m_windows)
            Runtime::Retain(window);
    }
    ~CHeldWindows()
    {
        for (Object* window : m_windows)
            Runtime::Release(window);
    }
    CHeldWindows(const CHeldWindows&) = delete;
    CHeldWindows& operator=(const CHeldWindows&) = delete;

    [[nodiscard]] const std::vector<Object*>& Get() const { return m_windows; }

private:
    const std::vector<Object*> m_windows;
};
} // namespace

void Detail::Invalidate(Object* window, const SPixelRect& pixels)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr)
        return;
    const SPixelRect clipped = Intersect(pixels, SPixelRect{0, 0, ContentWidth(window), ContentHeight(window)});
    if (IsEmpty(clipped))
        return;
    std::vector<SPixelRect>& dirty = state->dirty;
    for (const SPixelRect& d : dirty)
    {
        if (Contains(d, clipped))
            return;
    }
    dirty.erase(std::remove_if(dirty.begin(), dirty.end(), [&](const SPixelRect& d) { return Contains(clipped, d); }),
                dirty.end());
    dirty.push_back(clipped);
    // Many small rectangles cost more in walks of the view tree than the pixels they spare.
    if (dirty.size() > kMostSeparateChanges)
    {
        MergeOverlapping(dirty);
        while (dirty.size() > kMostSeparateChanges)
            MergeCheapestPair(dirty);
    }
}

void Detail::DisplayWindow(Object* window)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr || !state->visible || state->dirty.empty() || state->contentView == nullptr)
        return;
    const int width = ContentWidth(window);
    const int height = ContentHeight(window);
    if (width < 1 || height < 1)
    {
        state->dirty.clear();
        return;
    }
    if (state->backing == nullptr || cairo_image_surface_get_width(state->backing) != width ||
        cairo_image_surface_get_height(state->backing) != height)
    {
        if (state->backing != nullptr)
            cairo_surface_destroy(state->backing);
        state->backing = NewBacking(window, width, height);
        state->dirty = {SPixelRect{0, 0, width, height}};
    }
    // A backing shared with a display server may still be read for the last present: flushing
    // waits until the server has done with it, before the pass writes over it.
    cairo_surface_flush(state->backing);
    std::vector<SPixelRect> areas = std::exchange(state->dirty, {});
    MergeOverlapping(areas);
    Graphics::Context* port = Graphics::CreateContextForSurface(state->backing, width, height);
    if (port == nullptr)
        return;
    Runtime::Retain(window);
    Object* contextObject = Runtime::CreateInstance(Runtime::LookupClass("NSGraphicsContext"));
    Runtime::SetIvar(contextObject, kGraphicsContextIvar, port);

    // Each area on its own: the grey where no view draws, then the views that meet it.
    const SPixelRect contentPixels = ContentPixels(state->contentView);
    const SPixelRect contentVisible = VisiblePixels(state->contentView);
    for (const SPixelRect& area : areas)
    {
        if (!OpaqueViewCovers(state->contentView, contentPixels, contentVisible, area, 1.0))
        {
            Graphics::SetFillColor(port, Graphics::Rgba{kWindowGrey, kWindowGrey, kWindowGrey, 1.0});
            Graphics::FillRect(port, BaseRect(area, height));
        }
        DrawView(state->contentView, port, contextObject, area, height, 1.0, nullptr);
        state->displayCounts.pixelsDrawn += Area(area);
        App().displayCounts.pixelsDrawn += Area(area);
    }
    ++state->displayCounts.passes;
    ++App().displayCounts.passes;
    state->lastPassNs = Foundation::MonotonicNanoseconds();
    state->exposed = false;

    Runtime::SetIvar(contextObject, kGraphicsContextIvar, nullptr);
    Runtime::Release(contextObject);
    Graphics::ReleaseContext(port);
    cairo_surface_flush(state->backing);
    if (App().endOfPass != nullptr)
        App().endOfPass();
    // Also when a view's drawing closed the window: its hidden peer keeps the picture for later.
    if (IWindowPeer* peer = ExistingPeerOf(window); peer != nullptr && state->backing != nullptr)
    {
        peer->Present(state->backing, areas);
        for (const SPixelRect& area : areas)
        {
            state->displayCounts.pixelsPresented += Area(area);
            App().displayCounts.pixelsPresented += Area(area);
        }
    }
    Runtime::Release(window);
}

void Detail::DisplayAll()
{
    SApplication& app = App();
    const uint64_t interval = app.displayIntervalNs;
    if (interval == 0 || app.inputSincePass)
    {
        DisplayAllNow();
        return;
    }
    const uint64_t now = Foundation::MonotonicNanoseconds();
    uint64_t nextDue = UINT64_MAX;
    const CHeldWindows windows;
    for (Object* window : windows.Get())
    {
        const SWindow* state = WindowOf(window);
        if (state == nullptr || state->dirty.empty())
            continue;
        const uint64_t due = state->lastPassNs > UINT64_MAX - interval ? UINT64_MAX : state->lastPassNs + interval;
        if (now >= due || now < state->lastPassNs || state->exposed || !HasBackingOfItsSize(window, *state))
            DisplayWindow(window);
        else
            nextDue = std::min(nextDue, due);
    }
    if (nextDue != UINT64_MAX)
        WakeForDisplayAt(nextDue, now);
}

void Detail::DisplayAllNow()
{
    App().inputSincePass = false;
    const CHeldWindows windows;
    for (Object* window : windows.Get())
    {
        const SWindow* state = WindowOf(window);
        if (state != nullptr && !state->dirty.empty())
            DisplayWindow(window);
    }
}

Object* NSGraphicsContextClass::currentContext()
{
    return App().currentContext;
}

void Detail::DefineGraphicsContextMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSGraphicsContext");
    Define<&GraphicsContextPort>(cls, "graphicsPort");
    Define<&GraphicsContextSave>(cls, "saveGraphicsState");
    Define<&GraphicsContextRestore>(cls, "restoreGraphicsState");
}
} // namespace Platform::AppKit
