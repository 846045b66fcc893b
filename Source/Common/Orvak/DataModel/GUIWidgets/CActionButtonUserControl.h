#pragma once

#include "Orvak/Core/TConnectablePointer.h"
#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"

namespace Orvak::DataModel::Objects
{
class IConstAction;
}

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
class CPushableWidgetState;

// Runs an action when a pushed button is let go over it, or when Return is let go: dragging out of
// a pressed button cancels the click, dragging back in arms it again. Every event then goes on to
// the next target.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Widget, holder and state must outlive this control; the action is read from the holder at
    // each use, so a replaced action is run at once.
    CActionButtonUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                             GUI::ILightWidget& widget, Core::TConnectablePointer<Objects::IConstAction>& action,
                             CPushableWidgetState& state);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    [[nodiscard]] bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    [[nodiscard]] bool IsShownPushed() const;
    void Push();
    void Unpush();
    void Run();
    void LeftUpWork();

    GUI::ILightWidget& m_widget;
    bool m_rePush = false;
    Core::TConnectablePointer<Objects::IConstAction>& m_action;
    CPushableWidgetState& m_state;
};
} // namespace Orvak::DataModel::GUIWidgets
