// Apart from the unity batches: Xlib's macros (None, Status, Bool...) would meet the names of the
// files compiled after it.
#include "Host/Tools/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace HostTest
{
namespace
{
std::string TitleOf(Display* display, Window window)
{
    XTextProperty text{};
    std::string title;
    if (XGetWMName(display, window, &text) != 0 && text.value != nullptr)
    {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return title;
}

// The window of a request that failed, noted instead of ending the program as Xlib's own handler does.
int NoteError(Display*, XErrorEvent*)
{
    return 0;
}

bool Went(const XEvent& event, Window window)
{
    return (event.type == UnmapNotify && event.xunmap.window == window) ||
           (event.type == DestroyNotify && event.xdestroywindow.window == window);
}
} // namespace

unsigned long FindShownXWindow(Display* display, const std::string& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && TitleOf(display, children[i]) == title)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void AskXWindowToClose(Display* display, unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool WaitForXWindowToGo(Display* display, unsigned long window, int milliseconds)
{
    // A connection of its own: the events it asks for are read here and by no other reader.
    Display* own = XOpenDisplay(DisplayString(display));
    if (own == nullptr)
        return true;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(&NoteError);
    XSelectInput(own, window, StructureNotifyMask);
    // Asked for first, so that a window that goes from now on is told of: one gone before is seen here.
    XWindowAttributes attributes{};
    bool went = XGetWindowAttributes(own, window, &attributes) == 0 || attributes.map_state != IsViewable;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!went)
    {
        while (!went && XPending(own) > 0)
        {
            XEvent event{};
            XNextEvent(own, &event);
            went = Went(event, window);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (went || left.count() <= 0)
            break;
        pollfd connection{ConnectionNumber(own), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        if ((connection.revents & (POLLHUP | POLLERR)) != 0)
            went = true;
    }
    XSetErrorHandler(previous);
    XCloseDisplay(own);
    return went;
}
} // namespace HostTest
