#pragma once

#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"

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
class CPushableWidgetState;

// A spring-loaded switch: while held (mouse or a button key) the parameter sits at its maximum
// inside a capture, and goes back to its minimum before the capture ends. Every event then goes on
// to the next target.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Widget, control and state must outlive this control.
    CToggleSwitchUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                             GUI::ILightWidget& widget, Controls::IParamControl& control, CPushableWidgetState& state);

    // Nothing when the switch is already so.
    void SetDown(bool down);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    GUI::ILightWidget& m_widget;
    bool m_down = false;
    bool m_rePush = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
};
} // namespace Orvak::DataModel::GUIWidgets
