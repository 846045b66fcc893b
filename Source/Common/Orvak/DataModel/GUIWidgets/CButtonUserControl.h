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

// Steps a parameter to its next position on each click or step key, after the last back to the
// first unless looping is off. The press holds a capture of the parameter until the release; a
// release away from the widget only ends the capture. Every event then goes on to the next target.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Widget, control and state must outlive this control.
    CButtonUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard, GUI::ILightWidget& widget,
                       Controls::IParamControl& control, CPushableWidgetState& state);

    void SetLoop(bool loop) { m_loop = loop; }
    // Press (capture) or release (advance when asked, then end the capture); nothing when the
    // button already shows the asked state.
    void SetDown(bool down, bool advance);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    void LeftDownWork(const GUI::IMouseEvent& event);
    void LeftUpWork(const GUI::IMouseEvent& event);
    [[nodiscard]] bool IsShownPushed() const;

    GUI::ILightWidget& m_widget;
    bool m_rePush = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_loop = true;
};

// Return, the arrows and the page keys press a button.
[[nodiscard]] bool IsButtonKey(int key);
} // namespace Orvak::DataModel::GUIWidgets
