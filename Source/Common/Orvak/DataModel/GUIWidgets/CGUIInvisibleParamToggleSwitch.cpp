#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param) : m_control(param)
{
    SetAutoFocus(true);
    // Position 0 is the minimum and 1 the maximum, whatever the parameter's own steps.
    m_control.SetStepsCount(2);
    ConnectGraphicsListeners();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
