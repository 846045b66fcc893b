#pragma once

#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobMouseControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CTextControlGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A parameter's value as text that the user turns like a knob (a skin's "PARAM_TEXT_CONTROL"): drag
// on it, wheel, keys, a double click for the exact value. Its colour follows its state.
class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    CGUIParamTextControl(Controls::ICaptureParam& param, bool transparent);
    ~CGUIParamTextControl() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CTextControlGraphics& GetTextGraphics() { return m_graphics; }

private:
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_viewer;
    CPushableWidgetState m_state{*this};
    CTextControlGraphics m_graphics{m_viewer, m_state};
    // Their next targets are the light widget's default ones: its own light targets hand each
    // event to these first, and would hand it back.
    CParamKnobMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), *this, m_state, m_control};
    CParamKnobKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_control};
};
} // namespace Orvak::DataModel::GUIWidgets
