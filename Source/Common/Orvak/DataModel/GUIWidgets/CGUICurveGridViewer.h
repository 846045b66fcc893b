#pragma once

#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGridGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// The grid of a curve's axes (a skin's "CURVE_GRID"), which lines up with a curve graph on the same
// curve and axis settings. The x axis always gives the vertical lines, whatever the viewer's
// orientation. It only shows: the mouse passes through it.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    // The curve must outlive the widget.
    explicit CGUICurveGridViewer(Controls::IConstCaptureCurve& curve);
    ~CGUICurveGridViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
    [[nodiscard]] CGridGraphics& GetGridGraphics() { return m_graphics; }

private:
    Controls::CCurveViewer m_viewer;
    CGridGraphics m_graphics{m_viewer.GetXConfig(), m_viewer.GetYConfig()};
};
} // namespace Orvak::DataModel::GUIWidgets
