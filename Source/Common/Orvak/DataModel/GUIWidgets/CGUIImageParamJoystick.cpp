/*
 * Wires a thumb graphics to mouse and keyboard controls that share three parameter controls. Size
 * and margin events from the graphics run UpdatePixelRanges, which keeps both input controls
 * matched to the thumb's travel.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamJoystick.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::ICaptureParam& x, Controls::ICaptureParam& y,
                                               Controls::ICaptureParam& z)
    : m_x(x), m_y(y), m_z(z)
{
    ConnectGraphicsListeners();
    m_graphics.GetSizeChangedEventProvider().AddListener(m_rangeCommand);
    m_graphics.GetMarginsChangedEventProvider().AddListener(m_rangeCommand);
    SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    // Listeners come off in the body, while the graphics and the command, both members, still
    // exist.
    DisconnectGraphicsListeners();
    m_graphics.GetSizeChangedEventProvider().RemoveListener(m_rangeCommand);
    m_graphics.GetMarginsChangedEventProvider().RemoveListener(m_rangeCommand);
}

void CGUIImageParamJoystick::SetFineEditEnabled(bool enabled)
{
    m_mouseControl.SetFineEditEnabled(enabled);
    m_keyboardControl.SetFineEditEnabled(enabled);
}

void CGUIImageParamJoystick::UpdatePixelRanges()
{
    // Travel of 100 by 60 gives both controls an x range of 100 and a y range of 60.
    const Core::C2DSize travel = m_graphics.GetTravel();
    m_mouseControl.SetXPixelRange(travel.width);
    m_mouseControl.SetYPixelRange(travel.height);
    m_keyboardControl.SetXPixelRange(travel.width);
    m_keyboardControl.SetYPixelRange(travel.height);
}
} // namespace Orvak::DataModel::GUIWidgets
