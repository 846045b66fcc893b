/*
 * Builds a text widget that turns like a knob: the same parameter goes to the knob base, which
 * edits it, and to the text viewer, which supplies the drawn text.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"

#include "Orvak/GUI/Mac/PlatformForwarders.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIParamTextControl::CGUIParamTextControl(Controls::ICaptureParam& param, bool transparent)
    : CParamKnobWidget(param), m_viewer(param)
{
    SetAutoFocus(true);
    SetMouseSensitive(true);
    ConnectGraphicsListeners();
    Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(GUI::GetSystemColor(2));
    drawer.SetTextColor(GUI::GetSystemColor(0));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    // Must stay in this body: m_graphics is gone by the time the base destructor runs.
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
