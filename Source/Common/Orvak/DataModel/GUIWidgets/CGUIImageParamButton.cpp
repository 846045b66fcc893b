#include "Orvak/DataModel/GUIWidgets/CGUIImageParamButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamButton::CGUIImageParamButton(Controls::ICaptureParam& param) : m_control(param)
{
    SetAutoFocus(true);
    ConnectGraphicsListeners();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
