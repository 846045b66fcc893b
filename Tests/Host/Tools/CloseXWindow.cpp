// close-x-window TITLE DELAY_MS: waits for a shown top-level window of the X display titled TITLE,
// waits DELAY_MS more, then asks it to close as a window manager's close button does (the
// WM_DELETE_WINDOW protocol). Exit status 0 once asked; 1 when no such window showed within 30 s.

#include "Host/Tools/XWindows.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: close-x-window TITLE DELAY_MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "close-x-window: cannot open the display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    unsigned long window = 0;
    while ((window = HostTest::FindShownXWindow(display, argv[1])) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (window == 0)
    {
        std::fprintf(stderr, "close-x-window: no window titled '%s' showed\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    HostTest::AskXWindowToClose(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
