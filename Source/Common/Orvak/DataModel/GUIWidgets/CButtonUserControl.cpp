/*
 * Turns clicks and keys into single steps of a parameter, each framed by a capture and a release.
 * Mouse and key handlers meet in SetDown, which compares the wanted state with the shown one and
 * so keeps captures and releases paired. The advance happens on release, not on press. Leaving
 * with the mouse ends the capture without a step, and entering again takes it up if the button was
 * pushed.
 */
#include "Orvak/DataModel/GUIWidgets/CButtonUserControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/ILightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
bool IsButtonKey(int key)
{
    // The range test relies on the key codes from up to page down being contiguous; any code
    // placed between them would press the button as well.
    return key == GUI::eKeyReturn || (key >= GUI::eKeyUp && key <= GUI::eKeyPageDown);
}

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget& nextMouse, GUI::IKeyboardTarget& nextKeyboard,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : CMouseTarget(&nextMouse), CKeyboardTarget(&nextKeyboard), m_widget(widget), m_control(control), m_state(state)
{
}

bool CButtonUserControl::IsShownPushed() const
{
    return m_state.GetValue() == PushableWidget::ePushed;
}

void CButtonUserControl::SetDown(bool down, bool advance)
{
    // Makes repeated key-downs harmless: a second press while pushed takes no second capture.
    if (IsShownPushed() == down)
        return;
    if (down)
        m_control.Capture();
    else
    {
        if (advance)
        {
            const auto count = static_cast<float>(static_cast<int>(m_control.GetVisibleStepsCount()));
            // A parameter with one visible step or none has nowhere to go, and the division below
            // needs a last index above zero.
            if (count > 1.0F)
            {
                const float last = count - 1.0F;
                // The nearest position's index: the product in float, the rounding half in double.
                const float scaled = m_control.GetPosition() * last;
                const auto index = static_cast<int>(static_cast<double>(scaled) + 0.5);
                // With 4 steps the last index is 3: position 1/3 gives index 1 and moves to 2/3,
                // while position 1 gives index 3 and wraps to 0, or stays put when looping is off.
                if (last > static_cast<float>(index))
                    m_control.SetPosition(static_cast<float>(index + 1) / last);
                else if (m_loop)
                    m_control.SetPosition(0.0F);
            }
        }
        // The capture ends after the new position is set, so the step falls inside it.
        m_control.Release();
    }
    if (m_state.IsPushed() != down)
        m_state.SetPushed(down);
}

void CButtonUserControl::LeftDownWork(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // A complete capture of its own that leaves the button unpushed, so the mouse release that
        // follows finds nothing to undo and does not step the parameter.
        m_control.Capture();
        m_control.ResetToDefault();
        m_control.Release();
    }
    else
        SetDown(true, true);
}

void CButtonUserControl::LeftUpWork(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Only a release over the widget advances; elsewhere the button just comes up. After a drag
    // out it is already up, and this does nothing.
    SetDown(false, m_widget.IsMouseOver());
    m_rePush = false;
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    LeftDownWork(event);
    CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    LeftUpWork(event);
    CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second click of a double click arrives only as this event: it is a whole click.
    LeftDownWork(event);
    LeftUpWork(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    // This capture stays open until the right button comes up, independently of the pushed state.
    m_control.Capture();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.Release();
    CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Never advances, so moving the mouse in cannot step the parameter. With nothing remembered,
    // it also brings up a button that a key is holding down.
    SetDown(m_rePush, false);
    CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Recorded before SetDown clears the shown state; the next mouse enter depends on it.
    m_rePush = IsShownPushed();
    SetDown(false, false);
    CMouseTarget::OnMouseLeave(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event.GetKey()) || (event.GetKey() == GUI::eKeyOther && event.GetCharacter() == 'd'))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event.GetKey()))
        SetDown(true, true);
    else if (event.GetKey() == GUI::eKeyOther && event.GetCharacter() == 'd')
        m_control.ResetToDefault();
    CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event.GetKey()))
        SetDown(false, true);
    CKeyboardTarget::OnKeyUp(event);
}

void CButtonUserControl::OnFocusLost(const GUI::IEvent& event)
{
    CKeyboardTarget::OnFocusLost(event);
}
} // namespace Orvak::DataModel::GUIWidgets
