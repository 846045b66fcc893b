#pragma once

#include "Orvak/Core/CEnable.h"
#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/Objects/CActionInfo.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/IAction.h"

namespace Orvak::GUI
{
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
// The action of a menu button: pops up a menu of every position of a parameter by its value text,
// the current one checked, and sets the parameter to the position chosen, all inside one capture.
// The menu and its items exist only while it is shown.
class CDropDownListButtonAction : public Core::CEnable, public virtual Objects::IConstAction
{
public:
    // More positions than this make no usable menu: such a parameter is treated as continuous.
    static constexpr int kMaxPositions = 1000;

    // The parameter must outlive the action, or be replaced through the control's Connect first;
    // the widget (may be null until SetWidget) must outlive it too.
    CDropDownListButtonAction(GUI::ILightWidget* widget, Controls::ICaptureParam& param);
    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;
    ~CDropDownListButtonAction() override;

    void SetWidget(GUI::ILightWidget* widget) { m_widget = widget; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    // The item titles' format.
    [[nodiscard]] Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }

    [[nodiscard]] const Objects::IConstActionInfo& GetInfo() const override { return m_info; }
    Objects::IConstActionInfo& GetInfo() override { return m_info; }
    // Nothing without a window, or for a continuous parameter or one of too many positions.
    void Execute() override;

private:
    Objects::CActionInfo m_info{"", "", nullptr, 0};
    Objects::CCaptureParam m_scratch;
    GUI::ILightWidget* m_widget;
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_textViewer{m_scratch};
};
} // namespace Orvak::DataModel::GUIWidgets
