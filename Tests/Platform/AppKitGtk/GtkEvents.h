#pragma once

#include <gtk/gtk.h>

// Input put into the toolkit's own queue in tests of real windows, as the X server would deliver it.
namespace GtkTest
{
// A new event of the type for the window, marked as sent; Put hands it to the queue and frees it.
GdkEvent* NewEvent(GdkEventType type, GdkWindow* window);
void Put(GdkEvent* event);

// The display's pointer and keyboard of the window.
GdkDevice* Pointer(GdkWindow* window);
GdkDevice* Keyboard(GdkWindow* window);

// A key press or release for the window, with the key's code on this keyboard, so that its
// unmodified level can be looked up.
void PutKeyEvent(GdkWindow* window, GdkEventType type, unsigned keyval, unsigned state, guint32 time);
} // namespace GtkTest
