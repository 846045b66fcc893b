/*
 * Plots two curves against each other by sampling both at the same t. Draw limits the sample
 * count, prepares the surface and chooses whole or fractional pixels; DrawXYSamples then walks t
 * and gathers runs of valid samples, which XYSamplePoint has turned into pixels. Curve changes
 * reach the drawer through m_redrawListener and ask for a redraw, while zoom and size changes
 * share m_zoomListener and report that the extra pixels have changed.
 */
#include "Orvak/DataModel/GUIWidgets/CXYCurvesGraphics.h"

#include "Orvak/DataModel/Controls/ICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// A sample at positions (u, v) in a drawer of this size: integer pixels or fractional ones.
template <class Point>
Point XYSamplePoint(float u, float v, const Core::C2DSize& size)
{
    // The span is one less than the size, so that position 1 falls on the last pixel: with a width
    // of 101, u = 0.5 gives 50 and u = 1 gives 100. Rows count downwards, so v is taken from the
    // bottom row: with a height of 101, v = 0 gives 100 and v = 1 gives 0.
    const float right = static_cast<float>(size.width - 1);
    const float top = static_cast<float>(size.height - 1);
    if constexpr (std::is_same_v<Point, Core::C2DPoint>)
        return {NearestPixel(u * right, size.width), (size.height - 1) - NearestPixel(v * top, size.height)};
    else
        return {NearDrawer(u * right, size.width),
                NearDrawer(static_cast<float>(size.height) - v * top - 1.0f, size.height)};
}

// Draws the samples as dots or as lines; a sample without a position ends one line and the next
// valid one starts another, a lone sample between two gaps shows as a dot.
template <class Point>
void DrawXYSamples(Graphics::IDrawSurface& surface, const Controls::ICurveViewer& xViewer,
                   const Controls::ICurveViewer& yViewer, const Core::C2DSize& size, int count, bool line)
{
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(count));
    // Hands over the run gathered so far and starts an empty one. With lines, the samples valid,
    // valid, gap, valid give a polyline of two points and then one dot.
    auto flush = [&]() {
        if (points.size() >= 2 && line)
            surface.DrawPolyline(points.data(), static_cast<int>(points.size()));
        else if (!points.empty())
            surface.DrawPoints(points.data(), static_cast<int>(points.size()));
        // Clearing keeps the reserved memory, so later runs need no new allocation.
        points.clear();
    };
    // Needs a count of at least 2, which Draw ensures; 1 would divide by zero. Five samples give a
    // step of 0.25 and t = 0, 0.25, 0.5, 0.75, 1.
    const float step = 1.0f / static_cast<float>(count - 1);
    float t = 0.0f;
    for (int i = 0; i < count; ++i, t += step)
    {
        const float u = xViewer.GetYPosition(t, false);
        const float v = yViewer.GetYPosition(t, false);
        // One missing coordinate is enough to drop the sample. Only lines are flushed at a gap;
        // dots do not join, so they all stay in one batch.
        if (std::isfinite(u) && std::isfinite(v))
            points.push_back(XYSamplePoint<Point>(u, v, size));
        else if (line)
            flush();
    }
    // The last run has no gap after it to send it off.
    flush();
}
} // namespace

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : m_xViewer(xViewer), m_yViewer(yViewer)
{
    m_xViewer.GetZoomChangedEventProvider().AddListener(m_zoomListener);
    m_yViewer.GetZoomChangedEventProvider().AddListener(m_zoomListener);
    // The extra pixels depend on the size as well as on the zoom, so a resize is reported the same
    // way.
    GetSizeChangedEventProvider().AddListener(m_zoomListener);
    m_xViewer.GetChangedEventProvider().AddListener(m_redrawListener);
    m_yViewer.GetChangedEventProvider().AddListener(m_redrawListener);
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
    // The viewers outlive the drawer and would otherwise go on calling listeners that no longer
    // exist.
    m_yViewer.GetChangedEventProvider().RemoveListener(m_redrawListener);
    m_xViewer.GetChangedEventProvider().RemoveListener(m_redrawListener);
    GetSizeChangedEventProvider().RemoveListener(m_zoomListener);
    m_yViewer.GetZoomChangedEventProvider().RemoveListener(m_zoomListener);
    m_xViewer.GetZoomChangedEventProvider().RemoveListener(m_zoomListener);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    // Limits the drawing only: a count of 100000 draws 65536 samples, while GetPositionsCount
    // still returns 100000.
    const int count = std::min(m_positionsCount, kMaxPositionsCount);
    const Core::C2DSize size = GetSize();
    // Returns before SaveState, so that each save has its restore.
    if (count <= 1 || size.width < 1 || size.height < 1)
        return;
    surface.SaveState();
    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    const bool line = m_graphStyle == 1;
    if (m_antiAlias)
        DrawXYSamples<Core::C2DFloatPoint>(surface, m_xViewer, m_yViewer, size, count, line);
    else
        DrawXYSamples<Core::C2DPoint>(surface, m_xViewer, m_yViewer, size, count, line);
    surface.RestoreState();
}

bool CXYCurvesGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CXYCurvesGraphics::IsTransparent() const
{
    return true;
}

void CXYCurvesGraphics::SetColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_color, color))
        NotifyRedraw();
}

void CXYCurvesGraphics::SetPenStyle(int penStyle)
{
    if (StoreChange(m_penStyle, penStyle))
        NotifyRedraw();
}

void CXYCurvesGraphics::SetGraphStyle(int graphStyle)
{
    if (StoreChange(m_graphStyle, graphStyle))
        NotifyRedraw();
}

void CXYCurvesGraphics::SetAntiAlias(bool antiAlias)
{
    if (StoreChange(m_antiAlias, antiAlias))
        NotifyRedraw();
}

void CXYCurvesGraphics::SetPositionsCount(int positionsCount)
{
    if (StoreChange(m_positionsCount, positionsCount))
        NotifyRedraw();
}

float CXYCurvesGraphics::GetXExtraPixels() const
{
    // A zoom of 1.5 at a width of 200 gives 100 pixels, a zoom of 1 gives none, and one below 1
    // gives a negative number.
    return (m_xViewer.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CXYCurvesGraphics::GetYExtraPixels() const
{
    return (m_yViewer.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CXYCurvesGraphics::OnZoomChanged()
{
    m_extraPixelsChanged.Notify();
}

void CXYCurvesGraphics::OnCurveChanged()
{
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
