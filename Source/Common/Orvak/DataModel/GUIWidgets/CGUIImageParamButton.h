#pragma once

#include "Orvak/DataModel/GUIWidgets/CParamButtonWidget.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// An image button that steps a parameter through its positions on each click (a skin's
// "IMAGE_PARAM_BUTTON"), drawn from film strips of one frame per position.
class CGUIImageParamButton : public CParamButtonWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    explicit CGUIImageParamButton(Controls::ICaptureParam& param);
    ~CGUIImageParamButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CParamKnobGraphics& GetButtonGraphics() { return m_graphics; }

private:
    CParamKnobGraphics m_graphics{GetControl(), GetState()};
};
} // namespace Orvak::DataModel::GUIWidgets
