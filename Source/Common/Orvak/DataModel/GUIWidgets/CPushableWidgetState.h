#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
// The state a pressable widget shows: disabled over pushed over mouse over over focused over
// normal. It follows the widget's enabled, focus and mouse-over changes and the pushed flag that
// the widget's controls (or the model) set; listeners hear only of real changes.
class CPushableWidgetState : public virtual Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate
{
public:
    // The widget must outlive the state (the state is one of its members).
    explicit CPushableWidgetState(GUI::ILightWidget& widget);
    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
    ~CPushableWidgetState() override;

    void Update() override;
    void SetPushed(bool pushed);
    [[nodiscard]] bool IsPushed() const { return m_pushed; }

private:
    Core::TCommand<CPushableWidgetState> m_updateCommand{this, &CPushableWidgetState::Update};
    GUI::ILightWidget& m_widget;
    bool m_pushed = false;
};
} // namespace Orvak::DataModel::GUIWidgets
