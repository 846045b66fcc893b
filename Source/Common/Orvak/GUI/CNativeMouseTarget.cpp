/*
 * Gives mouse input back to the widget's default procedure. The macro generates the handlers that
 * pass something on, and they meet in one helper that takes the native event out of the wrapper.
 */
#include "Orvak/GUI/CNativeMouseTarget.h"

#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/IWindowProc.h"

#define ORVAK_PASS_MOUSE_ON(operation, EventType)                                                              \
    void CNativeMouseTarget::operation(const EventType& event)                                                 \
    {                                                                                                          \
        PassOn(event);                                                                                         \
    }

namespace Orvak::GUI
{
// The base IEvent parameter lets button, drag and wheel events share this path.
void CNativeMouseTarget::PassOn(const IEvent& event)
{
    m_widget->DefaultProc(event.GetNativeEvent());
}

// The right click, enter, move and leave handlers already have empty bodies in the header, so
// listing one here would define it twice.
ORVAK_PASS_MOUSE_ON(OnLeftButtonDown, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnLeftButtonUp, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnLeftClick, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnLeftDoubleClick, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnRightButtonDown, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnRightButtonUp, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnRightDoubleClick, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnMouseHover, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnMouseDrag, IMouseEvent)
ORVAK_PASS_MOUSE_ON(OnMouseWheel, IMouseWheelEvent)
} // namespace Orvak::GUI

#undef ORVAK_PASS_MOUSE_ON
