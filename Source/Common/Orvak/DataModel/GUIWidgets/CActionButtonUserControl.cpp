/*
 * Turns mouse and Return events into pushes of a shared state and runs the held action on release.
 * The pushed state itself records that a click is under way: a release runs the action only if the
 * button still shows pushed. Leaving with the mouse unpushes it and remembers the push, and
 * entering restores it. Each handler does its own work before passing the event to the next
 * target.
 */
#include "Orvak/DataModel/GUIWidgets/CActionButtonUserControl.h"

#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/IMouseEvent.h"

namespace Orvak::DataModel::GUIWidgets
{
CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                                                   GUI::ILightWidget& widget,
                                                   Core::TConnectablePointer<Objects::IConstAction>& action,
                                                   CPushableWidgetState& state)
    : CMouseTarget(&nextMouse), CKeyboardTarget(&nextKeyboard), m_widget(widget), m_action(action), m_state(state)
{
}

bool CActionButtonUserControl::IsShownPushed() const
{
    return m_state.GetValue() == PushableWidget::ePushed;
}

// Writes only when the shown value and the state's own flag both say unpushed, so repeated
// key-downs of a held Return have no further effect.
void CActionButtonUserControl::Push()
{
    if (!IsShownPushed() && !m_state.IsPushed())
        m_state.SetPushed(true);
}

void CActionButtonUserControl::Unpush()
{
    if (IsShownPushed() && m_state.IsPushed())
        m_state.SetPushed(false);
}

// An empty holder makes this a no-op.
void CActionButtonUserControl::Run()
{
    // The action decides itself whether it runs while disabled.
    if (Objects::IConstAction* action = m_action.GetPointer())
        static_cast<Core::ICommand*>(action)->Execute();
}

void CActionButtonUserControl::LeftUpWork()
{
    const bool over = m_widget.IsMouseOver();
    if (IsShownPushed())
    {
        // The button is unpushed before the action runs, so the action finds it already released.
        Unpush();
        if (over)
            Run();
    }
    // Forgets a push remembered on leaving. Otherwise a release outside, followed by a return of
    // the mouse, would push the button with no press behind it.
    m_rePush = false;
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Push();
    CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    LeftUpWork();
    CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click arrives only as this event: a whole click of its own.
    Push();
    CMouseTarget::OnLeftButtonDown(event);
    LeftUpWork();
    CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    if (m_rePush != IsShownPushed() && m_rePush != m_state.IsPushed())
        m_state.SetPushed(m_rePush);
    CMouseTarget::OnMouseEnter(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Must be read before Unpush, which would make it false every time. A push made with Return is
    // taken back here as well, so letting the key go afterwards runs nothing.
    m_rePush = IsShownPushed();
    if (IsShownPushed())
        Unpush();
    CMouseTarget::OnMouseLeave(event);
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return event.GetKey() == GUI::eKeyReturn || CKeyboardTarget::AcceptsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKey() == GUI::eKeyReturn)
        Push();
    CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    // The mouse position does not matter here, unlike on a mouse release. A Return that was
    // pressed elsewhere finds the button unpushed and runs nothing.
    if (event.GetKey() == GUI::eKeyReturn && IsShownPushed())
    {
        Unpush();
        Run();
    }
    CKeyboardTarget::OnKeyUp(event);
}
} // namespace Orvak::DataModel::GUIWidgets
