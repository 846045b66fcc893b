/*
 * Builds a three-parameter pad out of a mouse and a keyboard control that work on the same three
 * parameter controls. Settings that concern both input paths are written to both here, and the
 * pixel ranges are read back from the mouse control alone.
 */
#include "Orvak/DataModel/GUIWidgets/CParamScratchPad.h"

#include "Orvak/Core/SaturatedInt.h"

namespace Orvak::DataModel::GUIWidgets
{
int PixelRangeOf(float range)
{
    // Adding a half before truncating rounds to the nearest pixel: 59.6 becomes 60.1 and then 60.
    return Core::TruncateToInt(range + 0.5F);
}

CParamScratchPad::CParamScratchPad(Controls::ICaptureParam& x, Controls::ICaptureParam& y,
                                   Controls::ICaptureParam& z)
    : m_x(x), m_y(y), m_z(z)
{
    ConnectGraphicsListeners();
    SetAutoFocus(true);
}

CParamScratchPad::~CParamScratchPad()
{
    // Undone in the body, while m_graphics still exists: members are destroyed after it, and the
    // base class after them.
    DisconnectGraphicsListeners();
}

void CParamScratchPad::SetXPixelRange(int pixels)
{
    m_mouseControl.SetXPixelRange(pixels);
    m_keyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels)
{
    m_mouseControl.SetYPixelRange(pixels);
    m_keyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels)
{
    m_mouseControl.SetZPixelRange(pixels);
    m_keyboardControl.SetZPixelRange(pixels);
}

// The mouse control's range stands for the keys' too as long as ranges are set through the pad's
// own setters.
int CParamScratchPad::GetXPixelRange() const { return PixelRangeOf(m_mouseControl.GetXPixelRange()); }
int CParamScratchPad::GetYPixelRange() const { return PixelRangeOf(m_mouseControl.GetYPixelRange()); }
int CParamScratchPad::GetZPixelRange() const { return PixelRangeOf(m_mouseControl.GetZPixelRange()); }

void CParamScratchPad::SetFineEditEnabled(bool enabled)
{
    m_mouseControl.SetFineEditEnabled(enabled);
    m_keyboardControl.SetFineEditEnabled(enabled);
}
} // namespace Orvak::DataModel::GUIWidgets
