/*
 * Builds the curve viewer first, because the graphics member keeps to it, then hooks the graphics'
 * listeners up.
 */
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUICurveViewer::CGUICurveViewer(Controls::IConstCaptureCurve& curve) : m_viewer(curve)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
