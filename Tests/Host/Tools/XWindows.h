#pragma once

#include <string>
#include <vector>

// Xlib's display, named without Xlib's header, whose macros would meet the names of other files.
struct _XDisplay;

namespace HostTest
{
// A shown top-level window of the display titled `title`; 0 for none.
unsigned long FindShownXWindow(_XDisplay* display, const std::string& title);
// Every shown top-level window of the display, bottom first.
std::vector<unsigned long> ShownXWindows(_XDisplay* display);
std::string XWindowTitle(_XDisplay* display, unsigned long window);
// Whether the window's state asks window managers to leave it out of their taskbars.
bool XWindowSkipsTaskbar(_XDisplay* display, unsigned long window);

// Asks the window to close as a window manager's close button does (the WM_DELETE_WINDOW protocol).
void AskXWindowToClose(_XDisplay* display, unsigned long window);

// Waits, on a connection of its own to the display, until the window is unmapped or destroyed (its
// client's end destroys it too), or until the time is up: true when the window went or was not shown
// when the wait began.
bool WaitForXWindowToGo(_XDisplay* display, unsigned long window, int milliseconds);
} // namespace HostTest
