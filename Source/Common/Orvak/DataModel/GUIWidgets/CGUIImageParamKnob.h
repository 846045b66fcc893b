#pragma once

#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A knob drawn from film strips (a skin's "IMAGE_PARAM_KNOB"), turned by drag, wheel and keys. It
// takes the keyboard focus when the pointer enters it, so that wheel and keys reach it at once.
class CGUIImageParamKnob : public CParamKnobWidget
{
public:
    // The parameter must outlive the knob, or be replaced through the control's Connect first.
    explicit CGUIImageParamKnob(Controls::ICaptureParam& param);
    ~CGUIImageParamKnob() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }

private:
    CParamKnobGraphics m_graphics{GetControl(), GetState()};
};
} // namespace Orvak::DataModel::GUIWidgets
