/*
 * Sets up a film strip face that also listens to the pressable state.
 */
#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"

namespace Orvak::DataModel::GUIWidgets
{
CParamKnobGraphics::CParamKnobGraphics(Controls::IParamControl& control,
                                       Core::TIConstValue<PushableWidget::EStateValue>& state)
    : CFilmStripParamGraphics(control, state.GetValueChangedEventProvider(), PushableWidget::kStateCount),
      m_state(state)
{
    // Run here because, during the base constructor, virtual calls do not yet reach this
    // GetStripIndex and m_state is unbound.
    Refresh();
}

CParamKnobGraphics::~CParamKnobGraphics() = default;
} // namespace Orvak::DataModel::GUIWidgets
