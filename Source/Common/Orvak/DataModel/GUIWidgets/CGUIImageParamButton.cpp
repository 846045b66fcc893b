/*
 * Gives the parameter button a film-strip face, built from the control and state that the base
 * class owns.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamButton::CGUIImageParamButton(Controls::ICaptureParam& param) : CParamButtonWidget(param)
{
    ConnectGraphicsListeners();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
