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

// Turns a parameter with the keys: arrows by a step (Up and Right towards the end), Page Up and
// Down by pages, "+" and "-" by a step of the value, "d" for the default, "e" for the panel in
// which the exact value is typed; Shift for fine. A gesture stays held from the first accepted key
// down to an accepted key up. Every event then goes on to the next target.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    // Widget and control must outlive this control.
    CParamKnobKeyboardControl(GUI::IKeyboardTarget& next, GUI::ILightWidget& widget,
                              Controls::IParamControl& control);
    CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
    CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;
    // Deletes the panel it opened.
    ~CParamKnobKeyboardControl() override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;

    // A continuous mapping's step is 1 / pixels of the range; 0 makes those steps do nothing.
    void SetPixelRange(int pixels) { m_pixelRange = static_cast<float>(pixels); }
    [[nodiscard]] float GetStepSize() const;
    // Captures and moves by the pages; the key's release ends the gesture.
    void MovePages(int count);
    // The panel opened last; null before the first.
    [[nodiscard]] CGUISysParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

private:
    void Move(float steps);

    Controls::IParamControl& m_control;
    float m_pixelRange = 60.0F;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
    GUI::ILightWidget& m_widget;
};
} // namespace Orvak::DataModel::GUIWidgets
