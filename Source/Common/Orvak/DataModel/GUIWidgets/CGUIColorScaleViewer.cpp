/*
 * Widget glue for a colour legend: the graphics listens from construction to destruction, and
 * mouse input is switched off.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIColorScaleViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIColorScaleViewer::CGUIColorScaleViewer(Objects::IConstParamInfo& info) : m_config(info)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
