#pragma once

#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/ClickCounter.h"

#include <vector>

using GtkWidget = struct _GtkWidget;
using GdkCursor = struct _GdkCursor;
using GdkEvent = union _GdkEvent;
using GdkRectangle = struct _cairo_rectangle_int;
using cairo_t = struct _cairo;

namespace Platform::AppKit
{
class CGtkBackend;

// One core window on the display: a GtkWindow holding one drawing area that shows the core's
// backing, and turns the toolkit's input and window-manager signals into calls of the client. A
// borderless window given a parent lies inside its parent's GtkWindow instead, its drawing area
// laid over the parent's at its place: it moves, stacks, shows and hides with its parent whatever
// the window manager does (or without one), and no window list shows it. Once the display has gone
// it leaves the display alone: what the core asks of it then changes nothing there.
class CGtkWindowPeer final : public IWindowPeer
{
public:
    CGtkWindowPeer(CGtkBackend& backend, IWindowPeerClient& client, const SWindowRequest& request);
    ~CGtkWindowPeer() override;
    CGtkWindowPeer(const CGtkWindowPeer&) = delete;
    CGtkWindowPeer& operator=(const CGtkWindowPeer&) = delete;

    void SetContentRect(const SPixelRect& content) override;
    void SetTitle(const std::string& title) override;
    void SetVisible(bool visible) override;
    void Raise() override;
    void SetLevel(int level) override;
    void SetAlpha(double alpha) override;
    void SetParent(IWindowPeer* parent) override;
    void Present(cairo_surface_t* backing, const std::vector<SPixelRect>& dirty) override;
    [[nodiscard]] cairo_surface_t* CreateBacking(int width, int height) override;
    void RequestKey() override;

    // The toolkit's window that shows this one: its own, or its parent's while it lies inside it.
    [[nodiscard]] GtkWidget* Window() const;
    [[nodiscard]] GtkWidget* Area() const { return m_area; }
    // Whether it is on the screen: shown, and so is the window it lies in.
    [[nodiscard]] bool IsShown() const;
    void ShowCursor(GdkCursor* cursor);

    // The handlers of the toolkit's signals (the GTK callbacks hand them on).
    void Draw(cairo_t* cr);
    void Button(const GdkEvent& event);
    void Motion(double x, double y, unsigned state);
    void Crossing(double x, double y, unsigned state, bool entered);
    void Scroll(double x, double y, unsigned state, int direction);
    bool Key(const GdkEvent& event);
    void Focus(bool in);
    void Configured(int x, int y, int width, int height);
    void CloseAsked();
    bool Tooltip(int x, int y, void* tooltip);
    // Where a window lying inside this one goes, in this one's content pixels; false for a widget
    // that is none of them.
    bool PlaceInside(GtkWidget* widget, GdkRectangle* allocation) const;

private:
    // Moves the drawing area into the host's window, over the host's own, or back into this one's.
    void MoveInto(CGtkWindowPeer& host);
    void MoveOut();
    // Whether the system's keyboard focus lies in the window that shows this one. The toolkit's
    // focus reports may be stale without a window manager: a window the pointer entered while the
    // focus had reverted to the screen's root keeps reporting the focus after another took it.
    [[nodiscard]] bool HoldsSystemFocus() const;
    // Which window lists leave it out: all but a titled window of its own.
    void ShowInWindowLists();
    void Send(const SInputEvent& event, bool placed);
    // Copies the backing (or the window's grey before there is one) within the context's clip.
    void Paint(cairo_t* cr);

    CGtkBackend& m_backend;
    IWindowPeerClient& m_client;
    GtkWidget* m_window = nullptr;
    // The window's content: the drawing area, with those of the windows lying inside it above.
    GtkWidget* m_overlay = nullptr;
    GtkWidget* m_area = nullptr;
    unsigned m_style = 0;
    bool m_hasParent = false;
    // The window this one lies inside, and those lying inside this one.
    CGtkWindowPeer* m_host = nullptr;
    std::vector<CGtkWindowPeer*> m_inside;
    // What a window of its own takes again when it leaves its host.
    int m_level = 0;
    double m_alpha = 1.0;
    cairo_surface_t* m_backing = nullptr;
    SPixelRect m_content;
    bool m_resizable = false;
    bool m_shown = false;
    // Whether the toolkit has drawn the backing into the window since it was last shown: from then
    // on, presents go to the window directly.
    bool m_drawn = false;
    // While the system's focus change is being told to the client.
    bool m_focusing = false;
    CClickCounter m_clicks;
};
} // namespace Platform::AppKit
