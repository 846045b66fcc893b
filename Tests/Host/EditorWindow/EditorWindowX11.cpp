// The X server's view of other clients' windows. Apart from the unity batches: Xlib's macros (None,
// Status, Bool...) would meet the names of the files compiled after it.
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/Tools/XWindows.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace EditorWindowTest
{
namespace
{
// Holds only while GDK's default display is an X11 one, since the macro casts it to that type.
Display* XDisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}
} // namespace

unsigned long FindViewableWindow(const std::string& title)
{
    // The other client's windows may go between two requests: their errors are expected.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    const unsigned long found = HostTest::FindShownXWindow(XDisplay(), title);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return found;
}

std::vector<unsigned long> ViewableWindows()
{
    // A window can be destroyed between being listed and being asked about, and without the trap
    // GDK's own handler would end the process on that X error.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    std::vector<unsigned long> shown = HostTest::ShownXWindows(XDisplay());
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return shown;
}

std::string WindowTitle(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    std::string title = HostTest::XWindowTitle(XDisplay(), window);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return title;
}

bool SkipsTaskbar(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    const bool skips = HostTest::XWindowSkipsTaskbar(XDisplay(), window);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return skips;
}

// Takes the window's place and size from the server, then reads that rectangle from the root
// window instead of the window itself. A 300 by 200 window with its corner at (40, 60) on the root
// gives x = 40, y = 60 and a picture of 300 by 200. A window that is gone or not viewable gives an
// empty result.
SPixels ReadScreenOver(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    XWindowAttributes attributes{};
    ::Window child = 0;
    int x = 0;
    int y = 0;
    // The order matters: map_state means something only after the attributes were fetched, and x
    // and y only after the translation of the window's own (0, 0) succeeded.
    const bool viewable = XGetWindowAttributes(XDisplay(), window, &attributes) != 0 &&
                          attributes.map_state == IsViewable &&
                          XTranslateCoordinates(XDisplay(), window, DefaultRootWindow(XDisplay()), 0, 0, &x, &y,
                                                &child) != 0;
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    if (!viewable)
        return {};
    return ReadWindow(gdk_get_default_root_window(), x, y, attributes.width, attributes.height);
}

void AskWindowToClose(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    HostTest::AskXWindowToClose(XDisplay(), window);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
}

void CutOffClientOf(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    // This closes the whole connection of the client that made the window, so its other windows
    // normally go too.
    XKillClient(XDisplay(), window);
    // Xlib only queues the kill. The sync sends it and waits until the server has handled it, so
    // an error for a window already gone arrives while the trap is still in place.
    XSync(XDisplay(), False);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
}

bool WaitForWindowToGo(unsigned long window, int milliseconds)
{
    return HostTest::WaitForXWindowToGo(XDisplay(), window, milliseconds);
}
} // namespace EditorWindowTest
