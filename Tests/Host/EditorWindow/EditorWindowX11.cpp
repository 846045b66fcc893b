// The X server's view of other clients' windows. Apart from the unity batches: Xlib's macros (None,
// Status, Bool...) would meet the names of the files compiled after it.
#include "Host/EditorWindow/EditorWindowSupport.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace EditorWindowTest
{
namespace
{
Display* XDisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

unsigned long FindViewableWindowTrapped(const std::string& title)
{
    Display* display = XDisplay();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes{};
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr)
        {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

unsigned long FindViewableWindow(const std::string& title)
{
    // The other client's windows may go between two requests: their errors are expected.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    const unsigned long found = FindViewableWindowTrapped(title);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return found;
}

void AskWindowToClose(unsigned long window)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    Display* display = XDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
}
} // namespace EditorWindowTest
