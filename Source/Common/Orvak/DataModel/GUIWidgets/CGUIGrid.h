#pragma once

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CGridGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A grid over two independent axes, each the mapping of a parameter description (a skin's "GRID").
// It only shows: the mouse passes through it.
class CGUIGrid : public GUI::CLightWidget
{
public:
    // The descriptions must outlive the widget.
    CGUIGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo);
    ~CGUIGrid() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetXConfig() { return m_xConfig; }
    [[nodiscard]] Controls::CParamViewerConfig& GetYConfig() { return m_yConfig; }
    [[nodiscard]] CGridGraphics& GetGridGraphics() { return m_graphics; }

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    CGridGraphics m_graphics{m_xConfig, m_yConfig};
};
} // namespace Orvak::DataModel::GUIWidgets
