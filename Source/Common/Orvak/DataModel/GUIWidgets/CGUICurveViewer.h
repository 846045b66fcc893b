#pragma once

#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CCurveGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A curve of the model drawn as a graph (a skin's "CURVE_GRAPH"). It only shows: the mouse passes
// through it to what lies below.
class CGUICurveViewer : public GUI::CLightWidget
{
public:
    // The curve must outlive the widget.
    explicit CGUICurveViewer(Controls::IConstCaptureCurve& curve);
    ~CGUICurveViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
    [[nodiscard]] CCurveGraphics& GetCurveGraphics() { return m_graphics; }

private:
    Controls::CCurveViewer m_viewer;
    CCurveGraphics m_graphics{m_viewer};
};
} // namespace Orvak::DataModel::GUIWidgets
