/*
 * Draws the catalog picture chosen by the index, taking the drawn area from the same place in the
 * picture, and asks that same slot about hits and transparency.
 */
#include "Orvak/Graphics/CMultiImageDrawer.h"

#include <algorithm>

namespace Orvak::Graphics
{
CMultiImageDrawer::CMultiImageDrawer() = default;

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip);
    m_catalog.Draw(m_index, surface, area, Core::C2DPoint(area.x, area.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const
{
    return m_catalog.HitTest(m_index, point, CImageCatalog::kDrawerHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiImageDrawer::IsTransparent() const
{
    return m_catalog.HasAlpha(m_index);
}

void CMultiImageDrawer::SetImageIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    NotifyRedraw();
}

Core::C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    return m_catalog.GetLargestImageSize();
}

void CMultiImageDrawer::AdjustSizeToImages()
{
    // Fill the catalog first: without pictures the size becomes (0, 0).
    SetSize(GetMaxImageSize());
}
} // namespace Orvak::Graphics
