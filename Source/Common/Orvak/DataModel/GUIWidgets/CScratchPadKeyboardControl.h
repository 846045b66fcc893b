#pragma once

#include "Orvak/GUI/CKeyboardTarget.h"

#include <memory>

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
class CGUISysParamFineEditDialog;

// Moves up to three parameters with the keys: Left and Right move x, Up and Down y (Page Up and Down
// by pages), "+" and "-" raise and lower z's value, "d" sets all three to their defaults, "e" opens
// the panel in which z's exact value is typed; Shift for fine. A key holds its axes from its key
// down to an accepted key up. Every event then goes on to the next target.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    // Widget and controls must outlive this control.
    CScratchPadKeyboardControl(GUI::IKeyboardTarget& next, GUI::ILightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);
    CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
    CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;
    // Deletes the panel it opened.
    ~CScratchPadKeyboardControl() override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;

    // A continuous axis steps by one pixel of its range; 0 makes those steps do nothing.
    void SetXPixelRange(int pixels) { m_xPixelRange = static_cast<float>(pixels); }
    void SetYPixelRange(int pixels) { m_yPixelRange = static_cast<float>(pixels); }
    void SetZPixelRange(int pixels) { m_zPixelRange = static_cast<float>(pixels); }
    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    [[nodiscard]] bool IsFineEditEnabled() const { return m_fineEditEnabled; }
    // The panel opened last; null before the first.
    [[nodiscard]] CGUISysParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

private:
    // Captures the control and moves it by steps of its axis.
    static void Move(Controls::IParamControl& control, float pixelRange, float steps);

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
    Controls::IParamControl& m_z;
    float m_xPixelRange;
    float m_yPixelRange;
    float m_zPixelRange;
    bool m_fineEditEnabled = true;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};
} // namespace Orvak::DataModel::GUIWidgets
