/*
 * Sets up a frame widget that takes no mouse input and has no parameter or state.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageGroupBox.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
