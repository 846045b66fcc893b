#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CButtonUserControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A stepping button that draws nothing (a skin's "INVISIBLE_PARAM_BUTTON"): laid over a picture, it
// makes the whole of its rectangle clickable.
class CGUIInvisibleParamButton : public GUI::CLightWidget
{
public:
    // The parameter must outlive the button, or be replaced through the control's Connect first.
    explicit CGUIInvisibleParamButton(Controls::ICaptureParam& param);
    CGUIInvisibleParamButton(const CGUIInvisibleParamButton&) = delete;
    CGUIInvisibleParamButton& operator=(const CGUIInvisibleParamButton&) = delete;
    ~CGUIInvisibleParamButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CButtonUserControl m_userControl{CLightWidget::GetUserMouseTarget(), CLightWidget::GetUserKeyboardTarget(), *this,
                                     m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
