/*
 * Feeds a film-strip graphics from a parameter viewer and a two-way state derived from the widget,
 * without mouse input.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeter.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamMeter::CGUIImageParamMeter(Controls::IConstCaptureParam& param) : m_viewer(param)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
