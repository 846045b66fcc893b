#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::Controls
{
class ICurveViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// Draws one parametric curve: for t from 0 to 1, the x curve's value at t gives the horizontal
// position and the y curve's value at t the vertical one, each through its viewer's mappings.
// Position 0 lies on the left or bottom edge, 1 on the right or top one; positions beyond are left
// to the surface's clipping. A sample without a position (NaN, infinite) is not drawn, and breaks
// the line there.
//
// The viewers are not owned and must outlive the drawer. Editor thread only.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Samples of t in one drawing, whatever the skin asks: a finer curve would not look different.
    static constexpr int kMaxPositionsCount = 1 << 16;

    CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
    CXYCurvesGraphics(const CXYCurvesGraphics&) = delete;
    CXYCurvesGraphics& operator=(const CXYCurvesGraphics&) = delete;
    ~CXYCurvesGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // Each asks for a redraw of the whole drawer only when the value changes.
    void SetColor(const Graphics::CRGBColor& color);
    // Stored only: lines are drawn solid.
    void SetPenStyle(int penStyle);
    // 1: a line through the samples; anything else: each sample as a dot.
    void SetGraphStyle(int graphStyle);
    // On: fractional coordinates, which bitmap surfaces blend by coverage.
    void SetAntiAlias(bool antiAlias);
    // Counts past kMaxPositionsCount draw as that many; fewer than 2 draw nothing.
    void SetPositionsCount(int positionsCount);

    [[nodiscard]] int GetGraphStyle() const { return m_graphStyle; }
    [[nodiscard]] bool IsAntiAlias() const { return m_antiAlias; }
    [[nodiscard]] int GetPositionsCount() const { return m_positionsCount; }
    // The pixels the zoomed curve needs beyond the drawer: (zoom - 1) times the size.
    [[nodiscard]] float GetXExtraPixels() const;
    [[nodiscard]] float GetYExtraPixels() const;
    // Fired when the zoom of either viewer or the drawer's size changes.
    Core::IEventProvider& GetExtraPixelsChangedEventProvider() { return m_extraPixelsChanged; }

private:
    void OnZoomChanged();
    void OnCurveChanged();

    Controls::ICurveViewer& m_xViewer;
    Controls::ICurveViewer& m_yViewer;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    int m_graphStyle = 0;
    Core::CEventProvider m_extraPixelsChanged;
    bool m_antiAlias = false;
    int m_positionsCount = 1024;
    Core::TCommand<CXYCurvesGraphics> m_zoomListener{this, &CXYCurvesGraphics::OnZoomChanged};
    Core::TCommand<CXYCurvesGraphics> m_redrawListener{this, &CXYCurvesGraphics::OnCurveChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
