#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include <algorithm>
#include <utility>

namespace Orvak::GUI
{
namespace
{
int64_t Area(const Core::C2DRectangle& rect)
{
    return int64_t{rect.width} * rect.height;
}

Core::C2DRectangle Bounding(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, Core::SaturateToInt(std::max(a.Right(), b.Right()) - left),
            Core::SaturateToInt(std::max(a.Bottom(), b.Bottom()) - top)};
}
} // namespace

void CLightWidget::CGatheredRedraw::AddFromChild(const Core::C2DRectangle& area, std::uint64_t rank)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    Gather(m_fromChildren, area, rank);
    FollowPass();
}

void CLightWidget::CGatheredRedraw::AddOwn(const Core::C2DRectangle& area)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    Gather(m_own, area, 0);
    FollowPass();
}

void CLightWidget::CGatheredRedraw::Gather(std::vector<SArea>& areas, const Core::C2DRectangle& rect,
                                           std::uint64_t rank)
{
    for (SArea& area : areas)
    {
        if (area.rect.Contains(rect))
        {
            area.rank = std::max(area.rank, rank);
            return;
        }
    }
    // The areas that the new one holds join it.
    std::uint64_t joined = rank;
    std::size_t kept = 0;
    for (const SArea& area : areas)
    {
        if (rect.Contains(area.rect))
            joined = std::max(joined, area.rank);
        else
            areas[kept++] = area;
    }
    areas.resize(kept);
    // An area that the new one lengthens without waste (the rows of a list that moved, one under the
    // other) takes it in: each area is drawn on its own, with a walk over the widget's children.
    for (SArea& area : areas)
    {
        const Core::C2DRectangle both = Bounding(area.rect, rect);
        if (Area(both) <= Area(area.rect) + Area(rect))
        {
            area.rect = both;
            area.rank = std::max(area.rank, joined);
            return;
        }
    }
    if (areas.size() < kMostAreas)
    {
        areas.push_back({rect, joined});
        return;
    }
    SArea* best = &areas.front();
    int64_t leastGrowth = INT64_MAX;
    for (SArea& area : areas)
    {
        const int64_t growth = Area(Bounding(area.rect, rect)) - Area(area.rect);
        if (growth < leastGrowth)
        {
            leastGrowth = growth;
            best = &area;
        }
    }
    best->rect = Bounding(best->rect, rect);
    best->rank = std::max(best->rank, joined);
}

void CLightWidget::CGatheredRedraw::OnLayoutPassEnd()
{
    // Taken first: what is handed on may gather here again (a root's own areas, for its native widget).
    const std::vector<SArea> fromChildren = std::exchange(m_fromChildren, {});
    const std::vector<SArea> own = std::exchange(m_own, {});
    for (const SArea& area : fromChildren)
    {
        Core::C2DRectangle rest = area.rect;
        m_widget.SubtractOpaqueAbove(area.rank, rest);
        m_widget.InvalidateRect(rest);
    }
    // A root that has been given a parent meanwhile was redrawn there whole.
    if (IWidget* nativeRoot = m_widget.m_parent == nullptr ? m_widget.m_nativeRoot : nullptr)
        for (const SArea& area : own)
            nativeRoot->InvalidateRect(area.rect);
}

void CLightWidget::CGatheredRedraw::Rerank(const std::vector<std::uint64_t>& oldRanks,
                                           const std::vector<std::uint64_t>& newRanks)
{
    // An area keeps the children above it: those whose old rank passed the area's now pass its new one.
    // A rank no child holds any longer (one that went) stands for the child below it.
    for (SArea& area : m_fromChildren)
    {
        const auto below =
            static_cast<std::size_t>(std::upper_bound(oldRanks.begin(), oldRanks.end(), area.rank) - oldRanks.begin());
        area.rank = below == 0 ? 0 : newRanks[below - 1];
    }
}

void CLightWidget::CGatheredRedraw::HandTo(IWidget& nativeRoot)
{
    for (const std::vector<SArea>* areas : {&m_fromChildren, &m_own})
        for (const SArea& area : *areas)
            nativeRoot.InvalidateRect(area.rect);
    m_fromChildren.clear();
    m_own.clear();
}
} // namespace Orvak::GUI
