/*
 * Builds a display-only widget from two curve viewers and the graphics that plots them, whose
 * listeners stay connected for the widget's lifetime.
 */
#include "Orvak/DataModel/GUIWidgets/CXYCurvesViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CXYCurvesViewer::CXYCurvesViewer(Controls::IConstCaptureCurve& xCurve, Controls::IConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
