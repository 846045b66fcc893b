#pragma once

#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/CFilmStripParamGraphics.h"
#include "Orvak/DataModel/GUIWidgets/InactiveWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A meter's face: the active strip, or the inactive one while the meter is disabled.
class CGUIImageParamMeterGraphics : public CFilmStripParamGraphics
{
public:
    // Viewer and state must outlive the graphics.
    CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                Core::TIConstValue<InactiveWidget::EStateValue>& state);
    ~CGUIImageParamMeterGraphics() override;

protected:
    [[nodiscard]] int GetStripIndex() const override { return m_state.GetValue(); }

private:
    Core::TIConstValue<InactiveWidget::EStateValue>& m_state;
};
} // namespace Orvak::DataModel::GUIWidgets
