#include "Orvak/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Controls::ICaptureParam& param) : m_control(param)
{
    SetAutoFocus(true);
    // Position 0 is the minimum and 1 the maximum, whatever the parameter's own steps.
    m_control.SetStepsCount(2);
    ConnectGraphicsListeners();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
