#include "Orvak/Layout/CGroupLayoutCell.h"

#include "Orvak/Core/SaturatedInt.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Orvak::Layout
{
namespace
{
// One axis of sizes, points and options, so that rows and columns share one walk.
struct SAxis
{
    bool horizontal;

    [[nodiscard]] int64_t Of(const Core::C2DSize& size) const { return horizontal ? size.width : size.height; }
    [[nodiscard]] int64_t Of(const Core::C2DPoint& point) const { return horizontal ? point.x : point.y; }
    [[nodiscard]] bool IsPositionSet(const CLayoutOptions& o) const
    {
        return horizontal ? o.IsHPositionSet() : o.IsVPositionSet();
    }
    [[nodiscard]] int64_t Position(const CLayoutOptions& o) const
    {
        return horizontal ? o.GetHPosition() : o.GetVPosition();
    }
    [[nodiscard]] int Align(const CLayoutOptions& o) const { return horizontal ? o.GetHAlign() : o.GetVAlign(); }
    void Grow(Core::C2DSize& size, int by) const
    {
        int& extent = horizontal ? size.width : size.height;
        extent = Core::SaturateToInt(int64_t{extent} + by);
    }
};

// The room a child takes across an axis: from its explicit position, else its extent between
// both margins.
int64_t Across(const SAxis& axis, const Core::C2DSize& size, const CLayoutOptions& options, int64_t margin)
{
    if (axis.IsPositionSet(options))
        return axis.Position(options) + margin + axis.Of(size);
    return axis.Of(size) + 2 * margin;
}

Core::C2DPoint MakePoint(int64_t x, int64_t y)
{
    return {Core::SaturateToInt(x), Core::SaturateToInt(y)};
}
} // namespace

CGroupLayoutCell::CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin),
      m_insertPosition(m_children.end()),
      m_spacing(spacing),
      m_layoutType(layoutType)
{
    StoreFixedSize(Core::C2DSize(fixedWidth, fixedHeight));
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    for (SChildEntry& entry : m_children)
        ReleaseChild(entry, true, true);
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
{
    if (cell == nullptr)
        return nullptr;
    const Entries::iterator entry = m_children.emplace(m_insertPosition, cell, options, owned);
    Index(entry);
    cell->SetParent(this);
    RequestLayout();
    Listen(*entry);
    return &entry->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy)
{
    const Entries::iterator entry = Find(cell);
    m_insertPosition = m_children.end();
    if (entry == m_children.end())
        return;
    Unindex(entry);
    ReleaseChild(*entry, destroy, false);
    m_children.erase(entry);
    RequestLayout();
}

CGroupLayoutCell::Entries::iterator CGroupLayoutCell::Find(const ILayoutCell* cell)
{
    const auto indexed = m_index.find(cell);
    return indexed == m_index.end() ? m_children.end() : indexed->second.first;
}

CGroupLayoutCell::Entries::iterator CGroupLayoutCell::FindFrom(Entries::iterator from, const ILayoutCell* cell)
{
    uint64_t visits = 0;
    for (; from != m_children.end() && from->child != cell; ++from)
        ++visits;
    CountVisits(visits);
    return from;
}

void CGroupLayoutCell::Index(Entries::iterator entry)
{
    const auto [indexed, added] = m_index.try_emplace(entry->child, SIndexed{entry, 1});
    if (added)
        return;
    // A cell added once more: the new entry is the first when the former first follows it.
    ++indexed->second.entries;
    if (FindFrom(std::next(entry), entry->child) == indexed->second.first)
        indexed->second.first = entry;
}

void CGroupLayoutCell::Unindex(Entries::iterator entry)
{
    const auto indexed = m_index.find(entry->child);
    if (indexed == m_index.end())
        return;
    if (--indexed->second.entries == 0)
        m_index.erase(indexed);
    else if (indexed->second.first == entry)
        indexed->second.first = FindFrom(std::next(entry), entry->child);
}

void CGroupLayoutCell::SetInsertPosition(ILayoutCell* after)
{
    if (after == GetInsertPosition())
        return;
    if (after == nullptr)
    {
        m_insertPosition = m_children.begin();
        return;
    }
    const Entries::iterator entry = Find(after);
    m_insertPosition = entry == m_children.end() ? entry : std::next(entry);
}

ILayoutCell* CGroupLayoutCell::GetInsertPosition() const
{
    if (m_insertPosition == m_children.begin())
        return nullptr;
    return std::prev(Entries::const_iterator(m_insertPosition))->child;
}

void CGroupLayoutCell::Clear()
{
    CountVisits(m_children.size());
    for (SChildEntry& entry : m_children)
    {
        if (entry.child != nullptr)
            entry.child->Clear();
        ReleaseChild(entry, true, true);
    }
    m_children.clear();
    m_index.clear();
    m_insertPosition = m_children.end();
    RequestLayout();
}

void CGroupLayoutCell::SetLayoutActive(bool active)
{
    CountVisits(m_children.size());
    for (SChildEntry& entry : m_children)
    {
        if (entry.child != nullptr)
            entry.child->SetLayoutActive(active);
    }
    CLayoutCell::SetLayoutActive(active);
}

void CGroupLayoutCell::SetSpacing(int spacing)
{
    ChangeSetting(m_spacing, spacing);
}

int CGroupLayoutCell::GetSpacing() const
{
    return m_spacing;
}

void CGroupLayoutCell::SetLayoutType(int layoutType)
{
    ChangeSetting(m_layoutType, layoutType);
}

int CGroupLayoutCell::GetLayoutType() const
{
    return m_layoutType;
}

int CGroupLayoutCell::EffectiveLayoutType() const
{
    // A value written from outside 0..2 (a skin's property) lays out as the default column.
    return m_layoutType == kRowLayout || m_layoutType == kLayerStackLayout ? m_layoutType : kColumnLayout;
}

float CGroupLayoutCell::UsableFlex(const CLayoutOptions& options)
{
    // A negative weight would shrink items below their size: it takes no share.
    const float flex = options.GetFlex();
    return flex > 0.0f ? flex : 0.0f;
}

// The group's own settings are read directly: a group that lays its content out in an inner group
// answers the inner group's through the interface.
void CGroupLayoutCell::UpdateLayout(bool computeChildren)
{
    const int64_t hm = CBaseGroupLayoutCell::GetHMargin();
    const int64_t vm = CBaseGroupLayoutCell::GetVMargin();
    const SAxis horizontal{true};
    const SAxis vertical{false};
    const int layoutType = EffectiveLayoutType();
    CountVisits(m_children.size());
    if (layoutType == kLayerStackLayout)
    {
        int64_t width = 0;
        int64_t height = 0;
        for (SChildEntry& entry : m_children)
        {
            if (!IsCounted(entry))
                continue;
            const Core::C2DSize size = GetContribution(*entry.child, entry.options, computeChildren);
            width = std::max(width, Across(horizontal, size, entry.options, hm));
            height = std::max(height, Across(vertical, size, entry.options, vm));
        }
        SetContentSize(width, height);
        return;
    }
    const bool row = layoutType == kRowLayout;
    const SAxis& main = row ? horizontal : vertical;
    const SAxis& cross = row ? vertical : horizontal;
    const int64_t mainMargin = row ? hm : vm;
    const int64_t crossMargin = row ? vm : hm;
    int64_t length = mainMargin;
    int64_t thickness = 0;
    bool any = false;
    for (SChildEntry& entry : m_children)
    {
        if (!IsCounted(entry))
            continue;
        const Core::C2DSize size = GetContribution(*entry.child, entry.options, computeChildren);
        // An explicit position restarts the running length there.
        length = main.IsPositionSet(entry.options) ? main.Position(entry.options) + main.Of(size)
                                                   : length + main.Of(size);
        length += m_spacing;
        thickness = std::max(thickness, Across(cross, size, entry.options, crossMargin));
        any = true;
    }
    if (any)
        length -= m_spacing;
    length += mainMargin;
    if (row)
        SetContentSize(length, thickness);
    else
        SetContentSize(thickness, length);
}

bool CGroupLayoutCell::ApplyFractions(int64_t width, int64_t height, float& flexSum)
{
    bool changed = false;
    CountVisits(m_children.size());
    for (SChildEntry& entry : m_children)
    {
        if (!IsCounted(entry))
            continue;
        flexSum += UsableFlex(entry.options);
        Core::C2DSize size = entry.child->GetSize();
        if (entry.options.IsWidthSet())
            size.width = FractionOf(width, entry.options.GetWidth());
        if (entry.options.IsHeightSet())
            size.height = FractionOf(height, entry.options.GetHeight());
        if (size != entry.child->GetSize())
        {
            entry.child->SetSize(size);
            changed = true;
        }
    }
    return changed;
}

bool CGroupLayoutCell::ApplyFlex(bool horizontal, int64_t freeSpace, float flexSum)
{
    const SAxis axis{horizontal};
    const float unit = static_cast<float>(freeSpace) / flexSum;
    // The rounding error of each share carries over to the next, so the shares add up.
    float carry = 0.0f;
    bool changed = false;
    CountVisits(m_children.size());
    for (SChildEntry& entry : m_children)
    {
        const float flex = UsableFlex(entry.options);
        if (!IsCounted(entry) || flex == 0.0f)
            continue;
        const float share = unit * flex + carry;
        const float rounded = std::round(share);
        carry = share - rounded;
        Core::C2DSize size = entry.child->GetSize();
        axis.Grow(size, Core::RoundToInt(share));
        if (size != entry.child->GetSize())
        {
            entry.child->SetSize(size);
            changed = true;
        }
    }
    return changed;
}

void CGroupLayoutCell::Place(const Core::C2DPoint& position)
{
    StorePosition(position);
    const Core::C2DSize size = GetSize();
    float flexSum = 0.0f;
    const int64_t hm = CBaseGroupLayoutCell::GetHMargin();
    const int64_t vm = CBaseGroupLayoutCell::GetVMargin();
    if (ApplyFractions(int64_t{size.width} - 2 * hm, int64_t{size.height} - 2 * vm, flexSum))
        UpdateLayout(false);

    const int layoutType = EffectiveLayoutType();
    const bool row = layoutType == kRowLayout;
    if (layoutType != kLayerStackLayout && flexSum != 0.0f && !std::isnan(flexSum))
    {
        const SAxis main{row};
        const int64_t freeSpace = main.Of(size) - main.Of(GetContentSize());
        if (freeSpace != 0 && ApplyFlex(row, freeSpace, flexSum))
            UpdateLayout(false);
    }

    if (layoutType == kLayerStackLayout)
        PlaceLayers(position);
    else
        PlaceLine(position, row);
}

void CGroupLayoutCell::PlaceLine(const Core::C2DPoint& position, bool horizontal)
{
    const SAxis main{horizontal};
    const SAxis cross{!horizontal};
    const Core::C2DSize size = GetSize();
    const int64_t hm = CBaseGroupLayoutCell::GetHMargin();
    const int64_t vm = CBaseGroupLayoutCell::GetVMargin();
    const int64_t mainMargin = horizontal ? hm : vm;
    const int64_t crossMargin = horizontal ? vm : hm;
    const int internalAlign =
        horizontal ? CBaseGroupLayoutCell::GetInternalHAlign() : CBaseGroupLayoutCell::GetInternalVAlign();
    const int64_t mainStart = main.Of(position);
    const int64_t crossStart = cross.Of(position);
    CountVisits(m_children.size());
    int64_t running = mainStart + mainMargin + InternalOffset(main.Of(size), main.Of(GetContentSize()), internalAlign);
    for (SChildEntry& entry : m_children)
    {
        if (entry.child == nullptr)
            continue;
        if (!entry.child->GetDisplay())
        {
            // Out of the flow: it takes no room.
            entry.child->Place(Core::C2DPoint(0, 0));
            continue;
        }
        const Core::C2DSize childSize = entry.child->GetSize();
        const int64_t along = main.IsPositionSet(entry.options) ? mainStart + main.Position(entry.options) : running;
        const int64_t across = cross.IsPositionSet(entry.options)
                                   ? crossStart + cross.Position(entry.options)
                                   : AlignInBox(crossStart, cross.Of(size), cross.Of(childSize),
                                                cross.Align(entry.options), crossMargin);
        entry.child->Place(horizontal ? MakePoint(along, across) : MakePoint(across, along));
        running = along + main.Of(childSize) + m_spacing;
    }
}

void CGroupLayoutCell::PlaceLayers(const Core::C2DPoint& position)
{
    const Core::C2DSize size = GetSize();
    const SAxis axes[] = {{true}, {false}};
    const int64_t margins[] = {CBaseGroupLayoutCell::GetHMargin(), CBaseGroupLayoutCell::GetVMargin()};
    CountVisits(m_children.size());
    for (SChildEntry& entry : m_children)
    {
        if (entry.child == nullptr)
            continue;
        const Core::C2DSize childSize = entry.child->GetSize();
        int64_t at[2];
        for (int i = 0; i < 2; ++i)
        {
            const SAxis& axis = axes[i];
            at[i] = axis.IsPositionSet(entry.options)
                        ? axis.Of(position) + axis.Position(entry.options)
                        : AlignInBox(axis.Of(position), axis.Of(size), axis.Of(childSize), axis.Align(entry.options),
                                     margins[i]);
        }
        entry.child->Place(MakePoint(at[0], at[1]));
    }
}
} // namespace Orvak::Layout
