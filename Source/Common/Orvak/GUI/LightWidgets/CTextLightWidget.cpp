/*
 * Colours a text drawer from the system colours and keeps the graphics listeners connected from
 * construction until just before the drawer member is destroyed.
 */
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"

#include "Orvak/GUI/Mac/PlatformForwarders.h"

namespace Orvak::GUI::LightWidgets
{
CTextLightWidget::CTextLightWidget(bool transparent)
{
    m_textDrawer.SetTransparent(transparent);
    m_textDrawer.SetBackgroundColor(GetSystemColor(2));
    m_textDrawer.SetTextColor(GetSystemColor(0));
    ConnectGraphicsListeners();
}

CTextLightWidget::~CTextLightWidget() { DisconnectGraphicsListeners(); }
} // namespace Orvak::GUI::LightWidgets
