#include "Orvak/DataModel/GUIWidgets/CGUIStringEditableViewer.h"

#include "Orvak/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Orvak/GUI/IMouseEvent.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget& next, CGUIStringEditableViewer& widget)
    : CMouseTarget(&next), m_widget(widget)
{
}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() = default;

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    m_dialog.reset();
    GUI::NativeObject* host = m_widget.GetHostWindow();
    m_dialog = std::make_unique<CGUISysStringFineEditDialog>(m_widget.m_control);
    m_dialog->SetVisible(false);
    if (m_dialog->Create(host))
    {
        Core::C2DPoint point = event.GetPosition();
        GUI::ConvertLightWidgetPointToScreen(m_widget, point);
        m_dialog->SetPosition(point);
        m_dialog->BringToFront();
        m_dialog->SetVisible(true);
    }
    CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&)
{
    // An open panel holds the string and would write its field's text back as it closes: it goes
    // first, so that the reset is a gesture of its own and its text is the one that stays.
    if (m_dialog != nullptr)
        m_dialog->DestroySystemObject();
    Controls::CStringControl& control = m_widget.m_control;
    control.Capture();
    control.SetValue(control.GetInfo().GetDefault());
    control.Release();
}

// The next target of the controls is the light widget's default one: its own light target hands
// each event to the controls first, and would hand it back.
CGUIStringEditableViewer::CGUIStringEditableViewer(Controls::ICaptureString& string, bool transparent)
    : m_control(string), m_mouseEvents(CLightWidget::GetUserMouseTarget(), *this)
{
    m_textDrawer.SetTransparent(transparent);
    SetMouseSensitive(true);
    ConnectGraphicsListeners();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
