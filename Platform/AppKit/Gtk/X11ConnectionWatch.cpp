#include "Platform/AppKit/Gtk/X11ConnectionWatch.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

#include <utility>

namespace Platform::AppKit
{
namespace
{
CX11ConnectionWatch* g_watch = nullptr;
XIOErrorHandler g_previousHandler = nullptr;

// Returning lets the program go on with the connection dead, where Xlib's own ends it. Every request
// sent counts as processed, as far as it ever will be: whoever waits for the server to have processed
// one (cairo, before it draws again into an image it shares with the server) must not wait for a
// server that is gone, and the requests to come are dropped unsent.
void KeepRunning(Display* display, void*)
{
    auto* state = reinterpret_cast<_XPrivDisplay>(display);
    state->last_request_read = state->request;
}
} // namespace

CX11ConnectionWatch::CX11ConnectionWatch(std::function<void()> onBroken) : m_onBroken(std::move(onBroken))
{
    m_display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    g_watch = this;
    g_previousHandler = XSetIOErrorHandler(&CX11ConnectionWatch::OnIOError);
    XSetIOErrorExitHandler(m_display, &KeepRunning, nullptr);
}

CX11ConnectionWatch::~CX11ConnectionWatch()
{
    XSetIOErrorExitHandler(m_display, nullptr, nullptr);
    XSetIOErrorHandler(g_previousHandler);
    g_watch = nullptr;
}

int CX11ConnectionWatch::OnIOError(Display* display)
{
    // Another connection of the process breaks as Xlib and the toolkit would have it.
    if (g_watch == nullptr || display != g_watch->m_display)
        return g_previousHandler != nullptr ? g_previousHandler(display) : 0;
    g_watch->NoteBroken();
    return 0;
}

void CX11ConnectionWatch::NoteBroken()
{
    // Xlib may meet the same break again in a later call.
    if (m_broken)
        return;
    m_broken = true;
    if (m_onBroken)
        m_onBroken();
}
} // namespace Platform::AppKit
