/*
 * Turns the frame number into an offset along the strip and adds it to the drawn area and to hit
 * points, so that the catalog works in whole-strip coordinates. Fill the catalog and set the frame
 * count and direction before AdjustSizeToFrames, which uses them all.
 */
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"

#include <algorithm>

namespace Orvak::Graphics
{
CMultiFilmStripDrawer::CMultiFilmStripDrawer() = default;

void CMultiFilmStripDrawer::SetFrameCount(int count)
{
    // Frame positions divide by it.
    m_frameCount = std::max(count, 1);
}

void CMultiFilmStripDrawer::SetImageIndex(int index)
{
    if (index == m_index)
        return;
    const int previous = m_index;
    m_index = index;
    // An empty slot never counts as the same, so moving to or from one asks for a redraw.
    if (!m_catalog.IsSameImage(previous, index))
        NotifyRedraw();
}

void CMultiFilmStripDrawer::SetFrame(int frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    NotifyRedraw();
}

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    const Core::C2DSize strip = m_catalog.GetImageSize(m_index);
    const int64_t length = m_vertical != 0 ? strip.height : strip.width;
    // Multiplying before dividing spreads the remainder of uneven strips: with 7 frames in a
    // length of 100, frame 6 starts at 85, not at 6 * 14 = 84.
    const int offset = Core::SaturateToInt(length * m_frame / m_frameCount);
    return m_vertical != 0 ? Core::C2DPoint(0, offset) : Core::C2DPoint(offset, 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip);
    Core::C2DRectangle source = area;
    source += GetFrameOffset();
    m_catalog.Draw(m_index, surface, source, Core::C2DPoint(area.x, area.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const
{
    Core::C2DPoint moved = point;
    // A mask therefore has to cover the whole strip, not one frame.
    moved += GetFrameOffset();
    return m_catalog.HitTest(m_index, moved, CImageCatalog::kDrawerHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiFilmStripDrawer::IsTransparent() const
{
    return m_catalog.HasAlpha(m_index);
}

void CMultiFilmStripDrawer::AdjustSizeToFrames()
{
    Core::C2DSize largest = m_catalog.GetLargestImageSize();
    if (m_vertical != 0)
        largest.height /= m_frameCount;
    else
        largest.width /= m_frameCount;
    SetSize(largest);
}
} // namespace Orvak::Graphics
