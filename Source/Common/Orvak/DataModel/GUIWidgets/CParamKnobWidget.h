#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobMouseControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// What every widget turned like a knob holds: the parameter's control, the pressable state and the
// knob's mouse and keyboard controls, which it answers as its own controls. The concrete widget
// adds its graphics.
class CParamKnobWidget : public GUI::CLightWidget
{
public:
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    // The pointer travel, and the key step of a continuous mapping, over the whole range.
    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
    [[nodiscard]] CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

protected:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    explicit CParamKnobWidget(Controls::ICaptureParam& param);
    ~CParamKnobWidget() override;

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    // Their next targets are the light widget's default ones: its own light targets hand each
    // event to these first, and would hand it back.
    CParamKnobMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), *this, m_state, m_control};
    CParamKnobKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_control};
};
} // namespace Orvak::DataModel::GUIWidgets
