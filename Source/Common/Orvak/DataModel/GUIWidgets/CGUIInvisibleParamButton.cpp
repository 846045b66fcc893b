#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleParamButton::CGUIInvisibleParamButton(Controls::ICaptureParam& param) : m_control(param)
{
    SetAutoFocus(true);
    ConnectGraphicsListeners();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
