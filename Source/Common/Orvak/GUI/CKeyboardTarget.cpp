/*
 * Implements a link in a chain of keyboard targets: the notifications are generated by one macro,
 * which passes the same event object to the next target or drops it at the end of the chain, while
 * the key query is written out because it returns an answer.
 */
#include "Orvak/GUI/CKeyboardTarget.h"

#define ORVAK_FORWARD_KEYBOARD(operation, EventType)                                                           \
    void CKeyboardTarget::operation(const EventType& event)                                                    \
    {                                                                                                          \
        if (m_next != nullptr)                                                                                 \
            m_next->operation(event);                                                                          \
    }

namespace Orvak::GUI
{
ORVAK_FORWARD_KEYBOARD(OnKeyDown, IKeyEvent)
ORVAK_FORWARD_KEYBOARD(OnKeyUp, IKeyEvent)
ORVAK_FORWARD_KEYBOARD(OnKeyEvent, IKeyEvent)
ORVAK_FORWARD_KEYBOARD(OnFocusGained, IEvent)
ORVAK_FORWARD_KEYBOARD(OnFocusLost, IEvent)

bool CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    // The null test short-circuits, so a missing next target is never called.
    return m_next != nullptr && m_next->AcceptsKey(event);
}
} // namespace Orvak::GUI

#undef ORVAK_FORWARD_KEYBOARD
