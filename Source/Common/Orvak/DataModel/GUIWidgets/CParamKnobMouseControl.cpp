/*
 * Turns mouse gestures into changes of one parameter. A left press records an anchor position and
 * point, each drag sets the position from that anchor, and the left release ends the drag. A right
 * press resets and stays captured until the right release, while an Alt click and a wheel turn
 * capture and release at once. A double click opens the edit panel. Each handler finally hands its
 * event to the next target.
 */
#include "Orvak/DataModel/GUIWidgets/CParamKnobMouseControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/ParamKnobGesture.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget& next, GUI::ILightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : CMouseTarget(&next), m_widget(widget), m_control(control), m_state(state)
{
}

CParamKnobMouseControl::~CParamKnobMouseControl() = default;

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // A whole gesture in itself: no anchor is set and no drag begins.
        m_control.Capture();
        m_control.ResetToDefault();
        m_control.Release();
    }
    else
    {
        m_dragging = true;
        m_anchorPosition = m_control.GetPosition();
        m_anchorPoint = m_lastPoint = event.GetPosition();
        // Remembered so that the first drag notices if Shift changed since the press.
        m_anchorFineMode = m_control.IsFineMode();
        m_control.Capture();
        m_state.SetPushed(true);
    }
    CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (m_dragging)
    {
        m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
        const bool fine = m_control.IsFineMode();
        // A new speed starts where the pointer is, so that the value never jumps.
        if (fine != m_anchorFineMode)
        {
            // Anchored at the last point, not the present one, so the movement since the last
            // event still counts, at the new speed.
            m_anchorPoint = m_lastPoint;
            m_anchorPosition = m_control.GetPosition();
        }
        const Core::C2DPoint point = event.GetPosition();
        // A range of 0 would divide by zero, so such a drag moves nothing.
        if (m_pixelRange != 0.0F)
        {
            // From the anchor, not step by step: past an end the value waits for the pointer to
            // come back to where the end was reached.
            const int delta = m_horizontal ? point.x - m_anchorPoint.x : m_anchorPoint.y - point.y;
            // With anchor position 0.5, range 60 and a ratio of 1, dragging from y 100 up to y 85
            // gives delta 15 and position 0.75.
            m_control.SetPosition(m_anchorPosition +
                                  ParamKnobGesture::FineRatio(m_control) * static_cast<float>(delta) / m_pixelRange);
        }
        // Updated on each drag, even with range 0, as the place to anchor at if the speed changes
        // next.
        m_lastPoint = point;
        m_anchorFineMode = fine;
    }
    CMouseTarget::OnMouseDrag(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    m_dragging = false;
    m_control.Release();
    m_state.SetPushed(false);
    CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // A copy, because the conversion changes the point in place.
    Core::C2DPoint point = event.GetPosition();
    GUI::ConvertLightWidgetPointToScreen(m_widget, point);
    ParamKnobGesture::OpenFineEditDialog(m_dialog, m_widget, m_control, point);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    m_control.Capture();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.Release();
    CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Whole units only; an amount that is no number moves nothing.
    float units = std::trunc(event.GetDelta());
    // Truncation goes towards zero, so 1.7 gives 1 and -0.6 gives 0; an infinite amount is dropped
    // as well.
    if (!std::isfinite(units))
        units = 0.0F;
    // Worked out after fine mode is set, since the step depends on the control.
    const float step = ParamKnobGesture::Step(m_control, m_pixelRange, units);
    m_control.Capture();
    m_control.SetPosition(m_control.GetPosition() + step);
    m_control.Release();
    // No release event follows a wheel turn, so fine mode is ended here and does not carry over to
    // later changes.
    m_control.SetFineMode(false);
    CMouseTarget::OnMouseWheel(event);
}
} // namespace Orvak::DataModel::GUIWidgets
