#include "Orvak/DataModel/GUIWidgets/CGridGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
// The lines of one axis, in pixels counted along the axis from the side of its position 0: the x
// axis from the left, the y axis from the bottom row, so that both walk their positions alike.
struct CGridGraphics::SAxisLines
{
    bool vertical;   // lines of the x axis
    int width;       // the drawer's size
    int height;
    int size;        // pixels along the axis
    float count;     // visible positions, bounded
    float origin;    // the default value's position
    int subdivs;     // bounded
};

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig)
    : m_xConfig(xConfig), m_yConfig(yConfig)
{
    m_xConfig.GetConfigChangedEventProvider().AddListener(m_configListener);
    m_yConfig.GetConfigChangedEventProvider().AddListener(m_configListener);
    GetSizeChangedEventProvider().AddListener(m_extraPixelsListener);
    m_xConfig.GetZoomChangedEventProvider().AddListener(m_extraPixelsListener);
    m_yConfig.GetZoomChangedEventProvider().AddListener(m_extraPixelsListener);
}

CGridGraphics::~CGridGraphics()
{
    m_yConfig.GetZoomChangedEventProvider().RemoveListener(m_extraPixelsListener);
    m_xConfig.GetZoomChangedEventProvider().RemoveListener(m_extraPixelsListener);
    GetSizeChangedEventProvider().RemoveListener(m_extraPixelsListener);
    m_yConfig.GetConfigChangedEventProvider().RemoveListener(m_configListener);
    m_xConfig.GetConfigChangedEventProvider().RemoveListener(m_configListener);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    surface.SaveState();
    surface.SetTransparentBackground(true);

    // A continuous axis has as many positions as pixels; more than a few a pixel would only cost.
    const auto axisOf = [&](const Controls::IParamViewerConfig& config, bool vertical, int subdivs) {
        const int pixels = vertical ? size.width : size.height;
        float count = config.GetVisibleStepsCount();
        if (count == -1.0f)
            count = static_cast<float>(pixels);
        count = std::min(count, MaxPositions(pixels));
        return SAxisLines{vertical, size.width, size.height, pixels, count, config.GetDefaultPosition(false),
                          std::clamp(subdivs, 0, pixels)};
    };
    const SAxisLines xAxis = axisOf(m_xConfig, true, m_xSubdivCount);
    const SAxisLines yAxis = axisOf(m_yConfig, false, m_ySubdivCount);
    const bool xShown = m_xLines && std::isfinite(xAxis.origin);
    const bool yShown = m_yLines && std::isfinite(yAxis.origin);

    if (xShown && xAxis.count > 1.0f)
        DrawAxisLines(surface, xAxis);
    if (yShown && yAxis.count > 1.0f)
    {
        surface.SetColor(m_originColor);
        DrawLineAt(surface, yAxis, NearestPixel(yAxis.origin * static_cast<float>(yAxis.size - 1), yAxis.size));
        DrawAxisLines(surface, yAxis);
    }
    // One visible position still has its origin.
    if (xShown && xAxis.count > 0.0f)
    {
        surface.SetColor(m_originColor);
        DrawLineAt(surface, xAxis, NearestPixel(xAxis.origin * static_cast<float>(xAxis.size - 1), xAxis.size));
    }
    surface.RestoreState();
}

void CGridGraphics::DrawAxisLines(Graphics::IDrawSurface& surface, const SAxisLines& axis) const
{
    // All positions of a one-pixel axis fall on its one pixel, however far they go.
    if (axis.size < 2)
        return;
    const float step = 1.0f / (axis.count - 1.0f);
    const float last = static_cast<float>(axis.size - 1);
    const auto pixelOf = [&](float t) { return NearestPixel(t * last, axis.size); };
    const auto subdivOffset = [&](int i) {
        return NearestPixel(static_cast<float>(i) * step / static_cast<float>(axis.subdivs + 1) * last, axis.size);
    };
    const auto drawVisible = [&](int pixel) {
        if (pixel >= 0 && pixel < axis.size)
            DrawLineAt(surface, axis, pixel);
    };
    // Each main line comes after the subdivisions of the interval between it and the origin.
    const auto drawInterval = [&](int pixel, int towardOrigin, bool withMain) {
        surface.SetColor(m_subdivColor);
        for (int i = 1; i <= axis.subdivs; ++i)
            drawVisible(pixel + towardOrigin * subdivOffset(i));
        if (!withMain)
            return;
        surface.SetColor(m_color);
        drawVisible(pixel);
    };

    // The position accumulates in float, which fixes where each line falls; a loop ends where the
    // position leaves the drawer, or stops moving once the step is below the float's resolution.
    float t = axis.origin + step;
    int pixel = pixelOf(t);
    bool moving = true;
    while (pixel < axis.size && moving)
    {
        drawInterval(pixel, -1, true);
        const float next = t + step;
        moving = next > t;
        t = next;
        pixel = pixelOf(t);
    }
    // The partly visible interval beyond the last main line.
    if (moving)
        drawInterval(pixel, -1, false);

    t = axis.origin - step;
    pixel = pixelOf(t);
    moving = true;
    while (pixel >= 0 && moving)
    {
        drawInterval(pixel, 1, true);
        const float next = t - step;
        moving = next < t;
        t = next;
        pixel = pixelOf(t);
    }
    if (moving)
        drawInterval(pixel, 1, false);
}

void CGridGraphics::DrawLineAt(Graphics::IDrawSurface& surface, const SAxisLines& axis, int pixel) const
{
    if (axis.vertical)
    {
        surface.DrawLine(Core::C2DPoint(pixel, 0), Core::C2DPoint(pixel, axis.height));
        return;
    }
    // Positions grow upwards.
    const int row = (axis.height - 1) - pixel;
    surface.DrawLine(Core::C2DPoint(0, row), Core::C2DPoint(axis.width, row));
}

bool CGridGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CGridGraphics::IsTransparent() const
{
    return true;
}

void CGridGraphics::SetColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_color, color))
        NotifyRedraw();
}

void CGridGraphics::SetPenStyle(int penStyle)
{
    if (StoreChange(m_penStyle, penStyle))
        NotifyRedraw();
}

void CGridGraphics::SetOriginColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_originColor, color))
        NotifyRedraw();
}

void CGridGraphics::SetOriginPenStyle(int penStyle)
{
    if (StoreChange(m_originPenStyle, penStyle))
        NotifyRedraw();
}

void CGridGraphics::SetSubdivColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_subdivColor, color))
        NotifyRedraw();
}

void CGridGraphics::SetSubdivPenStyle(int penStyle)
{
    if (StoreChange(m_subdivPenStyle, penStyle))
        NotifyRedraw();
}

void CGridGraphics::SetXSubdivCount(int count)
{
    if (StoreChange(m_xSubdivCount, count))
        NotifyRedraw();
}

void CGridGraphics::SetYSubdivCount(int count)
{
    if (StoreChange(m_ySubdivCount, count))
        NotifyRedraw();
}

void CGridGraphics::SetXLinesEnabled(bool enabled)
{
    if (StoreChange(m_xLines, enabled))
        NotifyRedraw();
}

void CGridGraphics::SetYLinesEnabled(bool enabled)
{
    if (StoreChange(m_yLines, enabled))
        NotifyRedraw();
}

float CGridGraphics::GetMaxXExtraPixels() const
{
    return (m_xConfig.GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CGridGraphics::GetMaxYExtraPixels() const
{
    return (m_yConfig.GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CGridGraphics::OnExtraPixelsChanged()
{
    m_extraPixelsChanged.Notify();
}

void CGridGraphics::OnConfigChanged()
{
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
