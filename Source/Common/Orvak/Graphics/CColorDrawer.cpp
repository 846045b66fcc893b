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

void CColorDrawer::SetColor(const CRGBColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    NotifyRedraw();
}
} // namespace Orvak::Graphics
