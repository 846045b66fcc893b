#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/GUI/Widgets/CDropDownListWidgetBase.h"

#include <memory>

namespace Orvak::DataModel::GUIWidgets
{
// A native pop-up list over a parameter, for the settings panes: its items stand for evenly spaced
// positions of the parameter's displayed range, the first the bottom and the last the top. Choosing
// an item sets the parameter; a change of the parameter selects the nearest item without writing
// anything back. The creator adds the items.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    // The parameter must outlive the list.
    explicit CGUISysParamDropDownList(Controls::ICaptureParam& param);
    ~CGUISysParamDropDownList() override;

    // The new native control shows the parameter at once.
    bool CreateNativeView(GUI::IWidget& parent) override;

    // Selects the item of the parameter's position, then redraws.
    void Invalidate() override;
    IDropDownListEventsHandler& GetEventsHandler() override { return m_handler; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }

private:
    class CEventsHandler : public IDropDownListEventsHandler
    {
    public:
        explicit CEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}
        void OnSelectionBegin() override;
        void OnItemSelected(int index) override;
        void OnSelectionEnd() override;

    private:
        CGUISysParamDropDownList& m_list;
    };

    Controls::CParamControl m_control;
    CEventsHandler m_handler{*this};
    std::unique_ptr<Core::TCommand<CGUISysParamDropDownList>> m_refresh;
};
} // namespace Orvak::DataModel::GUIWidgets
