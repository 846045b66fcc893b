#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::Core
{
class CCharString;
}

// One function per native window operation that the framework's windows need. Each takes the
// window as an untyped handle and does nothing, or answers null, 0 or false, for nil or an object
// that is not a window. Positions are framework screen coordinates: whole pixels from the top-left
// corner of the first screen.
namespace Orvak::GUI
{
class CWindowRoot;
class IObject;
class IWindow;

// The framework window a native window belongs to ("m_GUIWindowBaseMember"); null for others.
[[nodiscard]] CWindowRoot* GetWindowOwner(NativeObject* window);
void SetWindowOwner(NativeObject* window, CWindowRoot* owner);

[[nodiscard]] bool IsKeyWindow(NativeObject* window);
[[nodiscard]] NativeObject* GetParentWindow(NativeObject* window);
[[nodiscard]] bool IsWindowVisible(NativeObject* window);
// Windows cannot be disabled on this platform.
void SetWindowEnabled(NativeObject* window, bool enabled);
// Null gives an empty title.
void SetWindowTitle(NativeObject* window, const char* title);
// The title as UTF-8; empty for nil.
void GetWindowTitle(NativeObject* window, Core::CCharString& title);
void SetWindowAlpha(NativeObject* window, float alpha);
// Exactly at alpha 1.
[[nodiscard]] bool IsWindowOpaque(NativeObject* window);
void MakeKeyWindow(NativeObject* window);
void MakeKeyAndOrderFront(NativeObject* window);
// Raises the window to the screen-saver level, makes it key and orders it front.
void ShowWindowOnTop(NativeObject* window);
void ShowNativeWindow(NativeObject* window, bool visible);
// Detaches the window from its parent, then closes it (which may free it).
void CloseNativeWindow(NativeObject* window);

// The frame size, each side rounded.
[[nodiscard]] Core::C2DSize GetWindowFrameSize(NativeObject* window);
// Resizes the frame keeping its top edge where it is.
void SetWindowFrameSize(NativeObject* window, const Core::C2DSize& size);
void MoveNativeWindow(NativeObject* window, const Core::C2DPoint& delta);
// Puts the frame's top-left corner at the position, keeping its size.
void SetNativeWindowPosition(NativeObject* window, const Core::C2DPoint& position);
// The content area in native screen coordinates (bottom-left origin): origin truncated, size
// rounded.
[[nodiscard]] Core::C2DRectangle GetWindowContentRect(NativeObject* window);
[[nodiscard]] Core::C2DPoint GetWindowContentPosition(NativeObject* window);

// Between the window's own coordinates (top-left origin of its frame) and the screen's. Nil passes
// the point through.
[[nodiscard]] Core::C2DPoint ConvertWindowPointToScreen(NativeObject* window, const Core::C2DPoint& point);
[[nodiscard]] Core::C2DPoint GetWindowScreenPosition(NativeObject* window);
[[nodiscard]] Core::C2DPoint ConvertScreenPointToWindow(NativeObject* window, const Core::C2DPoint& point);

// Centres the framework window's native window on the first screen.
void CenterWindow(IWindow& window);
// Whether the window the object is shown in is the key window.
[[nodiscard]] bool IsHostWindowKey(IObject& object);
} // namespace Orvak::GUI
