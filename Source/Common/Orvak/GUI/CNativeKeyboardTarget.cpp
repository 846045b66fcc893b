/*
 * Returns key and focus events to the widget's default procedure, with the handlers sharing one
 * helper that takes the native event out of the wrapper.
 */
#include "Orvak/GUI/CNativeKeyboardTarget.h"

#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IWindowProc.h"

namespace Orvak::GUI
{
// Takes the base IEvent, so key events and focus events both fit.
void CNativeKeyboardTarget::PassOn(const IEvent& event)
{
    m_widget->DefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    PassOn(event);
}

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    PassOn(event);
}

void CNativeKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    PassOn(event);
}

void CNativeKeyboardTarget::OnFocusGained(const IEvent& event)
{
    PassOn(event);
}

void CNativeKeyboardTarget::OnFocusLost(const IEvent& event)
{
    PassOn(event);
}
} // namespace Orvak::GUI
