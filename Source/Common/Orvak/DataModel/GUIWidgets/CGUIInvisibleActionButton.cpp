/*
 * Gives the action button an empty graphics, which still needs its listeners connected and
 * disconnected like a visible one.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action) : CActionButtonWidget(action)
{
    ConnectGraphicsListeners();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
