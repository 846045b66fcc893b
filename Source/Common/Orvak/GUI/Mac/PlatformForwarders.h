#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/Graphics/CRGBColor.h"

// How platform-neutral code (settings panes, the skin host and window, text widgets, cursor
// factories) reaches the platform. Where a native object belongs to a framework window or widget,
// the forwarder goes through that object, so that its own state stays in step.
namespace Orvak::GUI
{
// 0 the text colour, 1 and 2 the text background colour; black for other kinds.
[[nodiscard]] Graphics::CRGBColor GetSystemColor(int kind);
// The system cursor of the kind, with a reference for the caller.
[[nodiscard]] NativeObject* GetSystemNativeCursor(int kind);
// Cursor files are not loaded on this platform: always null.
[[nodiscard]] NativeObject* LoadNativeCursor(const char* path);
// The pointer in framework screen coordinates; the window is not needed.
[[nodiscard]] Core::C2DPoint GetMouseScreenPosition(NativeObject* window);
void SetCurrentNativeCursor(NativeObject* cursor);
[[nodiscard]] NativeObject* GetCurrentNativeCursor();
// Application-modal alerts: critical, warning and informational.
void ShowErrorMessageBox(NativeObject* owner, const char* text, const char* title);
void ShowWarningMessageBox(NativeObject* owner, const char* text, const char* title);
void ShowInfoMessageBox(NativeObject* owner, const char* text, const char* title);
// A framework window answers for itself; another is opaque exactly at alpha 1.
[[nodiscard]] bool IsNativeWindowOpaque(NativeObject* window);
// A framework window takes it through its own (clamped) opacity; another gets it as it is.
void SetNativeWindowOpacity(NativeObject* window, float alpha);
// Between two framework widgets, the widget's own re-parenting; otherwise the native move, keeping
// the view's position.
void MoveViewToParent(NativeObject* view, NativeObject* parent);
// A screen point into the view's own coordinates; false without a view or window.
bool ConvertScreenToView(NativeObject* view, Core::C2DPoint& point);
} // namespace Orvak::GUI
