/*
 * Asks the X server itself which window has the keyboard focus and climbs the window tree from
 * there, answering yes once the climb meets the toplevel.
 */
#include "Platform/AppKit/Gtk/X11Focus.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace Platform::AppKit
{
bool X11FocusLiesIn(GdkWindow* toplevel)
{
    if (!GDK_IS_X11_WINDOW(toplevel))
        return true;
    Display* display = GDK_WINDOW_XDISPLAY(toplevel);
    const Window ours = GDK_WINDOW_XID(toplevel);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot)
    {
        if (focus == ours)
            return true;
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        // The root has no parent to climb to, so the toplevel is not among the focus window's
        // ancestors.
        if (focus == root)
            return false;
        focus = parent;
    }
    return false;
}
} // namespace Platform::AppKit
