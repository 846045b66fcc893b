/*
 * Builds a resizable frame from nine image cells. Layout derives each cell's position and drawn
 * area from the box size and the images' natural sizes, and Draw, HitTest and the opacity test use
 * those positions to pass from box to cell coordinates. Because Layout runs only from SetSize, a
 * new image is drawn with the old geometry until SetSize is called again.
 */
#include "Orvak/DataModel/GUIWidgets/CImageGroupBoxGraphics.h"

#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/ISimple2DRegion.h"
#include "Orvak/Graphics/CSimple2DRegion.h"

#include <algorithm>
#include <memory>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// Cells from this index on, the edges and the centre, repeat their image; the corners before it
// keep the default draw mode.
constexpr int kFirstTiled = 4;
constexpr int kCentre = 8;

bool IsPresent(const Core::C2DSize& size)
{
    return size.width > 0 && size.height > 0;
}
} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    for (int i = kFirstTiled; i < kCellCount; ++i)
        m_cells[static_cast<size_t>(i)].SetDrawMode(Graphics::CImageGraphics::kRepeat);
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    // Must follow the base call, since Layout reads the new size through GetSize.
    Layout();
}

void CImageGroupBoxGraphics::Layout()
{
    const Core::C2DSize box = GetSize();
    const int w = box.width;
    const int h = box.height;
    std::array<Core::C2DSize, kCellCount> natural;
    for (size_t i = 0; i < natural.size(); ++i)
    {
        natural[i] = m_cells[i].GetImageSize();
        // The cell itself keeps its image's natural size; the area to fill goes into m_sizes and
        // reaches the cell through the clip in Draw.
        m_cells[i].SetSize(natural[i]);
    }
    const auto& n = natural;
    m_positions = {Core::C2DPoint(0, 0),
                   Core::C2DPoint(w - n[1].width, 0),
                   Core::C2DPoint(0, h - n[2].height),
                   Core::C2DPoint(w - n[3].width, h - n[3].height),
                   Core::C2DPoint(n[0].width, 0),
                   Core::C2DPoint(0, n[0].height),
                   Core::C2DPoint(w - n[6].width, n[1].height),
                   Core::C2DPoint(n[2].width, h - n[7].height),
                   Core::C2DPoint(n[5].width, n[4].height)};
    // In a box 100 wide with corners 10 wide, the top edge starts at 10 and gets 80. In a box 15
    // wide the difference is -5, so the edge gets 0 while the corners overlap. The centre is
    // measured from the edges, not the corners.
    m_sizes = {n[0],
               n[1],
               n[2],
               n[3],
               Core::C2DSize(std::max(0, w - n[0].width - n[1].width), n[4].height),
               Core::C2DSize(n[5].width, std::max(0, h - n[0].height - n[2].height)),
               Core::C2DSize(n[6].width, std::max(0, h - n[1].height - n[3].height)),
               Core::C2DSize(std::max(0, w - n[2].width - n[3].width), n[7].height),
               Core::C2DSize(std::max(0, w - n[5].width - n[6].width), std::max(0, h - n[4].height - n[7].height))};
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    const Core::C2DRectangle whole(Core::C2DPoint(0, 0), GetSize());
    for (size_t i = 0; i < m_cells.size(); ++i)
    {
        const Core::C2DPoint position = m_positions[i];
        // Each cell needs its own copy, as Intersect and Offset change the region. Without a clip
        // the whole box stands in for it.
        std::unique_ptr<Graphics::ISimple2DRegion> area(clip != nullptr ? clip->Clone()
                                                                         : new Graphics::CSimple2DRegion(whole));
        area->Intersect(Core::C2DRectangle(position, m_sizes[i]));
        if (area->IsEmpty())
            continue;
        area->Offset(Core::C2DPoint(-position.x, -position.y));
        surface.Translate(position);
        m_cells[i].Draw(surface, area.get());
        // Undoes the shift, because the next position again counts from the box's origin. A
        // skipped cell never shifted the surface.
        surface.Translate(Core::C2DPoint(-position.x, -position.y));
    }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].HitTest(Core::C2DPoint(point.x - m_positions[i].x, point.y - m_positions[i].y)))
            return true;
    return false;
}

bool CImageGroupBoxGraphics::IsTransparent() const
{
    int present = 0;
    for (const Graphics::CImageGraphics& cell : m_cells)
    {
        // An empty cell reads as transparent, yet only the images' alpha counts here.
        if (!IsPresent(cell.GetImageSize()))
            continue;
        if (cell.IsTransparent())
            return true;
        ++present;
    }
    // A lone centre covers the whole box, since absent edges take no room; any other incomplete
    // set counts as transparent.
    const bool onlyCentre = present == 1 && IsPresent(m_cells[kCentre].GetImageSize());
    return !(present == kCellCount || onlyCentre);
}

bool CImageGroupBoxGraphics::IsOpaqueOver(const Core::C2DRectangle& area) const
{
    // Without this test an empty area would pass the final comparison as 0 == 0.
    if (area.width <= 0 || area.height <= 0)
        return false;
    std::array<Core::C2DRectangle, kCellCount> parts{};
    size_t count = 0;
    int64_t covered = 0;
    for (size_t i = 0; i < m_cells.size(); ++i)
    {
        const Core::C2DRectangle cell(m_positions[i], m_sizes[i]);
        const Core::C2DRectangle part = area.Intersect(cell);
        if (part.width <= 0 || part.height <= 0)
            continue;
        Core::C2DRectangle inCell = part;
        inCell += Core::C2DPoint(-cell.x, -cell.y);
        if (!m_cells[i].IsOpaqueOver(inCell))
            return false;
        // Overlapping cells, as in a box narrower than its corners, are not worth the sums.
        for (size_t j = 0; j < count; ++j)
        {
            const Core::C2DRectangle common = part.Intersect(parts[j]);
            if (common.width > 0 && common.height > 0)
                return false;
        }
        parts[count++] = part;
        covered += int64_t{part.width} * part.height;
    }
    // The parts lie inside the area and do not overlap, so equal sums mean there is no gap: two 10
    // by 10 parts fill a 20 by 10 area, one leaves 100 of 200. The 64-bit products keep large
    // areas from overflowing int.
    return covered == int64_t{area.width} * area.height;
}

void CImageGroupBoxGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* mask)
{
    // Checked before the cast, which would turn -1 into a huge index that operator[] does not
    // catch.
    if (index < 0 || index >= kCellCount)
        return;
    m_cells[static_cast<size_t>(index)].SetImage(image, mask);
    NotifyRedraw();
}

void CImageGroupBoxGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask, uint8_t alpha)
{
    if (index < 0 || index >= kCellCount)
        return;
    // No opacity is stored in the box: IsTransparent and IsOpaqueOver ask the cells at each call,
    // so a new alpha needs no update here beyond the redraw.
    m_cells[static_cast<size_t>(index)].SetAlphaImage(image, mask, alpha);
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
