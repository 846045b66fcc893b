/*
 * Implements a link in a chain of mouse targets, where a call moves from target to target until an
 * override keeps it or no next target is left. The methods differ only in name and event type, so
 * a single macro generates them.
 */
#include "Orvak/GUI/CMouseTarget.h"

#define ORVAK_FORWARD_MOUSE(operation, EventType)                                                              \
    void CMouseTarget::operation(const EventType& event)                                                       \
    {                                                                                                          \
        if (m_next != nullptr)                                                                                 \
            m_next->operation(event);                                                                          \
    }

namespace Orvak::GUI
{
// The event type is a macro argument because leaving carries a plain IEvent and the wheel an
// IMouseWheelEvent. An operation declared in the header needs its line here too.
ORVAK_FORWARD_MOUSE(OnLeftButtonDown, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnLeftButtonUp, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnLeftClick, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnLeftDoubleClick, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnRightButtonDown, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnRightButtonUp, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnRightClick, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnRightDoubleClick, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnMouseEnter, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnMouseMove, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnMouseHover, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnMouseLeave, IEvent)
ORVAK_FORWARD_MOUSE(OnMouseDrag, IMouseEvent)
ORVAK_FORWARD_MOUSE(OnMouseWheel, IMouseWheelEvent)
} // namespace Orvak::GUI

#undef ORVAK_FORWARD_MOUSE
