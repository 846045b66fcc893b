/*
 * Picks the image set of a bar meter from the widget state.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeterGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state)
{
}

CGUIImageParamLinearMeterGraphics::~CGUIImageParamLinearMeterGraphics() = default;

int CGUIImageParamLinearMeterGraphics::GetImageIndex(GUI::IWidgetBase::EWidgetState state) const
{
    // Only eDisabled selects the inactive images; each other state, hover and focus included,
    // falls through to the active ones.
    return state == GUI::IWidgetBase::eDisabled ? InactiveWidget::eInactive : InactiveWidget::eActive;
}
} // namespace Orvak::DataModel::GUIWidgets
