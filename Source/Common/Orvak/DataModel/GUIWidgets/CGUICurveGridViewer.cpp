/*
 * Ties the grid graphics to a viewer of the given curve, whose x and y configs supply the two
 * axes.
 */
#include "Orvak/DataModel/GUIWidgets/CGUICurveGridViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUICurveGridViewer::CGUICurveGridViewer(Controls::IConstCaptureCurve& curve) : m_viewer(curve)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
