/*
 * Pairs the stepping behaviour of the base class with an empty graphics, so only the drawing
 * differs from the image button.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleParamButton::CGUIInvisibleParamButton(Controls::ICaptureParam& param) : CParamButtonWidget(param)
{
    ConnectGraphicsListeners();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
