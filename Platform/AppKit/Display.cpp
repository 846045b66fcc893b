#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Graphics/CairoTarget.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Runtime/Autorelease.h"

#include <algorithm>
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

SPixelRect Bounding(const std::vector<SPixelRect>& rects)
{
    SPixelRect box = rects.front();
    for (const SPixelRect& r : rects)
    {
        const int x1 = std::max(box.x + box.width, r.x + r.width);
        const int y1 = std::max(box.y + box.height, r.y + r.height);
        box.x = std::min(box.x, r.x);
        box.y = std::min(box.y, r.y);
        box.width = x1 - box.x;
        box.height = y1 - box.y;
    }
    return box;
}

void DrawView(Object* view, Graphics::Context* port, Object* contextObject, const std::vector<SPixelRect>& dirty,
              int contentHeight, double alpha)
{
    const SView* state = ViewOf(view);
    if (state == nullptr || IsHidden(view))
        return;
    const SPixelRect visible = VisiblePixels(view);
    std::vector<SPixelRect> parts;
    for (const SPixelRect& d : dirty)
    {
        const SPixelRect part = Intersect(d, visible);
        if (!IsEmpty(part))
            parts.push_back(part);
    }
    // Its subviews lie within what it shows, so they have nothing to draw either.
    if (parts.empty())
        return;
    alpha *= state->alpha;
    const SPixelRect box = Bounding(parts);
    const SPixelRect pixels = ContentPixels(view);
    const bool flipped = IsFlipped(view);

    Runtime::Retain(view);
    {
        const Runtime::CAutoreleaseScope pool;
        Graphics::SaveState(port);
        Graphics::ClipToRect(port, BaseRect(box, contentHeight));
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
        app.rectsBeingDrawn.clear();
        for (const SPixelRect& part : parts)
            app.rectsBeingDrawn.push_back(InView(part, pixels, flipped, state->boundsOrigin));
        app.currentContext = contextObject;
        static const Selector lockFocus = Selector::Register("lockFocus");
        static const Selector drawRect = Selector::Register("drawRect:");
        static const Selector unlockFocus = Selector::Register("unlockFocus");
        Runtime::Send<void>(view, lockFocus);
        Runtime::Send<void>(view, drawRect, InView(box, pixels, flipped, state->boundsOrigin));
        Runtime::Send<void>(view, unlockFocus);
        app.rectsBeingDrawn.clear();
        app.currentContext = nullptr;
        Graphics::RestoreState(port);
    }
    for (Object* subview : Subviews(view))
        DrawView(subview, port, contextObject, dirty, contentHeight, alpha);
    Runtime::Release(view);
}
} // namespace

void Detail::Invalidate(Object* window, const SPixelRect& pixels)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr)
        return;
    const SPixelRect clipped = Intersect(pixels, SPixelRect{0, 0, ContentWidth(window), ContentHeight(window)});
    if (IsEmpty(clipped))
        return;
    for (const SPixelRect& d : state->dirty)
    {
        if (Intersect(d, clipped).width == clipped.width && Intersect(d, clipped).height == clipped.height)
            return;
    }
    state->dirty.push_back(clipped);
    // Many small rectangles cost more than one that holds them all.
    if (state->dirty.size() > 32)
        state->dirty = {Bounding(state->dirty)};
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
        state->backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        state->dirty = {SPixelRect{0, 0, width, height}};
    }
    const std::vector<SPixelRect> dirty = std::exchange(state->dirty, {});
    Graphics::Context* port = Graphics::CreateContextForSurface(state->backing, width, height);
    if (port == nullptr)
        return;
    Runtime::Retain(window);
    Object* contextObject = Runtime::CreateInstance(Runtime::LookupClass("NSGraphicsContext"));
    Runtime::SetIvar(contextObject, kGraphicsContextIvar, port);

    Graphics::SetFillColor(port, Graphics::Rgba{kWindowGrey, kWindowGrey, kWindowGrey, 1.0});
    for (const SPixelRect& d : dirty)
        Graphics::FillRect(port, BaseRect(d, height));
    DrawView(state->contentView, port, contextObject, dirty, height, 1.0);

    Runtime::SetIvar(contextObject, kGraphicsContextIvar, nullptr);
    Runtime::Release(contextObject);
    Graphics::ReleaseContext(port);
    cairo_surface_flush(state->backing);
    if (App().endOfPass != nullptr)
        App().endOfPass();
    // Also when a view's drawing closed the window: its hidden peer keeps the picture for later.
    if (IWindowPeer* peer = ExistingPeerOf(window); peer != nullptr && state->backing != nullptr)
        peer->Present(state->backing, dirty);
    Runtime::Release(window);
}

void Detail::DisplayAll()
{
    // Held while the pass runs: a view's drawing may close another window.
    const std::vector<Object*> windows = App().windows;
    for (Object* window : windows)
        Runtime::Retain(window);
    for (Object* window : windows)
        DisplayWindow(window);
    for (Object* window : windows)
        Runtime::Release(window);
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
