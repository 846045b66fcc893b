#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

// One function per native view operation that the framework's widgets need. Each takes the view
// as an untyped handle and does nothing, or answers null, 0 or false, for nil or an object that is
// not a view. Positions are framework coordinates: whole pixels from the top-left corner of the
// superview (or of the view itself for points inside it).
namespace Orvak::GUI
{
class CWidgetRoot;
class IWidget;

// The framework widget of a view: the one the view names ("m_GUIWidgetBaseMember"), else the
// widget that adopted it; null for others.
[[nodiscard]] CWidgetRoot* GetViewOwner(NativeObject* view);
void SetViewOwner(NativeObject* view, CWidgetRoot* owner);

[[nodiscard]] NativeObject* GetViewWindow(NativeObject* view);
// Null for a window's content view: widgets end at their window.
[[nodiscard]] NativeObject* GetParentView(NativeObject* view);
// The view is its window's first responder, and the window is key.
[[nodiscard]] bool HasViewFocus(NativeObject* view);
// Makes the view its window's first responder and the window key; nothing without a window.
void FocusView(NativeObject* view);
[[nodiscard]] bool IsViewOpaque(NativeObject* view);
[[nodiscard]] bool IsViewShown(NativeObject* view);
void SetViewVisible(NativeObject* view, bool visible);
// Only views that can be enabled (controls) hear of it.
void SetViewEnabled(NativeObject* view, bool enabled);
// Moves the view just above a sibling, or above all its siblings.
void PlaceViewAbove(NativeObject* view, NativeObject* sibling);
void BringViewToFront(NativeObject* view);
void SendViewToBack(NativeObject* view);
// Takes the view out of its superview, which may free it.
void RemoveView(NativeObject* view);
void InvalidateView(NativeObject* view);
void InvalidateViewRect(NativeObject* view, const Core::C2DRectangle& rect);
// The view hit at a point of the view (the view itself or one of its descendants), or null.
[[nodiscard]] NativeObject* ViewHitTest(NativeObject* view, const Core::C2DPoint& point);
// Moves the view by a delta and marks it for redraw; a zero delta does nothing.
void MoveView(NativeObject* view, const Core::C2DPoint& delta);
// The view's top-left corner in its superview; (0, 0) for a content view.
[[nodiscard]] Core::C2DPoint GetViewPosition(NativeObject* view);
// The frame size, each side rounded.
[[nodiscard]] Core::C2DSize GetViewSize(NativeObject* view);
// (0, 0, the rounded frame size); empty for nil.
[[nodiscard]] Core::C2DRectangle GetViewBounds(NativeObject* view);
// Puts the view's top-left corner at the position; a content view stays where its window has it.
void SetViewPosition(NativeObject* view, const Core::C2DPoint& position);
// Resizes the view keeping its top-left corner (a content view resizes its window, keeping the
// window's top edge); a foreign, non-flipped view keeps its subviews anchored to its top edge.
void SetViewSize(NativeObject* view, const Core::C2DSize& size);
// Moves the view into another view, keeping its position; nothing when the parent already holds
// it or is not a view.
void SetViewParent(NativeObject* view, NativeObject* parent);

// Between the view's coordinates and framework screen coordinates. Without a window the point
// stays as it is and ConvertScreenPointToView answers false.
[[nodiscard]] Core::C2DPoint ConvertViewPointToScreen(NativeObject* view, const Core::C2DPoint& point);
[[nodiscard]] Core::C2DPoint GetViewScreenPosition(NativeObject* view);
bool ConvertScreenPointToView(NativeObject* view, Core::C2DPoint& point);
// A point of the widget's view to framework screen coordinates.
[[nodiscard]] Core::C2DPoint ConvertWidgetPointToScreen(IWidget& widget, const Core::C2DPoint& point);
} // namespace Orvak::GUI
