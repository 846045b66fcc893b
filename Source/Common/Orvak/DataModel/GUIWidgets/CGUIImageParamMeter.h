#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeterGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A read-only film-strip display of a parameter (a skin's "IMAGE_PARAM_METER"). The mouse passes
// through it to the widgets below.
class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    // The parameter must outlive the meter, or be replaced through the viewer's Connect first.
    explicit CGUIImageParamMeter(Controls::IConstCaptureParam& param);
    ~CGUIImageParamMeter() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }
    [[nodiscard]] Controls::CParamViewer& GetViewer() { return m_viewer; }
    [[nodiscard]] CInactiveWidgetState& GetInactiveState() { return m_state; }

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state{*this};
    CGUIImageParamMeterGraphics m_graphics{m_viewer, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
