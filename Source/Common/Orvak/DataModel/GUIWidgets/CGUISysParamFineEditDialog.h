#pragma once

#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysFineEditDialogBase.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::DataModel::GUIWidgets
{
// The panel in which the user types a parameter's exact value: the bare number ("%f" for a
// continuous parameter) in a text box, the unit beside it, the parameter's name as the title. It
// follows its control when the control is connected to another parameter.
class CGUISysParamFineEditDialog : public CGUISysFineEditDialogBase
{
public:
    // The control must outlive the dialog.
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    ~CGUISysParamFineEditDialog() override;

    [[nodiscard]] CGUISysParamTextEditBox& GetEditBox() { return m_editBox; }
    [[nodiscard]] CGUIParamTextWidget& GetUnitLabel() { return m_unitLabel; }

protected:
    GUI::Widgets::CTextEditBoxBase& Box() override { return m_editBox; }
    void CaptureObject() override;
    void ReleaseObject() override;
    const char* ObjectName() override;
    void PrepareBox() override;
    bool CreateAfterBox(GUI::IWidget& content) override;

private:
    void FollowParameter();

    CGUISysParamTextEditBox m_editBox;
    CGUIParamTextWidget m_unitLabel;
    GUI::CLightWidgetAdapter m_labelHost{&m_unitLabel, 0};
    Core::TCommand<CGUISysParamFineEditDialog> m_followParameter;
    Controls::IParamControl& m_control;
};
} // namespace Orvak::DataModel::GUIWidgets
