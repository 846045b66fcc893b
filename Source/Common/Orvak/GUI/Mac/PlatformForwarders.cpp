/*
 * Gives platform-neutral callers one set of entry points and passes the calls on to the native
 * helpers. Opacity and re-parenting first look up the framework object behind a native handle and
 * let it do the work, with the native helper as the fallback for handles that have none.
 */
#include "Orvak/GUI/Mac/PlatformForwarders.h"

#include "Orvak/GUI/Mac/CWidgetRoot.h"
#include "Orvak/GUI/Mac/CWindowRoot.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"

namespace Orvak::GUI
{
Graphics::CRGBColor GetSystemColor(int kind)
{
    return GetNativeSystemColor(kind);
}

NativeObject* GetSystemNativeCursor(int kind)
{
    return RetainSystemCursor(kind);
}

NativeObject* LoadNativeCursor(const char*)
{
    return nullptr;
}

Core::C2DPoint GetMouseScreenPosition(NativeObject*)
{
    // Picks the overload without parameters, so this is not a recursive call.
    return GetMouseScreenPosition();
}

void SetCurrentNativeCursor(NativeObject* cursor)
{
    SetNativeCursor(cursor);
}

NativeObject* GetCurrentNativeCursor()
{
    return GetCurrentCursor();
}

void ShowErrorMessageBox(NativeObject* owner, const char* text, const char* title)
{
    ShowNativeErrorMessageBox(owner, text, title);
}

void ShowWarningMessageBox(NativeObject* owner, const char* text, const char* title)
{
    ShowNativeWarningMessageBox(owner, text, title);
}

void ShowInfoMessageBox(NativeObject* owner, const char* text, const char* title)
{
    ShowNativeInfoMessageBox(owner, text, title);
}

bool IsNativeWindowOpaque(NativeObject* window)
{
    if (IWindow* owner = CWindowRoot::GetWindowOfNativeWindow(window))
        return !owner->IsTransparent();
    return IsWindowOpaque(window);
}

void SetNativeWindowOpacity(NativeObject* window, float alpha)
{
    // Setting the alpha directly on a framework window would leave its stored opacity out of date.
    if (IWindow* owner = CWindowRoot::GetWindowOfNativeWindow(window))
        owner->SetOpacity(alpha);
    else
        SetWindowAlpha(window, alpha);
}

void MoveViewToParent(NativeObject* view, NativeObject* parent)
{
    IWidget* widget = CWidgetRoot::GetWidgetOfNativeView(view);
    IWidget* parentWidget = CWidgetRoot::GetWidgetOfNativeView(parent);
    // Both sides must have a widget, because SetParent takes a parent widget; if either has none,
    // the native move is used.
    if (widget != nullptr && parentWidget != nullptr)
        widget->SetParent(*parentWidget);
    else
        SetViewParent(view, parent);
}

bool ConvertScreenToView(NativeObject* view, Core::C2DPoint& point)
{
    return ConvertScreenPointToView(view, point);
}
} // namespace Orvak::GUI
