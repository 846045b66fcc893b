#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TConnectablePointer.h"
#include "Orvak/DataModel/GUIWidgets/CActionButtonUserControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::Objects
{
class IConstAction;
}

namespace Orvak::DataModel::GUIWidgets
{
// What every action button holds: the replaceable action it runs and follows (enabled exactly when
// the action is), the pressable state and the click handling. The concrete button adds its
// graphics.
class CActionButtonWidget : public GUI::CLightWidget, public virtual Core::TIConnect<Objects::IConstAction>
{
public:
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    // Runs and follows the action from now on; it must outlive the button or be replaced first.
    void Connect(Objects::IConstAction& action) override { m_action.Connect(action); }
    [[nodiscard]] Objects::IConstAction* GetAction() const { return m_action.GetPointer(); }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CActionButtonUserControl& GetActionUserControl() { return m_userControl; }

protected:
    // The action must not be null, and must outlive the button or be replaced first.
    explicit CActionButtonWidget(Objects::IConstAction& action);
    ~CActionButtonWidget() override;

private:
    void OnActionConnected();
    void OnActionDisconnecting();
    void OnActionEnabledChanged();

    Core::TConnectablePointer<Objects::IConstAction> m_action;
    CPushableWidgetState m_state{*this};
    CActionButtonUserControl m_userControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(),
                                           *this, m_action, m_state};
    Core::TCommand<CActionButtonWidget> m_connectedCommand{this, &CActionButtonWidget::OnActionConnected};
    Core::TCommand<CActionButtonWidget> m_changingCommand{this, &CActionButtonWidget::OnActionDisconnecting};
    Core::TCommand<CActionButtonWidget> m_enabledCommand{this, &CActionButtonWidget::OnActionEnabledChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
