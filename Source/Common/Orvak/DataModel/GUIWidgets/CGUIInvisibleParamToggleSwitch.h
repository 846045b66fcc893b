#pragma once

#include "Orvak/DataModel/GUIWidgets/CToggleSwitchWidget.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// A momentary switch that draws nothing (a skin's "INVISIBLE_PARAM_TOGGLE_SWITCH"), laid over a
// picture to make its rectangle a switch.
class CGUIInvisibleParamToggleSwitch : public CToggleSwitchWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    explicit CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param);
    ~CGUIInvisibleParamToggleSwitch() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
};
} // namespace Orvak::DataModel::GUIWidgets
