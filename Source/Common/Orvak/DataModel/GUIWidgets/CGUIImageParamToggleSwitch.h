#pragma once

#include "Orvak/DataModel/GUIWidgets/CToggleSwitchWidget.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// A momentary image switch (a skin's "IMAGE_PARAM_TOGGLE_SWITCH"): the parameter is at its maximum
// while the switch is held and back at its minimum once it is let go.
class CGUIImageParamToggleSwitch : public CToggleSwitchWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    explicit CGUIImageParamToggleSwitch(Controls::ICaptureParam& param);
    ~CGUIImageParamToggleSwitch() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }

private:
    CPushableImageWidgetGraphics m_graphics{GetState()};
};
} // namespace Orvak::DataModel::GUIWidgets
