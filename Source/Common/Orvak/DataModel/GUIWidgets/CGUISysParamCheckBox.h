#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/GUI/IWidgetBase.h"
#include "Orvak/GUI/Widgets/CCheckBoxBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// A native check box over a parameter, for the settings panes: ticking drives the parameter to the
// top of its displayed range and clearing to the bottom; the tick follows every change of the
// parameter (ticked exactly above the middle position) without writing anything back.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    // The parameter must outlive the box.
    explicit CGUISysParamCheckBox(Controls::ICaptureParam& param);
    ~CGUISysParamCheckBox() override;

    // The new native control shows the parameter at once.
    bool CreateNativeView(GUI::IWidget& parent) override;

    // Brings the tick in line with the parameter, then redraws.
    void Invalidate() override;
    GUI::IButtonEventsHandler& GetEventsHandler() override { return m_handler; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }

private:
    class CEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CEventsHandler(CGUISysParamCheckBox& box) : m_box(box) {}
        void OnClicked() override;

    private:
        CGUISysParamCheckBox& m_box;
    };

    Controls::CParamControl m_control;
    Core::TCommand<GUI::IWidgetBase> m_refresh;
    CEventsHandler m_handler{*this};
};
} // namespace Orvak::DataModel::GUIWidgets
