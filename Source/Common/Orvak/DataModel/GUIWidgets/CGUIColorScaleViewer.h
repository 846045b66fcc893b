#pragma once

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CColorScaleGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// The colour legend of a parameter description's range (a skin's "COLOR_SCALE"). It only shows:
// the mouse passes through it.
class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    // The description must outlive the widget.
    explicit CGUIColorScaleViewer(Objects::IConstParamInfo& info);
    ~CGUIColorScaleViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetConfig() { return m_config; }
    [[nodiscard]] CColorScaleGraphics& GetColorScaleGraphics() { return m_graphics; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics{m_config};
};
} // namespace Orvak::DataModel::GUIWidgets
