/*
 * Ties a vertical ruler that ignores the mouse to a capture curve, with its graphics listeners
 * connected until destruction.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIYCurveRuler.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIYCurveRuler::CGUIYCurveRuler(Controls::IConstCaptureCurve& curve) : m_viewer(curve)
{
    m_graphics.SetVertical(1);
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIYCurveRuler::~CGUIYCurveRuler()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
