#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CToggleSwitchUserControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A momentary switch that draws nothing (a skin's "INVISIBLE_PARAM_TOGGLE_SWITCH"), laid over a
// picture to make its rectangle a switch.
class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget
{
public:
    // The parameter must outlive the switch, or be replaced through the control's Connect first.
    explicit CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param);
    CGUIInvisibleParamToggleSwitch(const CGUIInvisibleParamToggleSwitch&) = delete;
    CGUIInvisibleParamToggleSwitch& operator=(const CGUIInvisibleParamToggleSwitch&) = delete;
    ~CGUIInvisibleParamToggleSwitch() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CToggleSwitchUserControl m_userControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(),
                                           *this, m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
