#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/ISimple2DRegion.h"

namespace Orvak::Graphics
{
CColorDrawer::CColorDrawer(const CRGBColor& color, bool hit) : m_color(color), m_hit(hit) {}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area =
        clip != nullptr ? clip->GetBounds() : Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize());
    surface.SetFillColor(m_color);
    surface.FillRectangle(area);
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
