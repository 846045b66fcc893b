#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CButtonUserControl.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// An image button that steps a parameter through its positions on each click (a skin's
// "IMAGE_PARAM_BUTTON"), drawn from film strips of one frame per position.
class CGUIImageParamButton : public GUI::CLightWidget
{
public:
    // The parameter must outlive the button, or be replaced through the control's Connect first.
    explicit CGUIImageParamButton(Controls::ICaptureParam& param);
    CGUIImageParamButton(const CGUIImageParamButton&) = delete;
    CGUIImageParamButton& operator=(const CGUIImageParamButton&) = delete;
    ~CGUIImageParamButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] CParamKnobGraphics& GetButtonGraphics() { return m_graphics; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CParamKnobGraphics m_graphics{m_control, m_state};
    CButtonUserControl m_userControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(), *this,
                                     m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
