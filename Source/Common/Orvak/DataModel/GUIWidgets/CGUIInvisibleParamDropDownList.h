#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/GUIWidgets/CDropDownListButtonAction.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Orvak/DataModel/GUIWidgets/CSkinParamDropDownUserControl.h"

namespace Orvak::DataModel::GUIWidgets
{
// A menu button that draws nothing (a skin's "INVISIBLE_PARAM_MENU_BUTTON"), laid over a picture.
class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                       public CGUIInvisibleActionButton
{
public:
    // The parameter must outlive the button, or be replaced through the control's Connect first.
    explicit CGUIInvisibleParamDropDownList(Controls::ICaptureParam& param);
    CGUIInvisibleParamDropDownList(const CGUIInvisibleParamDropDownList&) = delete;
    CGUIInvisibleParamDropDownList& operator=(const CGUIInvisibleParamDropDownList&) = delete;
    ~CGUIInvisibleParamDropDownList() override;

    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

    [[nodiscard]] CDropDownListButtonAction& GetMenuAction() { return GetHeld(); }
    [[nodiscard]] Controls::CParamControl& GetControl() { return GetHeld().GetControl(); }

private:
    CSkinParamDropDownUserControl m_userControl{GetActionUserControl(), GetActionUserControl(),
                                                GetHeld().GetControl()};
};
} // namespace Orvak::DataModel::GUIWidgets
