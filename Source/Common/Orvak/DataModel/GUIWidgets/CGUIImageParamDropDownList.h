#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/GUIWidgets/CDropDownListButtonAction.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Orvak/DataModel/GUIWidgets/CSkinParamDropDownUserControl.h"

namespace Orvak::DataModel::GUIWidgets
{
// An image button that pops up the values of a parameter to choose from (a skin's
// "IMAGE_PARAM_MENU_BUTTON"); a right click and "d" set the default.
class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>, public CGUIImageActionButton
{
public:
    // The parameter must outlive the button, or be replaced through the control's Connect first.
    explicit CGUIImageParamDropDownList(Controls::ICaptureParam& param);
    CGUIImageParamDropDownList(const CGUIImageParamDropDownList&) = delete;
    CGUIImageParamDropDownList& operator=(const CGUIImageParamDropDownList&) = delete;
    ~CGUIImageParamDropDownList() override;

    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    [[nodiscard]] CDropDownListButtonAction& GetMenuAction() { return GetHeld(); }
    [[nodiscard]] Controls::CParamControl& GetControl() { return GetHeld().GetControl(); }

private:
    CSkinParamDropDownUserControl m_userControl{GetActionUserControl(), GetActionUserControl(),
                                                GetHeld().GetControl()};
};
} // namespace Orvak::DataModel::GUIWidgets
