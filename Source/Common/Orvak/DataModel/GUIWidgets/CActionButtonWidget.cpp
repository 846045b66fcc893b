/*
 * Keeps a button enabled exactly as its current action is, and carries the enabled listener over
 * from the old action to the new one when the action is replaced.
 */
#include "Orvak/DataModel/GUIWidgets/CActionButtonWidget.h"

#include "Orvak/DataModel/Objects/IAction.h"

namespace Orvak::DataModel::GUIWidgets
{
CActionButtonWidget::CActionButtonWidget(Objects::IConstAction& action) : m_action(&action)
{
    // The holder was filled before its listeners were added, so the first action is hooked up by
    // hand.
    action.GetEnabledChangedEventProvider().AddListener(m_enabledCommand);
    SetEnabled(action.IsEnabled());
    SetAutoFocus(true);
    m_action.GetChangedEventProvider().AddListener(m_connectedCommand);
    m_action.GetChangingEventProvider().AddListener(m_changingCommand);
}

CActionButtonWidget::~CActionButtonWidget()
{
    m_action.GetChangedEventProvider().RemoveListener(m_connectedCommand);
    m_action.GetChangingEventProvider().RemoveListener(m_changingCommand);
    m_action.GetPointer()->GetEnabledChangedEventProvider().RemoveListener(m_enabledCommand);
}

void CActionButtonWidget::OnActionDisconnecting()
{
    // The holder must still point to the old action here, since the listener is removed through
    // it.
    m_action.GetPointer()->GetEnabledChangedEventProvider().RemoveListener(m_enabledCommand);
}

void CActionButtonWidget::OnActionConnected()
{
    m_action.GetPointer()->GetEnabledChangedEventProvider().AddListener(m_enabledCommand);
    // The new action may differ from the old one without raising an event, so its state is read at
    // once.
    SetEnabled(m_action.GetPointer()->IsEnabled());
}

void CActionButtonWidget::OnActionEnabledChanged()
{
    SetEnabled(m_action.GetPointer()->IsEnabled());
}
} // namespace Orvak::DataModel::GUIWidgets
