#include "Platform/Carbon/Windows.h"
#include "Platform/Carbon/QuickDrawPort.h"

namespace
{
Platform::Carbon::ActivateNativeWindowHook g_activateNativeWindow = nullptr;
} // namespace

OSStatus ActivateWindow(WindowRef window, Boolean activate)
{
    if (window == nullptr)
        return errInvalidWindowRef;
    if (activate != 0 && window->native != nullptr && g_activateNativeWindow != nullptr)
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
    for (GrafPort* port : Detail::AllPorts())
    {
        if (port->window.native == native)
            port->window.native = nullptr;
    }
}

void SetActivateNativeWindowHook(ActivateNativeWindowHook hook)
{
    g_activateNativeWindow = hook;
}
} // namespace Platform::Carbon
