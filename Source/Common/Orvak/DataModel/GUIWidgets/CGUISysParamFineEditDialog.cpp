/*
 * Supplies the base panel with a parameter's edit box and unit label. While the window is created
 * the base calls CaptureObject, ObjectName, PrepareBox and CreateAfterBox in that order;
 * FollowParameter runs apart from this, when the control reports changed parameter information.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Orvak::DataModel::GUIWidgets
{
// The box and the label take the parameter from the argument, because m_control is declared last
// and is not yet bound when they are built.
CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : m_editBox(control.GetParam()),
      m_unitLabel(control.GetParam()),
      m_followParameter(this, &CGUISysParamFineEditDialog::FollowParameter),
      m_control(control)
{
    m_control.GetParamInfoChangedEventProvider().AddListener(m_followParameter);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    m_control.GetParamInfoChangedEventProvider().RemoveListener(m_followParameter);
    // Closing from the base destructor would be too late: the Box and ReleaseObject overrides it
    // relies on could no longer be reached.
    CloseBeforeDestruction();
}

void CGUISysParamFineEditDialog::CaptureObject()
{
    m_control.Capture();
}

void CGUISysParamFineEditDialog::ReleaseObject()
{
    m_control.Release();
}

const char* CGUISysParamFineEditDialog::ObjectName()
{
    return m_control.GetParam().GetInfo().GetName();
}

void CGUISysParamFineEditDialog::PrepareBox()
{
    m_unitLabel.GetTextDrawer().SetTransparent(true);
    Objects::CParamDataToText& format = m_editBox.GetControl().GetFormatter();
    // The box holds the bare value, since the unit has its own label.
    format.SetContent("{value}");
    if (m_control.GetParam().GetInfo().GetType() == Objects::kParamTypeContinuous)
        format.SetFormat("%f");
}

bool CGUISysParamFineEditDialog::CreateAfterBox(GUI::IWidget& content)
{
    m_unitLabel.GetViewer().GetFormatter().SetContent("{unit}");
    m_unitLabel.GetTextDrawer().SetAutoSize(true);
    if (!m_labelHost.Create(content))
        return false;
    AppendToRow(m_editBox);
    AppendToRow(m_labelHost);
    return true;
}

void CGUISysParamFineEditDialog::FollowParameter()
{
    m_unitLabel.GetViewer().SetParam(m_control.GetParam());
    m_editBox.GetControl().Connect(m_control.GetParam());
}
} // namespace Orvak::DataModel::GUIWidgets
