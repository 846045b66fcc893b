/*
 * Attaches the graphics listeners once the empty graphics member exists, and detaches them while
 * it still does.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param)
    : CToggleSwitchWidget(param)
{
    ConnectGraphicsListeners();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
