/*
 * Turns key events into changes of one parameter. A key down sets fine mode from Shift, then moves
 * by steps or pages, resets the parameter or opens the edit panel. Moves capture the control and
 * leave it captured; a key up that AcceptsKey takes releases it.
 */
#include "Orvak/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/ParamKnobGesture.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget& next, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : CKeyboardTarget(&next), m_control(control), m_widget(widget)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() = default;

float CParamKnobKeyboardControl::GetStepSize() const
{
    return ParamKnobGesture::Step(m_control, m_pixelRange, 1.0F);
}

void CParamKnobKeyboardControl::Move(float steps)
{
    // Runs again on each repeated key down; there is no release here because OnKeyUp ends the
    // gesture.
    m_control.Capture();
    m_control.SetPosition(m_control.GetPosition() + steps * GetStepSize());
}

void CParamKnobKeyboardControl::MovePages(int count)
{
    // A key step factor of 10 and a count of -2 make -20 steps.
    Move(m_control.GetKeyStepFactor() * static_cast<float>(count));
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    // Shift is accepted although it moves nothing, since its own down and up switch fine mode.
    if (event.GetKey() == GUI::eKeyShift || ParamKnobGesture::IsParamKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // Set before any move, because the step is worked out from the control.
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const auto repeats = static_cast<float>(event.GetRepeatCount());
    // "+" and "-" move the value, the arrows the position: they differ on a reversed mapping.
    const float valueSign = m_control.IsReversed() ? -1.0F : 1.0F;
    switch (event.GetKey())
    {
    case GUI::eKeyUp:
    case GUI::eKeyRight:
        Move(repeats);
        break;
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
        Move(-repeats);
        break;
    case GUI::eKeyPageUp:
        MovePages(event.GetRepeatCount());
        break;
    case GUI::eKeyPageDown:
        MovePages(-event.GetRepeatCount());
        break;
    // On a reversed mapping "+" with two repeats calls Move(-2): the position falls while the
    // value rises.
    case GUI::eKeyOther:
        if (event.GetCharacter() == '+')
            Move(valueSign * repeats);
        else if (event.GetCharacter() == '-')
            Move(-valueSign * repeats);
        else if (ParamKnobGesture::IsLetter(event, 'd'))
            m_control.ResetToDefault();
        else if (ParamKnobGesture::IsLetter(event, 'e'))
            ParamKnobGesture::OpenFineEditDialog(m_dialog, m_widget, m_control,
                                                 GUI::GetLightWidgetScreenPosition(m_widget));
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    // Taken from the modifier, not the key, so fine mode lasts while Shift stays down.
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (AcceptsKey(event))
        m_control.Release();
    CKeyboardTarget::OnKeyUp(event);
}
} // namespace Orvak::DataModel::GUIWidgets
