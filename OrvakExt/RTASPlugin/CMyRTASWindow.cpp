/*
 * Places the editor's window above its parent and passes typed keys on to another document window
 * of the same application. CreateNativeWindow gives the window its title; OnNativeKeyDown reads
 * that title back and hands it to FindHostWindow, which skips the window bearing it. The event
 * found to be a new key-down is then queued again for the window that was activated.
 */
#include "OrvakExt/RTASPlugin/CMyRTASWindow.h"

#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Carbon/Windows.h"
#include "Platform/Runtime/MessageSend.h"

#include <string>

namespace OrvakExt::RTASPlugin
{
namespace
{
using Orvak::GUI::NativeObject;
using Orvak::GUI::NativeSelector;
using Platform::Runtime::Send;

// The window's title as the toolbox gives it; false when it cannot be read.
bool CopyTitle(WindowRef window, std::string& title)
{
    CFStringRef text = nullptr;
    if (CopyWindowTitleAsCFString(window, &text) != noErr)
        return false;
    // A Copy function leaves the string to its caller, so the text is taken into `title` before
    // the release.
    title = CFStringGetText(text);
    CFRelease(text);
    return true;
}

// The frontmost valid visible document window whose title reads and differs from `own`; null for
// none.
WindowRef FindHostWindow(const std::string& own)
{
    // Walks from front to back; the end of the list gives a null window, which is not valid and so
    // ends the loop.
    for (WindowRef window = FrontNonFloatingWindow(); IsValidWindowPtr(window) != 0;
         window = GetNextWindowOfClass(window, kDocumentWindowClass, 1))
    {
        std::string title;
        if (CopyTitle(window, title) && title != own)
            return window;
    }
    return nullptr;
}
} // namespace

bool CMyRTASWindow::CreateNativeWindow(NativeObject* parentWindow)
{
    static const NativeSelector setExcludedFromWindowsMenu = NativeSelector::Register("setExcludedFromWindowsMenu:");
    static const NativeSelector setHasShadow = NativeSelector::Register("setHasShadow:");
    static const NativeSelector orderWindow = NativeSelector::Register("orderWindow:relativeTo:");
    static const NativeSelector windowNumber = NativeSelector::Register("windowNumber");
    // OnNativeKeyDown tells windows apart by title alone, so a window without this one could be
    // taken for the host's.
    SetTitle(kTitle);
    if (!CreateNativeWindowOfClass(parentWindow, Platform::Runtime::LookupClass("NSWindow"), "CGUIWindow", 0))
        return false;
    Send<void>(m_nativeWindow, setExcludedFromWindowsMenu, YES);
    Send<void>(m_nativeWindow, setHasShadow, NO);
    // The window server orders by window number, not by object, hence the question to the parent.
    Send<void>(m_nativeWindow, orderWindow, NSInteger{Platform::AppKit::NSWindowAbove},
               Send<NSInteger>(parentWindow, windowNumber));
    return true;
}

void CMyRTASWindow::OnNativeKeyDown(Orvak::GUI::Private::COSXNativeNSEvent& event)
{
    static const NativeSelector type = NativeSelector::Register("type");
    static const NativeSelector timestamp = NativeSelector::Register("timestamp");
    static const NativeSelector postEvent = NativeSelector::Register("postEvent:atStart:");
    NativeObject* nsEvent = event.GetNSEvent();
    if (Send<NSUInteger>(nsEvent, type) != Platform::AppKit::NSKeyDown)
    {
        CWindow::OnNativeKeyDown(event);
        return;
    }
    // The host's window sends the key on to us again when it does not take it: once is enough.
    const double when = Send<double>(nsEvent, timestamp);
    // The same event comes back with its timestamp unchanged, so exact comparison is enough: a key
    // stamped 12.5 is passed on once, and a second arrival stamped 12.5 stops here.
    if (when == m_lastKeyTimestamp)
        return;
    m_lastKeyTimestamp = when;

    Orvak::Core::CCharString own;
    Orvak::GUI::GetWindowTitle(m_nativeWindow, own);
    WindowRef host = FindHostWindow(own.GetString());
    if (host == nullptr)
        return;
    // Activation comes first, so that the host's window is already the chosen one when the event
    // is taken from the queue again.
    ActivateWindow(host, 1);
    Send<void>(Platform::AppKit::SharedApplication(), postEvent, nsEvent, YES);
}
} // namespace OrvakExt::RTASPlugin
