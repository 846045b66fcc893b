/*
 * Takes the native event out of an attachment or reserved event and gives it to the widget's
 * default procedure.
 */
#include "Orvak/GUI/CNativeWidgetEventsHandler.h"

#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/IWindowProc.h"

namespace Orvak::GUI
{
void CNativeWidgetEventsHandler::OnAttachedToWindow(const IEvent& event)
{
    m_widget->DefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnReservedEvent(const IEvent& event)
{
    m_widget->DefaultProc(event.GetNativeEvent());
}
} // namespace Orvak::GUI
