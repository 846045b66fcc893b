#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"

#include "Orvak/GUI/ILightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>(PushableWidget::eNormal), m_widget(widget)
{
    // The widget's own state changes with each of enabled, focus and mouse over; it is only the
    // trigger, its value is never read.
    m_widget.GetWidgetState().GetValueChangedEventProvider().AddListener(m_updateCommand);
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    m_widget.GetWidgetState().GetValueChangedEventProvider().RemoveListener(m_updateCommand);
}

void CPushableWidgetState::Update()
{
    PushableWidget::EStateValue value = PushableWidget::eNormal;
    if (!m_widget.IsEnabled())
        value = PushableWidget::eDisabled;
    else if (m_pushed)
        value = PushableWidget::ePushed;
    else if (m_widget.IsMouseOver())
        value = PushableWidget::eMouseOver;
    else if (m_widget.HasFocus())
        value = PushableWidget::eFocused;
    SetValue(value);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    Update();
}
} // namespace Orvak::DataModel::GUIWidgets
