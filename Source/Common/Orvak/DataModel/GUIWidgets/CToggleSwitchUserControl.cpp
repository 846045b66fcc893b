/*
 * Turns mouse presses and button keys into one held state, and that state into a captured move of
 * the parameter. Presses and releases all go through SetDown, which also keeps the widget's pushed
 * state in step. When the pointer leaves a held switch, the switch is let go and m_rePush
 * remembers it, so that coming back presses it again.
 */
#include "Orvak/DataModel/GUIWidgets/CToggleSwitchUserControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CButtonUserControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"

namespace Orvak::DataModel::GUIWidgets
{
CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                                                   GUI::ILightWidget& widget, Controls::IParamControl& control,
                                                   CPushableWidgetState& state)
    : CMouseTarget(&nextMouse), CKeyboardTarget(&nextKeyboard), m_widget(widget), m_control(control), m_state(state)
{
}

void CToggleSwitchUserControl::SetDown(bool down)
{
    // Keeps Capture and Release paired: a key press arriving while the mouse already holds the
    // switch must not capture a second time, because the first release ends the hold for both.
    if (down == m_down)
        return;
    // Stored before the calls below, so that a nested call with the same value returns at once.
    m_down = down;
    if (down)
    {
        m_control.Capture();
        m_control.SetPosition(1.0F);
    }
    else
    {
        m_control.SetPosition(0.0F);
        m_control.Release();
    }
    // The state object is shared with the widget and may already have this value.
    if (m_state.IsPushed() != down)
        m_state.SetPushed(down);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    SetDown(true);
    CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    SetDown(false);
    // The press is over, so a later enter must not push the switch again.
    m_rePush = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click arrives only as this event: a whole press and release,
    // which the next targets see as such too.
    SetDown(true);
    CMouseTarget::OnLeftButtonDown(event);
    SetDown(false);
    m_rePush = false;
    CMouseTarget::OnLeftButtonUp(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Press, leave, enter: the leave sets m_rePush and lets go, and this call pushes again.
    // Without a remembered press it is SetDown(false), which does nothing to a switch that is up.
    SetDown(m_rePush);
    CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Must come before SetDown, which clears m_down.
    m_rePush = m_down;
    SetDown(false);
    CMouseTarget::OnMouseLeave(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsButtonKey(event.GetKey()) || CKeyboardTarget::AcceptsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event.GetKey()))
        SetDown(true);
    CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event.GetKey()))
        SetDown(false);
    CKeyboardTarget::OnKeyUp(event);
}

void CToggleSwitchUserControl::OnFocusLost(const GUI::IEvent& event)
{
    CKeyboardTarget::OnFocusLost(event);
}
} // namespace Orvak::DataModel::GUIWidgets
