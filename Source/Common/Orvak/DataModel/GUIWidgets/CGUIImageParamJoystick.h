#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CImageJoystickGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CScratchPadMouseControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A thumb image moved over a rectangle by two parameters, with a third on the wheel and the keys (a
// skin's "XYZ_IMAGE_PARAM_JOYSTICK"). It is worked as the scratch pad is, with the thumb's travel as
// the pixel ranges of x and y, so that a dragged thumb follows the pointer pixel for pixel. It takes
// the keyboard focus when the pointer enters it.
class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
    // The parameters must outlive the joystick, or be replaced through the controls' Connect first.
    CGUIImageParamJoystick(Controls::ICaptureParam& x, Controls::ICaptureParam& y, Controls::ICaptureParam& z);
    ~CGUIImageParamJoystick() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    // Off when there is no z parameter to edit.
    void SetFineEditEnabled(bool enabled);
    // The x and y ranges of both controls become the thumb's travel.
    void UpdatePixelRanges();

    [[nodiscard]] CImageJoystickGraphics& GetThumbGraphics() { return m_graphics; }
    [[nodiscard]] CPushableWidgetState& GetState() { return m_state; }
    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }
    [[nodiscard]] Controls::CParamControl& GetZControl() { return m_z; }
    [[nodiscard]] CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    [[nodiscard]] CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CPushableWidgetState m_state{*this};
    CImageJoystickGraphics m_graphics{m_state, m_x, m_y};
    CScratchPadMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), *this, m_x, m_y, m_z};
    CScratchPadKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_x, m_y, m_z};
    Core::TCommand<CGUIImageParamJoystick> m_rangeCommand{this, &CGUIImageParamJoystick::UpdatePixelRanges};
};
} // namespace Orvak::DataModel::GUIWidgets
