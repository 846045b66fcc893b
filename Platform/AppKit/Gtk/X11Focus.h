#pragma once

using GdkWindow = struct _GdkWindow;

namespace Platform::AppKit
{
// Whether the X server's keyboard focus lies in the toplevel window, or in a window inside it (the
// toolkit may focus one of its own there). Not when the focus follows the pointer or lies on the
// root: the toolkit then reports the focus in whichever window the pointer last entered. True for a
// window that is not X11's, whose system answers for itself.
[[nodiscard]] bool X11FocusLiesIn(GdkWindow* toplevel);
} // namespace Platform::AppKit
