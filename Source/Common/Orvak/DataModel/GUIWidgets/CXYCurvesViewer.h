#pragma once

#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CXYCurvesGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// One curve of the model plotted against another (a skin's "XY_CURVES_GRAPH"). It only shows: the
// mouse passes through it to what lies below.
class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    // The curves must outlive the widget.
    CXYCurvesViewer(Controls::IConstCaptureCurve& xCurve, Controls::IConstCaptureCurve& yCurve);
    ~CXYCurvesViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    [[nodiscard]] Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }
    [[nodiscard]] CXYCurvesGraphics& GetXYCurvesGraphics() { return m_graphics; }

private:
    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    CXYCurvesGraphics m_graphics{m_xViewer, m_yViewer};
};
} // namespace Orvak::DataModel::GUIWidgets
