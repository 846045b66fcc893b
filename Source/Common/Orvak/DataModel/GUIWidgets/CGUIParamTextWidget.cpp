/*
 * Sets up a display-only parameter text, whose drawer reads from the viewer built before it.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"

#include "Orvak/GUI/Mac/PlatformForwarders.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIParamTextWidget::CGUIParamTextWidget(Controls::IConstCaptureParam& param) : m_viewer(param)
{
    // Coloured before the listeners are connected, so these two changes reach none of them.
    m_textDrawer.SetBackgroundColor(GUI::GetSystemColor(2));
    m_textDrawer.SetTextColor(GUI::GetSystemColor(0));
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
