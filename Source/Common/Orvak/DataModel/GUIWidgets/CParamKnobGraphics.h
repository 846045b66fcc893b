#pragma once

#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/CFilmStripParamGraphics.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::DataModel::GUIWidgets
{
// A knob's face: a strip for each pressable state, pushed included.
class CParamKnobGraphics : public CFilmStripParamGraphics
{
public:
    // Control and state must outlive the graphics.
    CParamKnobGraphics(Controls::IParamControl& control, Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CParamKnobGraphics() override;

protected:
    [[nodiscard]] int GetStripIndex() const override { return m_state.GetValue(); }

private:
    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
};
} // namespace Orvak::DataModel::GUIWidgets
