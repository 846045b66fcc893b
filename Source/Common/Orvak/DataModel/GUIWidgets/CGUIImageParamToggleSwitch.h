#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CToggleSwitchUserControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A momentary image switch (a skin's "IMAGE_PARAM_TOGGLE_SWITCH"): the parameter is at its maximum
// while the switch is held and back at its minimum once it is let go.
class CGUIImageParamToggleSwitch : public GUI::CLightWidget
{
public:
    // The parameter must outlive the switch, or be replaced through the control's Connect first.
    explicit CGUIImageParamToggleSwitch(Controls::ICaptureParam& param);
    CGUIImageParamToggleSwitch(const CGUIImageParamToggleSwitch&) = delete;
    CGUIImageParamToggleSwitch& operator=(const CGUIImageParamToggleSwitch&) = delete;
    ~CGUIImageParamToggleSwitch() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CPushableImageWidgetGraphics m_graphics{m_state};
    CToggleSwitchUserControl m_userControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(),
                                           *this, m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
