#pragma once

#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRulerGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// The value labels of a curve's x axis (a skin's "CURVE_XSCALE"), horizontal whatever the viewer's own
// orientation. A change of the curve's value does not concern it. It only shows: the mouse passes
// through it.
class CGUIXCurveRuler : public GUI::CLightWidget
{
public:
    // The curve must outlive the widget.
    explicit CGUIXCurveRuler(Controls::IConstCaptureCurve& curve);
    ~CGUIXCurveRuler() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }
    [[nodiscard]] CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }

private:
    Controls::CCurveViewer m_viewer;
    CGUIRulerGraphics m_graphics{m_viewer.GetXConfig()};
};
} // namespace Orvak::DataModel::GUIWidgets
