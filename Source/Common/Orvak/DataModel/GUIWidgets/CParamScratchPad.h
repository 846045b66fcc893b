#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"
#include "Orvak/DataModel/GUIWidgets/CScratchPadMouseControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// An invisible area that edits up to three parameters at once (a skin's "XYZ_PARAM_SCRATCH_PAD"):
// a drag moves x and y, the wheel z, the keys all three. Whatever shows the parameters lies below
// it. It takes the keyboard focus when the pointer enters it.
class CParamScratchPad : public GUI::CLightWidget
{
public:
    // The parameters must outlive the pad, or be replaced through the controls' Connect first.
    CParamScratchPad(Controls::ICaptureParam& x, Controls::ICaptureParam& y, Controls::ICaptureParam& z);
    ~CParamScratchPad() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    // The pointer travel over the whole range of an axis, for the mouse and the keys alike.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    [[nodiscard]] int GetXPixelRange() const;
    [[nodiscard]] int GetYPixelRange() const;
    [[nodiscard]] int GetZPixelRange() const;
    // Off when there is no z parameter to edit.
    void SetFineEditEnabled(bool enabled);

    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }
    [[nodiscard]] Controls::CParamControl& GetZControl() { return m_z; }
    [[nodiscard]] CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    [[nodiscard]] CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    // Their next targets are the light widget's default ones: its own light targets hand each event
    // to these first, and would hand it back.
    CScratchPadMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), *this, m_x, m_y, m_z};
    CScratchPadKeyboardControl m_keyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_x, m_y, m_z};
};

// A pixel range as a skin or the model reads it back: rounded, within the int range.
[[nodiscard]] int PixelRangeOf(float range);
} // namespace Orvak::DataModel::GUIWidgets
