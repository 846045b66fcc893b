/*
 * Makes input events by hand: NewEvent allocates one, the caller fills in the fields of its type,
 * and Put queues it and ends its life.
 */
#include "Platform/AppKitGtk/GtkEvents.h"

namespace GtkTest
{
GdkEvent* NewEvent(GdkEventType type, GdkWindow* window)
{
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops the window's reference.
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    return event;
}

void Put(GdkEvent* event)
{
    // GDK queues a copy, so the original is freed here and the caller must not touch it
    // afterwards.
    gdk_event_put(event);
    gdk_event_free(event);
}

GdkDevice* Pointer(GdkWindow* window)
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
}

GdkDevice* Keyboard(GdkWindow* window)
{
    return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window)));
}

void PutKeyEvent(GdkWindow* window, GdkEventType type, unsigned keyval, unsigned state, guint32 time)
{
    GdkEvent* event = NewEvent(type, window);
    event->key.time = time;
    event->key.keyval = keyval;
    event->key.state = state;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // Looked up in lower case, so that "A" finds the key of "a"; the first match is taken. With no
    // match the keycode and group keep their initial zeros.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)),
                                          gdk_keyval_to_lower(keyval), &keys, &count) &&
        count > 0)
    {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    event->key.is_modifier = 0;
    gdk_event_set_device(event, Keyboard(window));
    Put(event);
}
} // namespace GtkTest
