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

// Ranks: an entry added between two others takes a step after the one before it, so that a long run
// of entries added one after the other in the same place fits between its neighbours; the whole list
// is ranked again only when no rank is left between them.
constexpr uint64_t kOrderStep = uint64_t{1} << 12;
constexpr uint64_t kReorderStep = uint64_t{1} << 32;

// How many whole placements are under way on this thread.
thread_local int t_wholePlacements = 0;
} // namespace

CGroupLayoutCell::CWholePlacement::CWholePlacement()
{
    ++t_wholePlacements;
}

CGroupLayoutCell::CWholePlacement::~CWholePlacement()
{
    --t_wholePlacements;
}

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
    Order(entry);
    if (SizesItself(options))
        ++m_sizingEntries;
    ChangedFrom(entry);
    cell->SetParent(this);
    CarryOutRequest();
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
    if (SizesItself(entry->options))
        --m_sizingEntries;
    ChangedFrom(entry);
    ReleaseChild(*entry, destroy, false);
    m_children.erase(entry);
    CarryOutRequest();
}

void CGroupLayoutCell::Layout(const Core::C2DPoint& position)
{
    NoteLayoutRequest();
    CBaseGroupLayoutCell::Layout(position);
}

void CGroupLayoutCell::RequestLayoutFor(ILayoutCell& child)
{
    const Entries::iterator entry = Find(&child);
    if (entry == m_children.end())
    {
        RequestLayout();
        return;
    }
    if (m_placedType >= 0 && IsLaidOutOfView(*entry))
    {
        // Out of view, the child takes no room: its size moves nothing but itself. (The frame of the
        // last placement holds, or the group's own request, waiting, lays out everything.)
        CountVisits(1);
        if (m_placedType == kLayerStackLayout)
            PlaceLayer(*entry, m_placedAt, m_placedSize);
        else
            child.Place(Core::C2DPoint(0, 0));
        return;
    }
    ChangedFrom(entry);
    CarryOutRequest();
}

void CGroupLayoutCell::NoteLayoutRequest()
{
    m_measure.kind = SResume::kAll;
    m_placement.kind = SResume::kAll;
}

Core::C2DSize CGroupLayoutCell::Measure(Entries::iterator entry, bool computeChildren)
{
    const Core::C2DSize before = entry->child->GetSize();
    const Core::C2DSize size = GetContribution(*entry->child, entry->options, computeChildren);
    // A child whose size a measure changed (its own request still waiting in a batch) is placed again,
    // whatever entry the placement would have resumed after.
    if (entry->child->GetSize() != before)
    {
        const bool first = entry == m_children.begin();
        Merge(m_placement, first ? m_children.end() : std::prev(entry), first);
    }
    return size;
}

void CGroupLayoutCell::ChangedFrom(Entries::iterator entry)
{
    const bool first = entry == m_children.begin();
    const Entries::iterator after = first ? m_children.end() : std::prev(entry);
    Merge(m_measure, after, first);
    Merge(m_placement, after, first);
}

void CGroupLayoutCell::Merge(SResume& resume, Entries::iterator after, bool first)
{
    if (resume.kind == SResume::kAll || resume.kind == SResume::kFirst)
        return;
    if (first)
    {
        resume.kind = SResume::kFirst;
        return;
    }
    if (resume.kind == SResume::kNothingChanged || after->order < resume.after->order)
    {
        resume.kind = SResume::kAfter;
        resume.after = after;
    }
}

bool CGroupLayoutCell::ResumeAt(const SResume& resume, Entries::iterator& start)
{
    if (resume.kind == SResume::kFirst)
    {
        start = m_children.begin();
        return true;
    }
    if (resume.kind == SResume::kAfter)
    {
        start = std::next(resume.after);
        return true;
    }
    return false;
}

void CGroupLayoutCell::Order(Entries::iterator entry)
{
    const uint64_t before = entry == m_children.begin() ? 0 : std::prev(entry)->order;
    const Entries::iterator next = std::next(entry);
    const uint64_t after = next == m_children.end() ? UINT64_MAX : next->order;
    if (after - before > 1)
        entry->order = before + std::min((after - before) / 2, kOrderStep);
    else
        Reorder();
}

void CGroupLayoutCell::Reorder()
{
    CountVisits(m_children.size());
    uint64_t order = 0;
    for (SChildEntry& entry : m_children)
        entry.order = order += kReorderStep;
}

bool CGroupLayoutCell::SizesItself(const CLayoutOptions& options)
{
    return options.IsWidthSet() || options.IsHeightSet() || UsableFlex(options) != 0.0f;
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
    m_sizingEntries = 0;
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
    // Sizes handed out by the group, or a walk that takes the children's sizes as they stand, may
    // change any entry: only a plain measure resumes after the entries that kept theirs.
    Entries::iterator start = m_children.begin();
    const bool resumed =
        computeChildren && m_sizingEntries == 0 && m_measuredType == layoutType && ResumeAt(m_measure, start);
    const bool fromFirst = !resumed || start == m_children.begin();
    const SChildEntry* kept = fromFirst ? nullptr : &*std::prev(start);
    if (!resumed)
        m_sizingEntries = 0;
    uint64_t visits = 0;
    int64_t content[2] = {0, 0};
    if (layoutType == kLayerStackLayout)
    {
        int64_t width = kept != nullptr ? kept->measured[0] : 0;
        int64_t height = kept != nullptr ? kept->measured[1] : 0;
        for (Entries::iterator entry = start; entry != m_children.end(); ++entry, ++visits)
        {
            if (!resumed && SizesItself(entry->options))
                ++m_sizingEntries;
            entry->measuredOutOfView = !IsCounted(*entry);
            if (!entry->measuredOutOfView)
            {
                const Core::C2DSize size = Measure(entry, computeChildren);
                width = std::max(width, Across(horizontal, size, entry->options, hm));
                height = std::max(height, Across(vertical, size, entry->options, vm));
            }
            entry->measured[0] = width;
            entry->measured[1] = height;
        }
        content[0] = width;
        content[1] = height;
    }
    else
    {
        const bool row = layoutType == kRowLayout;
        const SAxis& main = row ? horizontal : vertical;
        const SAxis& cross = row ? vertical : horizontal;
        const int64_t mainMargin = row ? hm : vm;
        const int64_t crossMargin = row ? vm : hm;
        int64_t length = kept != nullptr ? kept->measured[0] : mainMargin;
        int64_t thickness = kept != nullptr ? kept->measured[1] : 0;
        bool any = kept != nullptr && kept->measuredAny;
        for (Entries::iterator entry = start; entry != m_children.end(); ++entry, ++visits)
        {
            if (!resumed && SizesItself(entry->options))
                ++m_sizingEntries;
            entry->measuredOutOfView = !IsCounted(*entry);
            if (!entry->measuredOutOfView)
            {
                const Core::C2DSize size = Measure(entry, computeChildren);
                // An explicit position restarts the running length there.
                length = main.IsPositionSet(entry->options) ? main.Position(entry->options) + main.Of(size)
                                                            : length + main.Of(size);
                length += m_spacing;
                thickness = std::max(thickness, Across(cross, size, entry->options, crossMargin));
                any = true;
            }
            entry->measured[0] = length;
            entry->measured[1] = thickness;
            entry->measuredAny = any;
        }
        if (any)
            length -= m_spacing;
        length += mainMargin;
        content[row ? 0 : 1] = length;
        content[row ? 1 : 0] = thickness;
    }
    CountVisits(visits);
    SetContentSize(content[0], content[1]);
    // What a walk on the children's current sizes stored is not what a measure would: the next
    // measure goes over every entry.
    m_measure.kind = computeChildren ? SResume::kNothingChanged : SResume::kAll;
    m_measuredType = computeChildren ? layoutType : -1;
    // A measure leaves every counted entry at its own size.
    if (computeChildren)
        m_sizesHandedOut = false;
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
    if (m_children.empty())
    {
        // The group of a widget without content: nothing of it to work out, each time its widget moves.
        m_placement.kind = SResume::kAll;
        return;
    }
    const Core::C2DSize size = GetSize();
    const int layoutType = EffectiveLayoutType();
    const bool row = layoutType == kRowLayout;
    const SAxis main{row};
    const int64_t hm = CBaseGroupLayoutCell::GetHMargin();
    const int64_t vm = CBaseGroupLayoutCell::GetVMargin();
    const auto offset = [&] {
        return layoutType == kLayerStackLayout
                   ? 0
                   : InternalOffset(main.Of(size), main.Of(GetContentSize()),
                                    row ? CBaseGroupLayoutCell::GetInternalHAlign()
                                        : CBaseGroupLayoutCell::GetInternalVAlign());
    };
    // The entries before the first that changed keep their places while the frame they were placed in
    // holds: the group's place, where its content starts, and the extent its entries are aligned in (a
    // line's length only moves its content by the start, which is compared).
    const SAxis cross{!row};
    const bool frameHeld = layoutType == kLayerStackLayout ? size == m_placedSize
                                                           : cross.Of(size) == cross.Of(m_placedSize);
    Entries::iterator start = m_children.begin();
    const bool resumed = m_sizingEntries == 0 && t_wholePlacements == 0 && m_placedType == layoutType &&
                         position == m_placedAt && frameHeld && offset() == m_placedOffset &&
                         ResumeAt(m_placement, start);
    // The measure counted the entries that the group sizes: without any, there are no sizes to hand out.
    const bool sizing = m_sizingEntries != 0 || m_measure.kind != SResume::kNothingChanged;
    bool stale = false;
    if (!resumed && sizing)
    {
        // The sizes handed out at an earlier placement are no start for this one: a flex share would
        // grow on the last one, at a size the group no longer has. The entries are measured again, so
        // that they are sized from what they are, as a group built at this size sizes them.
        if (m_sizesHandedOut)
        {
            UpdateLayout(true);
            // A child measured here for the first time since its own request (one still waiting in a
            // batch, whose carrying out then finds nothing left to do) may have changed what the group
            // holds: the size the group was placed at no longer follows from it. The group asks again
            // once this placement is over.
            stale = GetContentSize() != GetSizedContentSize();
        }
        float flexSum = 0.0f;
        if (ApplyFractions(int64_t{size.width} - 2 * hm, int64_t{size.height} - 2 * vm, flexSum))
        {
            m_sizesHandedOut = true;
            UpdateLayout(false);
        }
        if (layoutType != kLayerStackLayout && flexSum != 0.0f && !std::isnan(flexSum))
        {
            const int64_t freeSpace = main.Of(size) - main.Of(GetContentSize());
            if (freeSpace != 0 && ApplyFlex(row, freeSpace, flexSum))
            {
                m_sizesHandedOut = true;
                UpdateLayout(false);
            }
        }
    }
    if (!resumed)
        start = m_children.begin();
    m_placement.kind = SResume::kNothingChanged;
    m_placedType = layoutType;
    m_placedAt = position;
    m_placedSize = size;
    m_placedOffset = offset();
    if (layoutType == kLayerStackLayout)
        PlaceLayers(position, start);
    else
        PlaceLine(position, row, start);
    if (stale)
        RequestOncePlaced();
}

void CGroupLayoutCell::PlaceLine(const Core::C2DPoint& position, bool horizontal, Entries::iterator from)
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
    int64_t running = from != m_children.begin()
                          ? std::prev(from)->placedNext
                          : mainStart + mainMargin +
                                InternalOffset(main.Of(size), main.Of(GetContentSize()), internalAlign);
    uint64_t visits = 0;
    for (Entries::iterator walk = from; walk != m_children.end(); ++walk, ++visits)
    {
        SChildEntry& entry = *walk;
        entry.placedNext = running;
        if (entry.child == nullptr)
            continue;
        entry.placedOutOfView = !entry.child->GetDisplay();
        if (entry.placedOutOfView)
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
        entry.placedNext = running;
    }
    CountVisits(visits);
}

void CGroupLayoutCell::PlaceLayers(const Core::C2DPoint& position, Entries::iterator from)
{
    const Core::C2DSize size = GetSize();
    CountVisits(static_cast<uint64_t>(std::distance(from, m_children.end())));
    for (Entries::iterator walk = from; walk != m_children.end(); ++walk)
        PlaceLayer(*walk, position, size);
}

void CGroupLayoutCell::PlaceLayer(SChildEntry& entry, const Core::C2DPoint& position, const Core::C2DSize& size)
{
    if (entry.child == nullptr)
        return;
    const SAxis axes[] = {{true}, {false}};
    const int64_t margins[] = {CBaseGroupLayoutCell::GetHMargin(), CBaseGroupLayoutCell::GetVMargin()};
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
    // Out of view or not, a layer is placed by its size.
    entry.placedOutOfView = !entry.child->GetDisplay();
    entry.child->Place(MakePoint(at[0], at[1]));
}
} // namespace Orvak::Layout
