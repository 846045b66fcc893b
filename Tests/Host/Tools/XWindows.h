#pragma once

#include <string>

// Xlib's display, named without Xlib's header, whose macros would meet the names of other files.
struct _XDisplay;

namespace HostTest
{
// A shown top-level window of the display titled `title`; 0 for none.
unsigned long FindShownXWindow(_XDisplay* display, const std::string& title);

// Asks the window to close as a window manager's close button does (the WM_DELETE_WINDOW protocol).
void AskXWindowToClose(_XDisplay* display, unsigned long window);
} // namespace HostTest
