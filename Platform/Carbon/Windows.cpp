/*
 * Keeps the windows in one front-to-back list and answers the window calls from it.
 * CreateNewWindow makes a record with a port and ListWindow puts it in front; DisposeWindow
 * unlists it and drops a reference, after which the record may live on with other holders. Being
 * in the list is what makes a window valid, while the front and next searches depend on the list's
 * order. The native window is an opaque pointer passed to the activation hook.
 */
#include "Platform/Carbon/Windows.h"
#include "Platform/Carbon/QuickDrawPort.h"

#include <algorithm>
#include <utility>

namespace
{
Platform::Carbon::ActivateNativeWindowHook g_activateNativeWindow = nullptr;
// The listed windows, frontmost first.
std::vector<WindowRef> g_windows;

std::vector<WindowRef>::iterator FindListed(WindowRef window)
{
    return std::find(g_windows.begin(), g_windows.end(), window);
}

// Compares pointers without reading the record, so a pointer that is not in the list can be asked
// about.
bool IsListed(WindowRef window)
{
    return window != nullptr && FindListed(window) != g_windows.end();
}

// Out of the list, without its port or native window; the references are left alone.
void Unlist(WindowRef window)
{
    const auto listed = FindListed(window);
    if (listed != g_windows.end())
        g_windows.erase(listed);
    if (window->port != nullptr)
    {
        // The link is cut on both sides before the port goes. Because `port` is null afterwards, a
        // second Unlist, from the destructor after DisposeWindow, has no port to free again.
        window->port->window = nullptr;
        Platform::Carbon::Detail::DisposePort(std::exchange(window->port, nullptr));
    }
    window->native = nullptr;
}

bool IsFloatingLayer(WindowClass windowClass)
{
    return windowClass == kFloatingWindowClass || windowClass == kUtilityWindowClass;
}
} // namespace

OpaqueWindowPtr::~OpaqueWindowPtr()
{
    // Only an unbalanced release ends a listed window; the list must not keep it.
    Unlist(this);
}

namespace Platform::Carbon::Detail
{
// Links window and port to each other, which Unlist later undoes, and puts the window in front.
// The port must not be null, and the list adds no reference.
void ListWindow(WindowRef window, GrafPort* port)
{
    window->port = port;
    port->window = window;
    g_windows.insert(g_windows.begin(), window);
}
} // namespace Platform::Carbon::Detail

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes, const Rect* contentBounds, WindowRef* window)
{
    if (window == nullptr || contentBounds == nullptr || contentBounds->right <= contentBounds->left ||
        contentBounds->bottom <= contentBounds->top)
        return paramErr;
    // The port's own bounds start at (0, 0) and its screen place is passed apart: content with top
    // 40, left 20, bottom 340, right 420 gives a local height of 300 and width of 400, placed at
    // top 40, left 20.
    const Rect local{0, 0, static_cast<int16_t>(contentBounds->bottom - contentBounds->top),
                     static_cast<int16_t>(contentBounds->right - contentBounds->left)};
    auto* record = new OpaqueWindowPtr();
    record->windowClass = windowClass;
    Platform::Carbon::Detail::ListWindow(
        record, Platform::Carbon::Detail::NewPort(local, Point{contentBounds->top, contentBounds->left}));
    *window = record;
    return noErr;
}

void DisposeWindow(WindowRef window)
{
    // A second disposal of a record that others still hold stops here, so it can't drop one of
    // their references.
    if (!IsListed(window))
        return;
    // Unlisting comes before the release, since the release may destroy the record, and a record
    // that survives must already be invalid.
    Unlist(window);
    CFRelease(window);
}

CGrafPtr GetWindowPort(WindowRef window)
{
    return window != nullptr ? window->port : nullptr;
}

// Changes just the flag; the window keeps its place in the list, and FrontNonFloatingWindow and
// GetNextWindowOfClass read the flag when they search.
void ShowWindow(WindowRef window)
{
    if (window != nullptr)
        window->visible = true;
}

void HideWindow(WindowRef window)
{
    if (window != nullptr)
        window->visible = false;
}

Boolean IsWindowVisible(WindowRef window)
{
    return window != nullptr && window->visible ? 1 : 0;
}

OSStatus SetWindowTitleWithCFString(WindowRef window, CFStringRef title)
{
    if (!IsListed(window))
        return errInvalidWindowRef;
    window->title = CFStringGetText(title);
    return noErr;
}

OSStatus CopyWindowTitleAsCFString(WindowRef window, CFStringRef* title)
{
    // The checks run before `*title` is written, so a failed call leaves the caller's variable as
    // it was.
    if (!IsListed(window))
        return errInvalidWindowRef;
    if (title == nullptr)
        return paramErr;
    if (window->titleCopyFails)
        return memFullErr;
    *title = CFStringCreateWithCString(nullptr, window->title.c_str(), kCFStringEncodingMacRoman);
    return noErr;
}

WindowRef FrontNonFloatingWindow()
{
    for (WindowRef window : g_windows)
    {
        if (window->visible && !IsFloatingLayer(window->windowClass))
            return window;
    }
    return nullptr;
}

WindowRef GetNextWindowOfClass(WindowRef window, WindowClass windowClass, Boolean mustBeVisible)
{
    auto next = FindListed(window);
    if (window == nullptr || next == g_windows.end())
        return nullptr;
    // Steps past the window itself first, so it is never its own answer.
    for (++next; next != g_windows.end(); ++next)
    {
        if ((*next)->windowClass == windowClass && (mustBeVisible == 0 || (*next)->visible))
            return *next;
    }
    return nullptr;
}

Boolean IsValidWindowPtr(WindowRef window)
{
    return IsListed(window) ? 1 : 0;
}

OSStatus ActivateWindow(WindowRef window, Boolean activate)
{
    if (window == nullptr)
        return errInvalidWindowRef;
    if (activate == 0)
        return noErr;
    const auto listed = FindListed(window);
    // Moves the one window to the front and keeps the order of the rest: A, B, C with C activated
    // becomes C, A, B. A window that is not listed is not added.
    if (listed != g_windows.end())
        std::rotate(g_windows.begin(), listed, listed + 1);
    if (window->native != nullptr && g_activateNativeWindow != nullptr)
        g_activateNativeWindow(window->native);
    return noErr;
}

namespace Platform::Carbon
{
void SetNativeWindow(WindowRef window, void* native)
{
    if (window != nullptr)
        window->native = native;
}

void* GetNativeWindow(WindowRef window)
{
    return window != nullptr ? window->native : nullptr;
}

void ForgetNativeWindow(void* native)
{
    if (native == nullptr)
        return;
    for (WindowRef window : g_windows)
    {
        if (window->native == native)
            window->native = nullptr;
    }
}

void SetActivateNativeWindowHook(ActivateNativeWindowHook hook)
{
    g_activateNativeWindow = hook;
}

void SetWindowTitleCopyFails(WindowRef window, bool fails)
{
    if (window != nullptr)
        window->titleCopyFails = fails;
}

// A copy of the pointers, so the caller's list does not change when windows open or close; it
// holds no references.
std::vector<WindowRef> GetWindowList()
{
    return g_windows;
}
} // namespace Platform::Carbon
