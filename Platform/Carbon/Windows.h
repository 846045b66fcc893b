#pragma once

#include "Platform/Carbon/QuickDraw.h"
#include "Platform/CoreFoundation/CFURL.h"

// The window manager's few calls a host makes to show a plug-in's view and a plug-in makes on its
// host's window. Windows are counted Core Foundation objects (CFRetain, CFRelease) kept in one window
// list, frontmost first, each with a class, a title, a visibility and a port. A record may also carry
// a native window: the object the host made the window through in the interface kit one floor up.
// Carbon never looks inside it; it only hands it back, and passes it to the kit's activation hook, so
// that Carbon needs nothing of the kit. Main thread only.

enum : OSStatus
{
    errInvalidWindowRef = -5600,
};

typedef uint32_t WindowClass;
typedef uint32_t WindowAttributes;
enum : WindowClass
{
    kAlertWindowClass = 1,
    kMovableAlertWindowClass = 2,
    kModalWindowClass = 3,
    kMovableModalWindowClass = 4,
    kFloatingWindowClass = 5,
    kDocumentWindowClass = 6,
    kUtilityWindowClass = 8,
    kPlainWindowClass = 13,
};
enum : WindowAttributes
{
    kWindowNoAttributes = 0,
};

// A new window, hidden and untitled, in front of the list, with one reference (the caller's) and a
// port whose bounds are the content's size from (0, 0), placed at the content's top-left on the
// screen. paramErr for a null out pointer or an empty content.
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* window);
// Takes the window out of the list, frees its port and drops the maker's reference: a record that
// others still hold outlives it, no longer valid and without a port or native window.
void DisposeWindow(WindowRef window);
// The window's port; null for a window disposed of.
[[nodiscard]] CGrafPtr GetWindowPort(WindowRef window);
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
[[nodiscard]] Boolean IsWindowVisible(WindowRef window);
// The title becomes the string's text (empty for null).
OSStatus SetWindowTitleWithCFString(WindowRef window, CFStringRef title);
// A new string (one reference, the caller's) with the window's title; errInvalidWindowRef for a
// window not in the list, paramErr for a null out pointer, and memFullErr when a test made it fail.
OSStatus CopyWindowTitleAsCFString(WindowRef window, CFStringRef* title);
// The frontmost visible window outside the floating layer (floating and utility windows); null for
// none.
[[nodiscard]] WindowRef FrontNonFloatingWindow();
// The first window behind `window` of the class (and visible, when asked); null at the end of the
// list, or for a window not in it.
[[nodiscard]] WindowRef GetNextWindowOfClass(WindowRef window, WindowClass windowClass, Boolean mustBeVisible);
// Whether the window is in the list (made and not disposed of).
[[nodiscard]] Boolean IsValidWindowPtr(WindowRef window);

// Brings the window to the front of the list and makes it the key window (through the hook) when
// `activate` is true; deactivation has nothing to do here. Without a native window, or in a process
// without the kit's hook, only the list changes.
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

// Makes CopyWindowTitleAsCFString fail on the window (for tests of a title that cannot be read).
void SetWindowTitleCopyFails(WindowRef window, bool fails);
// The listed windows, frontmost first.
[[nodiscard]] std::vector<WindowRef> GetWindowList();
} // namespace Platform::Carbon
