#pragma once

#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRulerGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// The value labels of a parameter description's axis (a skin's "RULER"), horizontal unless set
// vertical. It only shows: the mouse passes through it.
class CGUIRuler : public GUI::CLightWidget
{
public:
    // The description must outlive the widget.
    explicit CGUIRuler(Objects::IConstParamInfo& info);
    ~CGUIRuler() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetConfig() { return m_config; }
    [[nodiscard]] CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics{m_config};
};
} // namespace Orvak::DataModel::GUIWidgets
