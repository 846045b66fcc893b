#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/GUIWidgets/InactiveWidget.h"

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
// Whether a display widget is enabled. Focus and hover change the widget's own state too, but not
// this one, so a meter's listeners hear only of enabling and disabling.
class CInactiveWidgetState : public virtual Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate
{
public:
    // The widget must outlive the state (the state is one of its members).
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);
    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;
    ~CInactiveWidgetState() override;

    void Update() override;

private:
    Core::TCommand<CInactiveWidgetState> m_updateCommand{this, &CInactiveWidgetState::Update};
    GUI::ILightWidget& m_widget;
};
} // namespace Orvak::DataModel::GUIWidgets
