#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobMouseControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A knob drawn from film strips (a skin's "IMAGE_PARAM_KNOB"), turned by drag, wheel and keys. It
// takes the keyboard focus when the pointer enters it, so that wheel and keys reach it at once.
class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    // The parameter must outlive the knob, or be replaced through the control's Connect first.
    explicit CGUIImageParamKnob(Controls::ICaptureParam& param);
    ~CGUIImageParamKnob() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
    [[nodiscard]] CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
    [[nodiscard]] CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CParamKnobGraphics m_graphics{m_control, m_state};
    // Their next targets are the light widget's default ones: its own light targets hand each
    // event to these first, and would hand it back.
    CParamKnobMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), *this, m_state, m_control};
    CParamKnobKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_control};
};
} // namespace Orvak::DataModel::GUIWidgets
