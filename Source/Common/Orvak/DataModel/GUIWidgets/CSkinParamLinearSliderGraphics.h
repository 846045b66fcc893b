#pragma once

#include "Orvak/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Orvak/GUI/IWidgetBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// A slider's face: one set of bar and thumb images for each of disabled, normal, focused and hover.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>
{
public:
    // Viewer and state must outlive the graphics.
    CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer,
                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);
    ~CSkinParamLinearSliderGraphics() override;

protected:
    [[nodiscard]] int GetImageIndex(GUI::IWidgetBase::EWidgetState state) const override;
};
} // namespace Orvak::DataModel::GUIWidgets
