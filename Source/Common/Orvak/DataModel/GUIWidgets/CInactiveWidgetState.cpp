/*
 * Reduces a widget's state to active or inactive: each change of the widget's state runs Update,
 * which asks the widget whether it is enabled.
 */
#include "Orvak/DataModel/GUIWidgets/CInactiveWidgetState.h"

#include "Orvak/GUI/ILightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>(InactiveWidget::eActive), m_widget(widget)
{
    m_widget.GetWidgetState().GetValueChangedEventProvider().AddListener(m_updateCommand);
    // The value starts as active, so a widget already disabled is picked up here.
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    m_widget.GetWidgetState().GetValueChangedEventProvider().RemoveListener(m_updateCommand);
}

void CInactiveWidgetState::Update()
{
    SetValue(m_widget.IsEnabled() ? InactiveWidget::eActive : InactiveWidget::eInactive);
}
} // namespace Orvak::DataModel::GUIWidgets
