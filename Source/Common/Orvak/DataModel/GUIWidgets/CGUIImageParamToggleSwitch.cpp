/*
 * Puts an image face on the toggle switch; the face follows the switch's state, and the base class
 * drives the parameter.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Controls::ICaptureParam& param) : CToggleSwitchWidget(param)
{
    ConnectGraphicsListeners();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
