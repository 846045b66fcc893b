#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeterGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A read-only bar display of a parameter with an optional level thumb (a skin's
// "IMAGE_PARAM_LINEAR_METER"). The mouse passes through it to the widgets below.
class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    // The parameter must outlive the meter, or be replaced through the viewer's Connect first.
    explicit CGUIImageParamLinearMeter(Controls::IConstCaptureParam& param);
    ~CGUIImageParamLinearMeter() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }
    [[nodiscard]] Controls::CParamViewer& GetViewer() { return m_viewer; }

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics{m_viewer, GetWidgetState()};
};
} // namespace Orvak::DataModel::GUIWidgets
