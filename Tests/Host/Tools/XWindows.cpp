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
// Reads WM_NAME and copies its bytes as they are, without converting the encoding the property
// states. A window with no name yields an empty string, which therefore also equals an empty title
// asked for. Xlib allocates the value, so it is freed here once copied.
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
    // Xlib ignores the returned value. Returning at all lets the failed call report its failure to
    // the caller, as XGetWindowAttributes does with 0.
    return 0;
}

bool Went(const XEvent& event, Window window)
{
    return (event.type == UnmapNotify && event.xunmap.window == window) ||
           (event.type == DestroyNotify && event.xdestroywindow.window == window);
}
} // namespace

std::vector<unsigned long> ShownXWindows(Display* display)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> shown;
    // Xlib lists the root's direct children in stacking order from the bottom, and the result
    // keeps that order.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return shown;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        // IsViewable means that the window and all its ancestors are mapped. A window that is
        // merely created, or has been unmapped, is left out.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

std::string XWindowTitle(Display* display, unsigned long window)
{
    return TitleOf(display, window);
}

bool XWindowSkipsTaskbar(Display* display, unsigned long window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool skips = false;
    // Reads at most 64 atoms. A window without the property still gives Success, but with format 0
    // and count 0, so the answer stays false. Format 32 items arrive as an array of longs, which
    // is why they can be read as Atom even where a long has 64 bits.
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr)
    {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && format == 32; ++i)
            skips = skips || atoms[i] == skip;
        XFree(data);
    }
    return skips;
}

unsigned long FindShownXWindow(Display* display, const std::string& title)
{
    for (const unsigned long window : ShownXWindows(display))
    {
        if (TitleOf(display, window) == title)
            return window;
    }
    return 0;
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
    // With an empty event mask and no propagation, the server sends the event to the client that
    // created the window. Closing is then up to that client, so nothing here tells whether it
    // does.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool WaitForXWindowToGo(Display* display, unsigned long window, int milliseconds)
{
    // A connection of its own: the events it asks for are read here and by no other reader.
    Display* own = XOpenDisplay(DisplayString(display));
    // A display that no longer accepts connections counts as the window being gone.
    if (own == nullptr)
        return true;
    // The handler is process-wide, not per display, so the previous one is put back before
    // returning. It has to be in place before XSelectInput, which raises an error if the window is
    // already gone.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(&NoteError);
    XSelectInput(own, window, StructureNotifyMask);
    // Asked for first, so that a window that goes from now on is told of: one gone before is seen here.
    XWindowAttributes attributes{};
    bool went = XGetWindowAttributes(own, window, &attributes) == 0 || attributes.map_state != IsViewable;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!went)
    {
        // Empties Xlib's own queue before polling: events already read from the socket would not
        // make poll wake up.
        while (!went && XPending(own) > 0)
        {
            XEvent event{};
            XNextEvent(own, &event);
            went = Went(event, window);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The time left is cut to whole milliseconds, so under 1 ms counts as up. Even with a wait
        // of 0, the events already there are looked at once.
        if (went || left.count() <= 0)
            break;
        pollfd connection{ConnectionNumber(own), POLLIN, 0};
        // An interrupted poll goes round again with the time left computed anew, so signals do not
        // lengthen the wait.
        if (poll(&connection, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        // A lost connection to the server is taken as the window having gone with it.
        if ((connection.revents & (POLLHUP | POLLERR)) != 0)
            went = true;
    }
    XSetErrorHandler(previous);
    XCloseDisplay(own);
    return went;
}
} // namespace HostTest
