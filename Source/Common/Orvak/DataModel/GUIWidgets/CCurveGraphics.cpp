#include "Orvak/DataModel/GUIWidgets/CCurveGraphics.h"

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
using Core::C2DFloatPoint;
using Core::C2DPoint;

// The drawer's frame: its size and which way the curve's x axis runs.
struct SCurveFrame
{
    int width;
    int height;
    bool vertical;

    [[nodiscard]] int Length() const { return vertical ? height : width; }
    // The normalised x position of a coordinate along the curve's x axis.
    [[nodiscard]] float Position(float along) const
    {
        const int last = Length() - 1;
        return last > 0 ? along / static_cast<float>(last) : 0.0f;
    }
    // Where a sample falls: `along` the curve's x axis, at the y position `value`.
    [[nodiscard]] C2DFloatPoint FloatPoint(float along, float value) const
    {
        if (vertical)
            return {NearDrawer(value * static_cast<float>(width - 1), width), along};
        return {along, NearDrawer(static_cast<float>(height) - value * static_cast<float>(height - 1) - 1.0f, height)};
    }
    [[nodiscard]] C2DPoint IntPoint(float along, float value) const
    {
        const int a = NearestPixel(along, Length());
        if (vertical)
            return {NearestPixel(value * static_cast<float>(width - 1), width), a};
        return {a, (height - 1) - NearestPixel(value * static_cast<float>(height - 1), height)};
    }
    template <class Point>
    [[nodiscard]] Point At(float along, float value) const
    {
        if constexpr (std::is_same_v<Point, C2DPoint>)
            return IntPoint(along, value);
        else
            return FloatPoint(along, value);
    }
};

bool SamePoint(const C2DPoint& a, const C2DPoint& b)
{
    return a == b;
}

bool SamePoint(const C2DFloatPoint& a, const C2DFloatPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The run of points [first, end) as a line; a lone point as a dot, so that a sample between two
// gaps still shows.
template <class Point>
void DrawCurveRun(Graphics::IDrawSurface& surface, const std::vector<Point>& points, size_t first, size_t end)
{
    if (end - first >= 2)
        surface.DrawPolyline(points.data() + first, static_cast<int>(end - first));
    else if (end - first == 1)
        surface.DrawPoint(points[first]);
}

template <class Point>
void DrawCurveLine(Graphics::IDrawSurface& surface, const Controls::ICurveViewer& viewer, const SCurveFrame& frame,
                   int count, float step)
{
    std::vector<Point> points(static_cast<size_t>(count));
    size_t runStart = 0;
    bool lastValid = false;
    float s = 0.0f;
    for (size_t k = 0; k < points.size(); ++k, s += step)
    {
        const float value = viewer.GetYPosition(frame.Position(s), false);
        lastValid = std::isfinite(value);
        if (lastValid)
        {
            points[k] = frame.At<Point>(s, value);
            continue;
        }
        DrawCurveRun(surface, points, runStart, k);
        runStart = k + 1;
    }
    DrawCurveRun(surface, points, runStart, points.size());

    // Samples that stop short of the far edge are closed there.
    const float last = static_cast<float>(frame.Length() - 1);
    if (s - step < last && lastValid)
    {
        const float end = viewer.GetYPosition(1.0f, false);
        if (std::isfinite(end))
            surface.DrawLine(points.back(), frame.At<Point>(last, end));
    }
}

template <class Point>
void DrawCurveBars(Graphics::IDrawSurface& surface, const Controls::ICurveViewer& viewer, const SCurveFrame& frame,
                   float step)
{
    const float origin = viewer.GetYConfig().GetDefaultPosition(false);
    if (!std::isfinite(origin))
        return;
    constexpr bool kPixels = std::is_same_v<Point, C2DPoint>;
    const float length = static_cast<float>(frame.Length());
    for (float s = 0.0f; s < length;)
    {
        const float along = kPixels ? std::floor(s + 0.5f) : s;
        const float value = viewer.GetYPosition(frame.Position(along), false);
        if (std::isfinite(value))
        {
            const Point from = frame.At<Point>(along, origin);
            const Point to = frame.At<Point>(along, value);
            if (SamePoint(from, to))
                surface.DrawPoint(to);
            else
                surface.DrawLine(from, to);
        }
        const float next = s + step;
        if (!(next > s))
            break;
        s = next;
    }
}
} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : m_viewer(viewer)
{
    m_viewer.GetZoomChangedEventProvider().AddListener(m_extraPixelsListener);
    GetSizeChangedEventProvider().AddListener(m_extraPixelsListener);
    m_viewer.GetChangedEventProvider().AddListener(m_curveListener);
}

CCurveGraphics::~CCurveGraphics()
{
    m_viewer.GetChangedEventProvider().RemoveListener(m_curveListener);
    GetSizeChangedEventProvider().RemoveListener(m_extraPixelsListener);
    m_viewer.GetZoomChangedEventProvider().RemoveListener(m_extraPixelsListener);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const SCurveFrame frame{size.width, size.height, m_viewer.GetDisplayFlag()};
    const int length = frame.Length();

    const float positions = m_viewer.GetXConfig().GetVisibleStepsCount();
    int count = 0;
    float step = 0.0f;
    if (positions == -1.0f)
    {
        // One sample a pixel at rate 1; the rate is bounded so that the points stay few.
        float rate = m_sampleRate > 0.0f ? m_sampleRate : 0.0f;
        rate = std::min({rate, static_cast<float>(kMaxSamplesPerPixel),
                         static_cast<float>(kMaxCurvePoints) / static_cast<float>(length)});
        if (rate > 0.0f)
            step = 1.0f / rate;
        count = static_cast<int>(std::floor(static_cast<float>(length) * rate + 0.5f));
    }
    else
    {
        const float most = std::min(static_cast<float>(kMaxSamplesPerPixel) * static_cast<float>(length) + 1.0f,
                                    static_cast<float>(kMaxCurvePoints));
        if (!(positions >= 2.0f))
            return;
        count = static_cast<int>(std::min(positions, most));
        // Both steps must be positive, as a discrete axis places its first and last samples on the
        // drawer's two edges.
        if (size.width < 2 || size.height < 2)
            return;
        step = static_cast<float>(length - 1) / static_cast<float>(count - 1);
    }
    if (count < 2 || !(step > 0.0f))
        return;

    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    if (m_barGraph != 0)
    {
        if (m_antiAlias)
            DrawCurveBars<C2DFloatPoint>(surface, m_viewer, frame, step);
        else
            DrawCurveBars<C2DPoint>(surface, m_viewer, frame, step);
    }
    else if (m_antiAlias)
        DrawCurveLine<C2DFloatPoint>(surface, m_viewer, frame, count, step);
    else
        DrawCurveLine<C2DPoint>(surface, m_viewer, frame, count, step);
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point) const
{
    const Core::C2DSize size = GetSize();
    if (size.width < 2 || size.height < 2)
        return false;
    const float rows = static_cast<float>(size.height - 1);
    const float value =
        m_viewer.GetYPosition(static_cast<float>(point.x) / static_cast<float>(size.width - 1), false);
    if (!std::isfinite(value))
        return false;
    const int curveRow = NearestPixel((1.0f - value) * rows, size.height);
    if (m_barGraph == 0)
        return point.y >= curveRow - 2 && point.y <= curveRow + 1;
    const float origin = m_viewer.GetYConfig().GetDefaultPosition(false);
    if (!std::isfinite(origin))
        return false;
    const int originRow = NearestPixel((1.0f - origin) * rows, size.height);
    return point.y < originRow ? point.y >= curveRow : point.y <= curveRow;
}

bool CCurveGraphics::IsTransparent() const
{
    return true;
}

void CCurveGraphics::SetColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_color, color))
        NotifyRedraw();
}

void CCurveGraphics::SetPenStyle(int penStyle)
{
    if (StoreChange(m_penStyle, penStyle))
        NotifyRedraw();
}

void CCurveGraphics::SetBarGraph(int barGraph)
{
    if (StoreChange(m_barGraph, barGraph))
        NotifyRedraw();
}

void CCurveGraphics::SetAntiAlias(bool antiAlias)
{
    if (StoreChange(m_antiAlias, antiAlias))
        NotifyRedraw();
}

void CCurveGraphics::SetSampleRate(float sampleRate)
{
    if (StoreChange(m_sampleRate, sampleRate))
        NotifyRedraw();
}

float CCurveGraphics::GetMaxXExtraPixels() const
{
    return (m_viewer.GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CCurveGraphics::GetMaxYExtraPixels() const
{
    return (m_viewer.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CCurveGraphics::OnExtraPixelsChanged()
{
    m_extraPixelsChanged.Notify();
}

void CCurveGraphics::OnCurveChanged()
{
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
