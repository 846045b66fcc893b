/*
 * Turns key events into moves of three parameter controls. A key down first sets fine mode on all
 * three from Shift, then picks an axis and a signed number of steps, which Move converts to a
 * position change under a capture. That capture stays until OnKeyUp gets a key that AcceptsKey
 * recognises, and all three controls are then released together. Both handlers end by passing the
 * event to the base class, whether or not it was used here.
 */
#include "Orvak/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"

#include "Orvak/Core/SaturatedInt.h"
#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/CScratchPadMouseControl.h"
#include "Orvak/DataModel/GUIWidgets/ParamKnobGesture.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget& next, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : CKeyboardTarget(&next),
      m_widget(widget),
      m_x(x),
      m_y(y),
      m_z(z),
      m_xPixelRange(CScratchPadMouseControl::kDefaultPixelRange),
      m_yPixelRange(CScratchPadMouseControl::kDefaultPixelRange),
      m_zPixelRange(CScratchPadMouseControl::kDefaultPixelRange)
{
}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl() = default;

void CScratchPadKeyboardControl::Move(Controls::IParamControl& control, float pixelRange, float steps)
{
    // Taken even when the step turns out to be zero, and not released here: OnKeyUp does that, so
    // a repeating key stays within one hold.
    control.Capture();
    // A mapping of a single position, or a frozen continuous axis, has no step to move by.
    const float amount = ParamKnobGesture::Step(control, pixelRange, steps);
    if (amount != 0.0F)
        control.SetPosition(control.GetPosition() + amount);
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    // This also decides which key ups release the controls, so a key that gets to Move in
    // OnKeyDown must be accepted here.
    return ParamKnobGesture::IsParamKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    const bool fine = event.IsModifierDown(GUI::eModifierShift);
    // Set before the switch, so that the step is worked out with the mode already in place.
    for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
        control->SetFineMode(fine);
    // One event may stand for several presses of a held key: a count of 3 moves three steps at
    // once.
    const auto repeats = static_cast<float>(event.GetRepeatCount());
    switch (event.GetKey())
    {
    case GUI::eKeyUp:
        Move(m_y, m_yPixelRange, repeats);
        break;
    case GUI::eKeyDown:
        Move(m_y, m_yPixelRange, -repeats);
        break;
    case GUI::eKeyRight:
        Move(m_x, m_xPixelRange, repeats);
        break;
    case GUI::eKeyLeft:
        Move(m_x, m_xPixelRange, -repeats);
        break;
    case GUI::eKeyPageUp:
        // A page is a multiple of the plain step: 2 repeats with a factor of 10 make 20 steps.
        Move(m_y, m_yPixelRange, repeats * m_y.GetKeyStepFactor());
        break;
    case GUI::eKeyPageDown:
        Move(m_y, m_yPixelRange, -repeats * m_y.GetKeyStepFactor());
        break;
    case GUI::eKeyOther:
    {
        // "+" and "-" move z's value, not its position: they differ on a reversed mapping.
        const float valueSign = m_z.IsReversed() ? -1.0F : 1.0F;
        // On a reversed mapping, "+" with 2 repeats gives -2 steps: the position falls and the
        // value rises.
        if (event.GetCharacter() == '+')
            Move(m_z, m_zPixelRange, valueSign * repeats);
        else if (event.GetCharacter() == '-')
            Move(m_z, m_zPixelRange, -valueSign * repeats);
        else if (ParamKnobGesture::IsLetter(event, 'd'))
        {
            for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
                control->ResetToDefault();
        }
        else if (ParamKnobGesture::IsLetter(event, 'e') && m_fineEditEnabled)
        {
            // The panel opens at the widget's centre: a widget at (100, 50) of size 41 by 20 gives
            // (120, 60). The sum is made in 64 bits and then saturated, so a far-off position
            // cannot overflow an int.
            Core::C2DPoint point = GUI::GetLightWidgetScreenPosition(m_widget);
            const Core::C2DSize size = m_widget.GetSize();
            point.x = Core::SaturateToInt(int64_t{point.x} + size.width / 2);
            point.y = Core::SaturateToInt(int64_t{point.y} + size.height / 2);
            ParamKnobGesture::OpenFineEditDialog(m_dialog, m_widget, m_z, point);
        }
        break;
    }
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (AcceptsKey(event))
    {
        for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
            control->Release();
    }
    // Outside the test above, so the key up of a key that is not accepted still updates fine mode.
    const bool fine = event.IsModifierDown(GUI::eModifierShift);
    for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
        control->SetFineMode(fine);
    CKeyboardTarget::OnKeyUp(event);
}
} // namespace Orvak::DataModel::GUIWidgets
