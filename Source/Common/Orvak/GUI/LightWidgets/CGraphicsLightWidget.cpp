/*
 * Each constructor connects the base class to the drawer's events once the drawer member exists,
 * and each destructor disconnects them before that member is destroyed.
 */
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"

namespace Orvak::GUI::LightWidgets
{
CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership)
    : m_graphics(graphics, ownership)
{
    ConnectGraphicsListeners();
}

CGraphicsLightWidget::~CGraphicsLightWidget() { DisconnectGraphicsListeners(); }

CBitmapLightWidget::CBitmapLightWidget() { ConnectGraphicsListeners(); }

CBitmapLightWidget::~CBitmapLightWidget() { DisconnectGraphicsListeners(); }
} // namespace Orvak::GUI::LightWidgets
