#pragma once

#include "Orvak/DataModel/GUIWidgets/CParamKnobMouseControl.h"

namespace Orvak::DataModel::GUIWidgets
{
class CSkinParamLinearSliderGraphics;

// A slider's mouse: as a knob's, except that a press on the bar outside the thumb first moves the
// value to the pressed point, from where the drag goes on.
class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    // Widget, state, control and graphics must outlive this target.
    CParamSliderMouseTarget(GUI::IMouseTarget& next, GUI::ILightWidget& widget, CPushableWidgetState& state,
                            Controls::IParamControl& control, CSkinParamLinearSliderGraphics& graphics);
    ~CParamSliderMouseTarget() override;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    // The position under the point, from the first pixel of the inner bar to its last.
    [[nodiscard]] float PositionAt(const Core::C2DPoint& point) const;

    Controls::IParamControl& m_sliderControl;
    CSkinParamLinearSliderGraphics& m_graphics;
};
} // namespace Orvak::DataModel::GUIWidgets
