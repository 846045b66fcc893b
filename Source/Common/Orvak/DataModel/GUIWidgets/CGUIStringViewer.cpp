/*
 * Joins a string viewer's text drawer to the light widget, with transparency settled before any
 * listener is connected.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIStringViewer::CGUIStringViewer(Controls::IConstCaptureString& string, bool transparent) : m_viewer(string)
{
    m_textDrawer.SetTransparent(transparent);
    ConnectGraphicsListeners();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
