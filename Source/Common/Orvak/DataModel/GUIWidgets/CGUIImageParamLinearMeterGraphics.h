#pragma once

#include "Orvak/DataModel/GUIWidgets/InactiveWidget.h"
#include "Orvak/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Orvak/GUI/IWidgetBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// A bar meter's face: its disabled images while disabled, its active ones whatever the focus or hover.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, InactiveWidget::kStateCount,
                                              GUI::IWidgetBase::EWidgetState>
{
public:
    // Viewer and state must outlive the graphics.
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                      Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);
    ~CGUIImageParamLinearMeterGraphics() override;

protected:
    [[nodiscard]] int GetImageIndex(GUI::IWidgetBase::EWidgetState state) const override;
};
} // namespace Orvak::DataModel::GUIWidgets
