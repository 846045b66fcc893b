#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMapDrawer.h"

#include "Orvak/DataModel/Controls/ISurfaceViewer.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// The cells along one axis of `pixels`: one a visible position of a discrete mapping, `rate` a
// pixel of a continuous one, and never more than a few a pixel.
int MapCells(const Controls::IParamViewerConfig& config, int pixels, float rate)
{
    const float positions = config.GetVisibleStepsCount();
    float cells = positions != -1.0f ? std::floor(positions + 0.5f)
                                     : std::floor(static_cast<float>(pixels) * std::max(rate, 0.0f));
    cells = std::min(cells, MaxPositions(pixels));
    return cells >= 1.0f ? static_cast<int>(cells) : 0;
}
} // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer) : m_viewer(viewer)
{
    GetSizeChangedEventProvider().AddListener(m_extraPixelsListener);
    m_viewer.GetZoomChangedEventProvider().AddListener(m_extraPixelsListener);
    m_viewer.GetChangedEventProvider().AddListener(m_redrawListener);
    m_gradient.SetEndColor(m_highColor.red, m_highColor.green, m_highColor.blue);
    m_gradient.SetStartColor(m_lowColor.red, m_lowColor.green, m_lowColor.blue);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
    m_viewer.GetChangedEventProvider().RemoveListener(m_redrawListener);
    m_viewer.GetZoomChangedEventProvider().RemoveListener(m_extraPixelsListener);
    GetSizeChangedEventProvider().RemoveListener(m_extraPixelsListener);
}

CGUISurfaceColorMapDrawer::SPlan CGUISurfaceColorMapDrawer::Plan() const
{
    SPlan plan;
    plan.size = GetSize();
    plan.columns = MapCells(m_viewer.GetXConfig(), plan.size.width, m_sampleRate);
    plan.rows = MapCells(m_viewer.GetYConfig(), plan.size.height, m_sampleRate);
    // A source without width or height has nothing to stretch.
    if (plan.columns < 1 || plan.rows < 1 || plan.size.width < 1 || plan.size.height < 1)
        return plan;
    const int64_t width = std::max(plan.size.width, plan.columns);
    const int64_t height = std::max(plan.size.height, plan.rows);
    if (width * height > Graphics::kMaxBitmapPixels)
        return plan;
    plan.bitmapSize = Core::C2DSize(static_cast<int>(width), static_cast<int>(height));
    plan.drawn = true;
    return plan;
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const SPlan plan = Plan();
    if (!plan.drawn)
        return;
    const int columns = plan.columns;
    const int rows = plan.rows;
    const Core::C2DSize held = m_bitmap.GetSize();
    if (held.width < plan.bitmapSize.width || held.height < plan.bitmapSize.height)
    {
        m_bitmap.SetSize(Core::C2DSize(std::max(held.width, plan.bitmapSize.width),
                                       std::max(held.height, plan.bitmapSize.height)));
        // New pixels: whatever grid the old ones held is gone.
        m_gridHeld = false;
    }
    auto* pixels = static_cast<uint32_t*>(m_bitmap.GetData());
    if (pixels == nullptr)
        return;

    // The grid costs a surface evaluation a cell: it is computed again only when something it shows
    // changed, not for every part of the drawer that a neighbour's drawing uncovers.
    if (columns > 1 && rows > 1 && !(m_gridHeld && m_heldColumns == columns && m_heldRows == rows))
    {
        const int64_t stride = m_bitmap.GetSize().width;
        // Positions are divided, not accumulated, so that the last cells lie on position 1 exactly.
        const float lastColumn = static_cast<float>(columns - 1);
        const float lastRow = static_cast<float>(rows - 1);
        for (int i = 0; i < columns; ++i)
        {
            const float x = static_cast<float>(i) / lastColumn;
            for (int j = 0; j < rows; ++j)
            {
                // Clamped here rather than by the viewer, which would give an infinite value an end.
                float z = m_viewer.GetZPosition(x, static_cast<float>(j) / lastRow, false);
                z = std::isfinite(z) ? std::clamp(z, 0.0f, 1.0f) : 0.0f;
                uint8_t red = 0;
                uint8_t green = 0;
                uint8_t blue = 0;
                m_gradient.GetRGB(z, red, green, blue);
                pixels[static_cast<int64_t>(rows - 1 - j) * stride + i] =
                    0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
            }
        }
        m_gridHeld = true;
        m_heldColumns = columns;
        m_heldRows = rows;
    }
    surface.DrawBitmapStretched(m_bitmap, Core::C2DRectangle(0, 0, columns, rows),
                                Core::C2DRectangle(Core::C2DPoint(0, 0), plan.size));
}

bool CGUISurfaceColorMapDrawer::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CGUISurfaceColorMapDrawer::IsTransparent() const
{
    return false;
}

bool CGUISurfaceColorMapDrawer::IsOpaqueOver(const Core::C2DRectangle& area) const
{
    const SPlan plan = Plan();
    if (!plan.drawn || area.width <= 0 || area.height <= 0 || !Core::C2DRectangle({0, 0}, plan.size).Contains(area))
        return false;
    // Every cell of a grid two or more each way is written opaque before it is stretched over the whole
    // drawer, its edge cells padded outward; a thinner grid shows what the bitmap held before, which
    // may be nothing. A bitmap that must still grow might fail to.
    const Core::C2DSize held = m_bitmap.GetSize();
    return plan.columns > 1 && plan.rows > 1 && held.width >= plan.bitmapSize.width &&
           held.height >= plan.bitmapSize.height && m_bitmap.GetConstData() != nullptr;
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CRGBColor& color)
{
    if (!StoreChange(m_lowColor, color))
        return;
    m_gradient.SetStartColor(color.red, color.green, color.blue);
    m_gridHeld = false;
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CRGBColor& color)
{
    if (!StoreChange(m_highColor, color))
        return;
    m_gradient.SetEndColor(color.red, color.green, color.blue);
    m_gridHeld = false;
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float sampleRate)
{
    if (StoreChange(m_sampleRate, sampleRate))
        m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias)
{
    if (StoreChange(m_antiAlias, antiAlias))
        m_settingsChanged.Notify();
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    return (m_viewer.GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return (m_viewer.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CGUISurfaceColorMapDrawer::OnExtraPixelsChanged()
{
    m_extraPixelsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::OnSurfaceChanged()
{
    // The viewer's changed event covers the surface's values and every mapping of its three axes.
    m_gridHeld = false;
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
