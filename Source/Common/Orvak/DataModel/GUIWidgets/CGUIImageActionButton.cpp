/*
 * Adds image graphics to the action button; pressing and running the action stay with the base
 * class.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageActionButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action) : CActionButtonWidget(action)
{
    ConnectGraphicsListeners();
}

CGUIImageActionButton::~CGUIImageActionButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
