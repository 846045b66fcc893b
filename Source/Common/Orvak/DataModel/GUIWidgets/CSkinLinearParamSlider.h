#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CParamSliderMouseTarget.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CSkinParamLinearSliderGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A linear fader (a skin's "IMAGE_PARAM_SLIDER"): a press on the bar jumps there, a drag then moves
// the thumb with the pointer, and wheel and keys work as on a knob. Its drag speed follows the
// bar's length, so that the thumb stays under the pointer.
class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    // The parameter must outlive the slider, or be replaced through the control's Connect first.
    explicit CSkinLinearParamSlider(Controls::ICaptureParam& param);
    ~CSkinLinearParamSlider() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseTarget; }

    // The pointer travel, and the key step of a continuous mapping, over the whole range, until the
    // bar is resized.
    void SetPixelRange(int pixels);
    // The bar's axis and the drag's.
    void SetHorizontal(bool horizontal);
    // The pixel range becomes the bar's inner length (0 when the margins leave none).
    void UpdatePixelRange();

    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }

protected:
    virtual void OnBarSizeChanged();

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CSkinParamLinearSliderGraphics m_graphics{m_control, GetWidgetState()};
    // Their next targets are the light widget's default ones.
    CParamSliderMouseTarget m_mouseTarget{CLightWidget::GetUserMouseTarget(), *this, m_state, m_control, m_graphics};
    CParamKnobKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_control};
    Core::TCommand<CSkinLinearParamSlider> m_barSizeListener{this, &CSkinLinearParamSlider::OnBarSizeChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
