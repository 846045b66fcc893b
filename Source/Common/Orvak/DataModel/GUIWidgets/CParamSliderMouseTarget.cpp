/*
 * Puts a jump to the pressed point in front of the knob's left-button handling. A press outside
 * the thumb and without Alt is converted to a position along the bar and set before the base class
 * sees the same event. Other mouse events go straight to the knob's handlers.
 */
#include "Orvak/DataModel/GUIWidgets/CParamSliderMouseTarget.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CSkinParamLinearSliderGraphics.h"
#include "Orvak/GUI/IMouseEvent.h"

#include <algorithm>

namespace Orvak::DataModel::GUIWidgets
{
CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget& next, GUI::ILightWidget& widget,
                                                 CPushableWidgetState& state, Controls::IParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(next, widget, state, control), m_sliderControl(control), m_graphics(graphics)
{
}

CParamSliderMouseTarget::~CParamSliderMouseTarget() = default;

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    const Core::C2DPoint thumb = m_graphics.GetThumbOffset();
    // The thumb is tested in its own coordinates: with the thumb at (40, 5), a press at (47, 9) is
    // tested at (7, 4).
    const bool onThumb = m_graphics.GetThumb().HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y));
    // An Alt press must not jump, as the base class takes it as a reset to the default.
    if (!onThumb && !event.IsModifierDown(GUI::eModifierAlt))
    {
        // Within the capture the drag then holds, so the host sees one gesture.
        m_sliderControl.Capture();
        m_sliderControl.SetPosition(PositionAt(point));
    }
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

float CParamSliderMouseTarget::PositionAt(const Core::C2DPoint& point) const
{
    const CMultiBitmapLinearDrawer& bar = m_graphics.GetBar();
    const int inner = bar.GetInnerLength();
    // A bar with no inner length has no positions to tell apart, and the divisions below need a
    // length above zero.
    if (inner <= 0)
        return 0.0F;
    const Core::C2DPoint offset = m_graphics.GetBarOffset();
    // With an inner length of 100, a margin of 10 and no offset, a press at 35 gives 0.25 on a
    // horizontal bar and 0.75 on a vertical one, where y grows downwards but the position grows
    // upwards. The clamp brings presses on the margins to 0 or 1.
    const double along = bar.IsHorizontal()
                             ? static_cast<double>(point.x - bar.GetMarginBefore() - offset.x) / inner
                             : 1.0 - static_cast<double>(point.y - bar.GetMarginAfter() - offset.y) / inner;
    return static_cast<float>(std::clamp(along, 0.0, 1.0));
}
} // namespace Orvak::DataModel::GUIWidgets
