/*
 * Paints one colour over the area asked for and gives a fixed hit answer. Because the fill has no
 * gaps, it can also tell callers which areas it covers completely.
 */
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/IDrawSurface.h"

namespace Orvak::Graphics
{
CColorDrawer::CColorDrawer(const CRGBColor& color, bool hit) : m_color(color), m_hit(hit) {}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    surface.SetFillColor(m_color);
    surface.FillRectangle(GetDrawArea(clip));
}

bool CColorDrawer::HitTest(const Core::C2DPoint&) const
{
    return m_hit;
}

bool CColorDrawer::IsTransparent() const
{
    return false;
}

bool CColorDrawer::IsOpaqueOver(const Core::C2DRectangle& area) const
{
    // The colour fills whatever part of the drawer is drawn.
    return area.width > 0 && area.height > 0 && Core::C2DRectangle({0, 0}, GetSize()).Contains(area);
}

void CColorDrawer::SetColor(const CRGBColor& color)
{
    // Setting the same colour again causes no redraw.
    if (color == m_color)
        return;
    m_color = color;
    NotifyRedraw();
}
} // namespace Orvak::Graphics
