/*
 * Sets up a display-only meter whose graphics follows a parameter viewer and the widget's own
 * state.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Controls::IConstCaptureParam& param) : m_viewer(param)
{
    // Run once by hand so the face starts from the current state and position, before any change
    // is reported.
    m_graphics.OnStateChanged();
    m_graphics.OnPositionChanged();
    SetMouseSensitive(false);
    ConnectGraphicsListeners();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
