#pragma once

#include "Platform/Carbon/QuickDraw.h"

// The window manager's few calls a plug-in makes on its host's window. A window record may carry a
// native window: the object the host made the window through in the interface kit one floor up.
// Carbon never looks inside it; it only hands it back, and passes it to the kit's activation hook, so
// that Carbon needs nothing of the kit.

enum : OSStatus
{
    errInvalidWindowRef = -5600,
};

// Brings the window forward and makes it the key window (through the hook) when `activate` is true;
// deactivation has nothing to do here. A window without a native window, or a process without the
// kit's hook, is left as it is.
OSStatus ActivateWindow(WindowRef window, Boolean activate);

namespace Platform::Carbon
{
// The native window held in the record (weak: its owner clears it when it goes), or null.
void SetNativeWindow(WindowRef window, void* native);
[[nodiscard]] void* GetNativeWindow(WindowRef window);
// Clears the native window from every record that holds it; the kit calls this as the window dies.
void ForgetNativeWindow(void* native);

// The interface kit's way to make a native window key and front; installed by the kit as it loads,
// null until then (and to remove it).
using ActivateNativeWindowHook = void (*)(void* native);
void SetActivateNativeWindowHook(ActivateNativeWindowHook hook);
} // namespace Platform::Carbon
