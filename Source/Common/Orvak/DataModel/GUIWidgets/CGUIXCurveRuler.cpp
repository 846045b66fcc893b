/*
 * Sets up a horizontal, mouse-transparent ruler over the curve viewer's x configuration, with its
 * graphics listeners connected from constructor to destructor, while the graphics member exists.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIXCurveRuler::CGUIXCurveRuler(Controls::IConstCaptureCurve& curve) : m_viewer(curve)
{
    m_graphics.SetVertical(0);
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIXCurveRuler::~CGUIXCurveRuler()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
