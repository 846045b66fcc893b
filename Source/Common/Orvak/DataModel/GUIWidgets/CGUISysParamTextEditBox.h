#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// A native text box over a parameter (a skin's "PARAM_TEXT_EDIT_BOX", the settings panes, the
// fine-edit panel): it shows the formatted value, and the typed number is applied only when
// editing ends, clamped to the range; text that is not a number leaves the value and the box shows
// the formatted value again.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    // The parameter must outlive the box, or be replaced through the control's Connect first.
    explicit CGUISysParamTextEditBox(Controls::ICaptureParam& param);
    ~CGUISysParamTextEditBox() override;

    [[nodiscard]] Controls::CParamTextControl& GetControl() { return GetHeld(); }
};
} // namespace Orvak::DataModel::GUIWidgets
