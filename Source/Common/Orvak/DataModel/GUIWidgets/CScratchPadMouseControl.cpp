/*
 * Turns mouse events into changes of three parameter controls. A left press records an origin, the
 * pointer and both axis positions, and captures x and y; each drag event computes both positions
 * afresh from that origin until the button up releases them. A change of fine mode during the drag
 * moves the origin to the last point handled, so that the new speed applies only from there. The
 * wheel changes z within a single event, while a right press holds all three controls until its
 * button up.
 */
#include "Orvak/DataModel/GUIWidgets/CScratchPadMouseControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/ParamKnobGesture.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include <cmath>
#include <cstdint>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// The part of the normal speed an axis moves at: the control's fine ratio divides it while the drag
// is fine, whichever of the two axes took fine mode.
float DragScale(const Controls::IParamControl& control, bool fine)
{
    // A fine ratio of 10 gives 0.1; a ratio of zero or less leaves the normal speed and avoids a
    // bad division.
    const int ratio = control.GetFineRatio();
    return fine && ratio > 0 ? 1.0F / static_cast<float>(ratio) : 1.0F;
}

float Travel(int from, int to)
{
    // Widened first, as the difference of two ints may not fit an int.
    return static_cast<float>(int64_t{to} - from);
}
} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget& next, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : CMouseTarget(&next), m_widget(widget), m_x(x), m_y(y), m_z(z)
{
}

CScratchPadMouseControl::~CScratchPadMouseControl() = default;

void CScratchPadMouseControl::SetFineMode(bool fine)
{
    m_x.SetFineMode(fine);
    m_y.SetFineMode(fine);
}

void CScratchPadMouseControl::Anchor(const Core::C2DPoint& point)
{
    // Point and positions must be taken together: the drag adds the travel from this point to
    // these positions.
    m_dragOrigin = point;
    m_xOrigin = m_x.GetPosition();
    m_yOrigin = m_y.GetPosition();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // All three are captured before the first reset and released after the last, so the resets
        // fall within one common hold.
        for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
            control->Capture();
        for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
            control->ResetToDefault();
        for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
            control->Release();
    }
    else
    {
        m_dragging = true;
        Anchor(event.GetPosition());
        // If m_fine still holds the mode of an earlier drag, the first drag event anchors again at
        // this point, which is the origin anyway.
        m_lastPoint = m_dragOrigin;
        SetFineMode(event.IsModifierDown(GUI::eModifierShift));
        m_x.Capture();
        m_y.Capture();
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    // An Alt press starts no drag and has already released its captures, so its button up must
    // release nothing.
    if (m_dragging)
    {
        m_dragging = false;
        m_x.Release();
        m_y.Release();
    }
    SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (m_dragging)
    {
        SetFineMode(event.IsModifierDown(GUI::eModifierShift));
        const bool fine = m_x.IsFineMode() || m_y.IsFineMode();
        // Without a new origin the whole travel would be rescaled and the value would jump: 50
        // pixels over a range of 200 are 0.25 at normal speed, but only 0.025 at a fine ratio of
        // 10.
        if (fine != m_fine)
            Anchor(m_lastPoint);
        // From the origin, not step by step: past an end a parameter waits for the pointer to come
        // back to where the end was reached.
        const Core::C2DPoint point = event.GetPosition();
        // From 0.3, a drag of 50 pixels to the right over a range of 200 asks for 0.55. A range of
        // 0 leaves the axis still instead of dividing by it.
        if (m_xPixelRange != 0.0F)
            m_x.SetPosition(m_xOrigin + Travel(m_dragOrigin.x, point.x) * DragScale(m_x, fine) / m_xPixelRange);
        // The ends are swapped because y grows downwards: moving the pointer up gives a positive
        // travel.
        if (m_yPixelRange != 0.0F)
            m_y.SetPosition(m_yOrigin + Travel(point.y, m_dragOrigin.y) * DragScale(m_y, fine) / m_yPixelRange);
        m_lastPoint = point;
        m_fine = fine;
    }
    CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (m_fineEditEnabled)
    {
        Core::C2DPoint point = event.GetPosition();
        // The event's point is relative to the widget, while the panel is placed on the screen;
        // the call converts the point in place.
        GUI::ConvertLightWidgetPointToScreen(m_widget, point);
        ParamKnobGesture::OpenFineEditDialog(m_dialog, m_widget, m_z, point);
    }
    CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
    {
        // Held until OnRightButtonUp, which releases all three.
        control->Capture();
        control->ResetToDefault();
    }
    CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    for (Controls::IParamControl* control : {&m_x, &m_y, &m_z})
        control->Release();
    CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_z.Capture();
    // Set here because SetFineMode covers only x and y, and cleared below before the release.
    m_z.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Whole units only; an amount that is no number moves nothing.
    float units = std::trunc(event.GetDelta());
    if (!std::isfinite(units))
        units = 0.0F;
    const float step = ParamKnobGesture::Step(m_z, m_zPixelRange, units);
    if (step != 0.0F)
        m_z.SetPosition(m_z.GetPosition() + step);
    m_z.SetFineMode(false);
    m_z.Release();
    CMouseTarget::OnMouseWheel(event);
}
} // namespace Orvak::DataModel::GUIWidgets
