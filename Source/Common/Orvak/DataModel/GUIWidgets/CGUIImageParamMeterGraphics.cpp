/*
 * Chooses a meter's film strip by its state value, which serves directly as the strip index.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeterGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                                         Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : CFilmStripParamGraphics(viewer, state.GetValueChangedEventProvider(), InactiveWidget::kStateCount),
      m_state(state)
{
    // Called here and not in the base, where GetStripIndex is not yet overridden and m_state is
    // unbound.
    Refresh();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics() = default;
} // namespace Orvak::DataModel::GUIWidgets
