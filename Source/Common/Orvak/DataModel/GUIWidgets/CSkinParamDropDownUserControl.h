#pragma once

#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::DataModel::GUIWidgets
{
// The reset gestures of a menu button, in front of its click handling: a right click and the keys
// "d" and "D" set the parameter's default. Every event then goes on to the next target.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // The control must outlive this control.
    CSkinParamDropDownUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                                  Controls::IParamControl& control);

    void OnRightClick(const GUI::IMouseEvent& event) override;
    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    Controls::IParamControl& m_control;
};
} // namespace Orvak::DataModel::GUIWidgets
