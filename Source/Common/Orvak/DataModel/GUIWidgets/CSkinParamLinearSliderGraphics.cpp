/*
 * Supplies the slider's choice of images to the linear meter graphics it derives from, which gets
 * the viewer and the widget state.
 */
#include "Orvak/DataModel/GUIWidgets/CSkinParamLinearSliderGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state)
{
}

CSkinParamLinearSliderGraphics::~CSkinParamLinearSliderGraphics() = default;

int CSkinParamLinearSliderGraphics::GetImageIndex(GUI::IWidgetBase::EWidgetState state) const
{
    // The state serves as the index unchanged, so its values must follow the order of the image
    // sets.
    return state;
}
} // namespace Orvak::DataModel::GUIWidgets
