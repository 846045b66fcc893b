#pragma once

#include "Orvak/DataModel/GUIWidgets/CGUISysFineEditDialogBase.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringEditBox.h"

namespace Orvak::DataModel::GUIWidgets
{
// The panel in which the user edits a string object's text: one text box, the string's name as the
// title; every keystroke sets the string.
class CGUISysStringFineEditDialog : public CGUISysFineEditDialogBase
{
public:
    // The string must outlive the dialog.
    explicit CGUISysStringFineEditDialog(Controls::ICaptureString& string);
    ~CGUISysStringFineEditDialog() override;

    [[nodiscard]] CGUISysStringEditBox& GetEditBox() { return m_editBox; }

protected:
    GUI::Widgets::CTextEditBoxBase& Box() override { return m_editBox; }
    void CaptureObject() override { m_string.Capture(); }
    void ReleaseObject() override { m_string.Release(); }
    const char* ObjectName() override;
    bool CreateAfterBox(GUI::IWidget& content) override;

private:
    CGUISysStringEditBox m_editBox;
    Controls::ICaptureString& m_string;
};
} // namespace Orvak::DataModel::GUIWidgets
