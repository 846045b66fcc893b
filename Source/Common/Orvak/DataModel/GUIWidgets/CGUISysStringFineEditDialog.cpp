/*
 * Supplies the base panel with a single string edit box, which the base creates and focuses before
 * and after CreateAfterBox puts it in the row.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::ICaptureString& string)
    : m_editBox(string), m_string(string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    // Must run while m_editBox and the overrides still exist, since closing uses Box and may call
    // ReleaseObject.
    CloseBeforeDestruction();
}

const char* CGUISysStringFineEditDialog::ObjectName()
{
    return m_string.GetInfo().GetName();
}

bool CGUISysStringFineEditDialog::CreateAfterBox(GUI::IWidget&)
{
    AppendToRow(m_editBox);
    return true;
}
} // namespace Orvak::DataModel::GUIWidgets
