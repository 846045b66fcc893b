/*
 * Arranges child cells in a grid whose column widths and row heights come from the cells
 * themselves, from fixed heights or from fractions of the table. The editing methods keep a list
 * of rows, each with its list of entries, in step with two insert positions, two lookup indexes
 * and a tally of row lengths, then request a layout. UpdateLayout measures the rows into the
 * shared extents and sets the content size; Place then resolves fractions, measures again if they
 * changed something, and positions the cells row by row. Measuring has to come before placing,
 * because Place goes no further than the held cells while the extents do not match the row and
 * column counts. Cells that precede the first row sit in a separate row object outside the list,
 * so they take part in no measurement.
 */
#include "Orvak/Layout/CTableLayoutCell.h"

#include "Orvak/Core/SaturatedInt.h"

#include <algorithm>
#include <iterator>

namespace Orvak::Layout
{
// One row's entries and height options. The same type serves as the holder of the cells before the
// first row; that object is in neither m_rows nor m_rowIndex and is left out of the tally of row
// lengths.
class CTableLayoutCell::CRow : public ITableLayoutRow
{
public:
    CRow(CTableLayoutCell& table, const SRowOptions& options)
        : heightFraction(options.heightFraction), fixedHeight(options.fixedHeight), m_table(table)
    {
    }

    // Stops listening to the cells' options, deletes the owned cells and unlinks the others.
    ~CRow() override
    {
        for (SChildEntry& entry : cells)
            m_table.ReleaseChild(entry, true, true);
    }

    // The table deletes this object during the call when it lists the row, so the row must not be
    // used afterwards.
    void Remove() override { m_table.RemoveRow(this); }

    [[nodiscard]] bool HasFixedHeight() const { return fixedHeight >= 0; }
    // A NaN fraction counts as none.
    [[nodiscard]] bool HasFraction() const { return heightFraction >= 0.0f; }

    Cells cells;
    float heightFraction;
    int fixedHeight;
    // Equals the number of entries in `cells`, hidden ones included, and is kept for the held row
    // too, because MoveCells subtracts from it.
    int cellCount = 0;

private:
    CTableLayoutCell& m_table;
};

// The position members take iterators into m_rows and into m_held's cells, so both have to stay
// declared after the members they point into.
CTableLayoutCell::CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin),
      m_hSpacing(hSpacing),
      m_vSpacing(vSpacing),
      m_columnWidths(Core::CStepGrowthStrategy(1)),
      m_rowHeights(Core::CStepGrowthStrategy(1)),
      m_rowPosition(m_rows.end()),
      m_held(new CRow(*this, {})),
      m_cellPosition(m_held->cells.end())
{
    StoreFixedSize(Core::C2DSize(fixedWidth, fixedHeight));
}

CTableLayoutCell::~CTableLayoutCell()
{
    // Runs while the rows and children still exist. m_held goes last, since DeleteRows empties it
    // and points m_cellPosition into it.
    SetLayoutActive(false);
    DeleteRows();
    delete m_held;
}

// Empties the table but keeps the m_held object for reuse. The indexes and the tally are cleared
// whole, as no row or entry remains for them to describe. Both insert positions are reset because
// they may point into a deleted row; with no rows left, cells added next are held until a row
// comes.
void CTableLayoutCell::DeleteRows()
{
    CountVisits(m_rows.size());
    for (CRow* row : m_rows)
        delete row;
    m_rows.clear();
    CountVisits(m_held->cells.size());
    for (SChildEntry& entry : m_held->cells)
        ReleaseChild(entry, true, true);
    m_held->cells.clear();
    m_held->cellCount = 0;
    m_cellPosition = m_held->cells.end();
    m_rowIndex.clear();
    m_cellIndex.clear();
    m_rowsByCellCount.clear();
    m_columnCount = 0;
    m_rowCount = 0;
    m_columnWidths.Resize(0, true);
    m_rowHeights.Resize(0, true);
    m_rowPosition = m_rows.end();
}

// m_rowPosition marks where the next row goes, so the current row is its predecessor. With rows A
// and B and the position at B, A is current; at the beginning there is none.
CTableLayoutCell::CRow* CTableLayoutCell::GetCurrent() const
{
    if (m_rowPosition == m_rows.begin())
        return nullptr;
    return *std::prev(Rows::const_iterator(m_rowPosition));
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return GetCurrent();
}

CTableLayoutCell::CRow* CTableLayoutCell::GetReceiving() const
{
    CRow* current = GetCurrent();
    return current != nullptr ? current : m_held;
}

// Splicing keeps list iterators valid, so an index record needs only its row changed, and only
// when the moved entry is the one it names as first. Callers move a tail to the start of the
// following row or a whole row to the end of the preceding one; the overall order of cells stays
// the same, and with it which entry is first.
void CTableLayoutCell::MoveCells(CRow& source, Cells::iterator from, CRow& target, Cells::iterator before)
{
    const auto moved = static_cast<int>(std::distance(from, source.cells.end()));
    if (moved == 0)
        return;
    CountVisits(static_cast<uint64_t>(moved));
    for (auto entry = from; entry != source.cells.end(); ++entry)
    {
        const auto indexed = m_cellIndex.find(entry->child);
        if (indexed != m_cellIndex.end() && indexed->second.first == entry)
            indexed->second.row = &target;
    }
    target.cells.splice(before, source.cells, from, source.cells.end());
    // The tally needs the old length, so it is updated before cellCount. The held row is not
    // tallied and so never adds columns.
    if (&source != m_held)
        CountRowCells(source.cellCount, source.cellCount - moved);
    source.cellCount -= moved;
    if (&target != m_held)
        CountRowCells(target.cellCount, target.cellCount + moved);
    target.cellCount += moved;
}

// Only a cell whose first entry is held before the first row is reported as hidden here; the
// lookup is skipped when nothing is held.
bool CTableLayoutCell::IsChildDisplayed(const ILayoutCell& child) const
{
    if (!m_held->cells.empty())
    {
        const auto indexed = m_cellIndex.find(&child);
        if (indexed != m_cellIndex.end() && indexed->second.row == m_held)
            return false;
    }
    return IsDisplayed();
}

// Keeps m_columnCount equal to the longest row without walking the rows. With rows of 3 and 1
// cells, removing the longer one calls this with (3, -1): its slot drops to 0 and the count steps
// down from 3 past the empty slot 2 to 1.
void CTableLayoutCell::CountRowCells(int before, int after)
{
    if (before >= 0)
        --m_rowsByCellCount[static_cast<size_t>(before)];
    if (after >= 0)
    {
        if (static_cast<size_t>(after) >= m_rowsByCellCount.size())
            m_rowsByCellCount.resize(static_cast<size_t>(after) + 1, 0);
        ++m_rowsByCellCount[static_cast<size_t>(after)];
        m_columnCount = std::max(m_columnCount, after);
    }
    while (m_columnCount > 0 && m_rowsByCellCount[static_cast<size_t>(m_columnCount)] == 0)
        --m_columnCount;
}

CTableLayoutCell::Rows::iterator CTableLayoutCell::FindRow(const ITableLayoutRow* row)
{
    const auto indexed = m_rowIndex.find(row);
    return indexed == m_rowIndex.end() ? m_rows.end() : indexed->second;
}

CTableLayoutCell::SFound CTableLayoutCell::Find(const ILayoutCell* cell)
{
    const auto indexed = m_cellIndex.find(cell);
    if (indexed == m_cellIndex.end())
        return {};
    return {indexed->second.row, indexed->second.first};
}

// Starts with the held cells and then takes the rows in order, which is the order that defines a
// cell's first entry. `skipped` lets Unindex look past an entry that is still in its list but
// about to go.
CTableLayoutCell::SFound CTableLayoutCell::FindByWalking(const ILayoutCell* cell, const SChildEntry* skipped)
{
    uint64_t visits = 0;
    SFound found;
    std::vector<CRow*> rows{m_held};
    rows.insert(rows.end(), m_rows.begin(), m_rows.end());
    for (CRow* row : rows)
    {
        ++visits;
        for (auto entry = row->cells.begin(); entry != row->cells.end(); ++entry)
        {
            ++visits;
            if (entry->child == cell && &*entry != skipped)
            {
                found = {row, entry};
                break;
            }
        }
        if (found.row != nullptr)
            break;
    }
    CountVisits(visits);
    return found;
}

// The entry must already be in the row's list, because for a cell held more than once the first
// entry is found by walking the lists. A cell added for the first time costs no walk.
void CTableLayoutCell::Index(CRow& row, Cells::iterator entry)
{
    const auto [indexed, added] = m_cellIndex.try_emplace(entry->child, SIndexed{&row, entry, 1});
    if (added)
        return;
    // A cell added once more may now stand first.
    ++indexed->second.entries;
    const SFound first = FindByWalking(entry->child, nullptr);
    indexed->second.row = first.row;
    indexed->second.first = first.entry;
}

// Has to run before the entry is erased: it reads the child pointer as the key and compares
// against the entry itself. If entries remain and this was the first, the next one in order takes
// its place.
void CTableLayoutCell::Unindex(Cells::iterator entry)
{
    const auto indexed = m_cellIndex.find(entry->child);
    if (indexed == m_cellIndex.end())
        return;
    if (--indexed->second.entries == 0)
    {
        m_cellIndex.erase(indexed);
    }
    else if (indexed->second.first == entry)
    {
        const SFound next = FindByWalking(entry->child, &*entry);
        indexed->second.row = next.row;
        indexed->second.first = next.entry;
    }
}

void CTableLayoutCell::AddRow(const SRowOptions& options)
{
    // Read before the insertion: the new row goes in just before m_rowPosition, so afterwards
    // GetReceiving would return the new row itself. Leaving m_rowPosition alone is what makes the
    // new row current.
    CRow* before = GetReceiving();
    CRow* row = new CRow(*this, options);
    m_rowIndex[row] = m_rows.insert(m_rowPosition, row);
    // Tallied as an empty row first, since MoveCells then counts it from 0 up. If A holds a1 and
    // a2 and the insert position is after a1, the result is A with a1 and the new row with a2.
    CountRowCells(-1, 0);
    ++m_rowCount;
    // The cells that followed where the row goes now follow it.
    MoveCells(*before, m_cellPosition, *row, row->cells.end());
    m_cellPosition = row->cells.begin();
    RequestLayout();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const auto found = FindRow(row);
    CRow* removed = found == m_rows.end() ? nullptr : *found;
    if (removed != nullptr)
    {
        // What others put after the row's own cells, which went before it, belongs to the row before.
        CRow* previous = found == m_rows.begin() ? m_held : *std::prev(found);
        // Emptying the row first means its destructor finds no cells to release, so they survive,
        // and the row leaves the tally with length 0.
        MoveCells(*removed, removed->cells.begin(), *previous, previous->cells.end());
        m_rows.erase(found);
        m_rowIndex.erase(removed);
        CountRowCells(removed->cellCount, -1);
        --m_rowCount;
    }
    // Reset before the row is deleted, because m_cellPosition may still be the end of that row's
    // list. The row position comes first, as GetReceiving depends on it.
    m_rowPosition = m_rows.end();
    m_cellPosition = GetReceiving()->cells.end();
    if (removed != nullptr)
    {
        delete removed;
        RequestLayout();
    }
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    const auto found = row == nullptr ? m_rows.end() : FindRow(row);
    if (found == m_rows.end())
    {
        // Before everything: a row added now takes the cells held before the first row.
        m_rowPosition = m_rows.begin();
        m_cellPosition = m_held->cells.begin();
        return;
    }
    // Choosing the row that is already current keeps the cell position, which may be in the middle
    // of the row.
    if (row == GetCurrentRow())
        return;
    m_rowPosition = std::next(found);
    m_cellPosition = (*found)->cells.end();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
{
    CRow* row = GetReceiving();
    if (cell == nullptr)
        return nullptr;
    // Inserting before m_cellPosition leaves that position behind the new entry, so cells added
    // one after another keep their order. The returned options live in the list node, which
    // splicing between rows does not move, so the pointer holds until the entry is removed.
    const Cells::iterator entry = row->cells.emplace(m_cellPosition, cell, options, owned);
    Index(*row, entry);
    cell->SetParent(this);
    if (row != m_held)
        CountRowCells(row->cellCount, row->cellCount + 1);
    ++row->cellCount;
    RequestLayout();
    Listen(*entry);
    return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy)
{
    const SFound found = Find(cell);
    CRow* row = found.row;
    if (row == nullptr)
        return;
    // Unindexing comes first, while the entry is still in its list and its child pointer can serve
    // as the key.
    Unindex(found.entry);
    ReleaseChild(*found.entry, destroy, false);
    row->cells.erase(found.entry);
    if (row != m_held)
        CountRowCells(row->cellCount, row->cellCount - 1);
    --row->cellCount;
    // The insert position may have been the erased entry, so it moves to the end of the row. A
    // removal in another row leaves it alone.
    if (row == GetReceiving())
        m_cellPosition = row->cells.end();
    RequestLayout();
}

void CTableLayoutCell::SetInsertPosition(ILayoutCell* after)
{
    // Asking for the present position changes nothing, so the current row stays as it is.
    if (after == GetInsertPosition())
        return;
    if (after == nullptr)
    {
        m_cellPosition = GetReceiving()->cells.begin();
        return;
    }
    const SFound found = Find(after);
    if (found.row != nullptr)
    {
        // For a held cell the row position becomes the beginning, which means no current row, so
        // later cells are held as well.
        m_rowPosition = found.row == m_held ? m_rows.begin() : std::next(FindRow(found.row));
        m_cellPosition = std::next(found.entry);
        return;
    }
    m_rowPosition = m_rows.end();
    m_cellPosition = GetReceiving()->cells.end();
}

ILayoutCell* CTableLayoutCell::GetInsertPosition() const
{
    const CRow* row = GetReceiving();
    if (Cells::const_iterator(m_cellPosition) == row->cells.begin())
        return nullptr;
    return std::prev(Cells::const_iterator(m_cellPosition))->child;
}

void CTableLayoutCell::Clear()
{
    DeleteRows();
    RequestLayout();
}

void CTableLayoutCell::SetLayoutActive(bool active)
{
    CLayoutCell::SetLayoutActive(active);
    for (SChildEntry& entry : m_held->cells)
        if (entry.child != nullptr)
            entry.child->SetLayoutActive(active);
    for (CRow* row : m_rows)
    {
        CountVisits(1 + row->cells.size());
        for (SChildEntry& entry : row->cells)
        {
            if (entry.child != nullptr)
                entry.child->SetLayoutActive(active);
        }
    }
}

// Hidden cells take no column: k advances only for counted ones, so in a row of a, hidden b and c,
// the cell c widens column 1. Rows sized by their cells start from 0 so that they can shrink.
void CTableLayoutCell::MeasureRow(CRow& row, int j, bool computeChildren)
{
    const bool sizedByCells = !row.HasFixedHeight() && !row.HasFraction();
    if (sizedByCells)
        m_rowHeights[j] = 0;
    CountVisits(1 + row.cells.size());
    int k = 0;
    for (SChildEntry& entry : row.cells)
    {
        entry.measuredOutOfView = !IsCounted(entry);
        if (entry.measuredOutOfView || k >= m_columnCount)
            continue;
        const Core::C2DSize size = GetContribution(*entry.child, entry.options, computeChildren);
        m_columnWidths[k] = std::max(m_columnWidths[k], size.width);
        if (sizedByCells)
            m_rowHeights[j] = std::max(m_rowHeights[j], size.height);
        ++k;
    }
    // When children are computed, a fraction row is 0 high, as its share depends on the table's
    // final size. On the later pass it is left untouched, keeping the height that ApplyFractions
    // stored.
    if (row.HasFixedHeight())
        m_rowHeights[j] = row.fixedHeight;
    else if (row.HasFraction() && computeChildren)
        m_rowHeights[j] = 0;
}

void CTableLayoutCell::UpdateLayout(bool computeChildren)
{
    if (m_columnCount == 0)
        return;
    m_columnWidths.Resize(m_columnCount, true);
    // Measuring only ever raises a width, so without this reset a column could not become
    // narrower.
    for (int k = 0; k < m_columnCount; ++k)
        m_columnWidths[k] = 0;
    // Existing heights are not cleared as the widths are, because the second pass still needs
    // those of the fraction rows.
    const int knownRows = m_rowHeights.GetCount();
    if (knownRows != m_rowCount)
    {
        m_rowHeights.Resize(m_rowCount, true);
        // Slots within the capacity would show stale heights of rows removed earlier.
        for (int j = knownRows; j < m_rowCount; ++j)
            m_rowHeights[j] = 0;
    }

    // Summed in 64 bits so that large sizes do not overflow int. Three rows of 20 with spacing 5
    // and margin 10 give 2 * 5 + 2 * 10 + 60 = 90. Fraction rows are left out while children are
    // computed and join the sum on the second pass.
    int64_t height = int64_t{m_rowCount - 1} * m_vSpacing + 2 * int64_t{GetVMargin()};
    int j = 0;
    for (CRow* row : m_rows)
    {
        MeasureRow(*row, j, computeChildren);
        if (row->HasFixedHeight())
            height += row->fixedHeight;
        else if (computeChildren ? !row->HasFraction() : row->heightFraction != 0.0f)
            height += m_rowHeights[j];
        ++j;
    }

    int64_t width = int64_t{m_columnCount - 1} * m_hSpacing + 2 * int64_t{GetHMargin()};
    for (int k = 0; k < m_columnCount; ++k)
        width += m_columnWidths[k];
    SetContentSize(width, height);
}

// Held cells do not take the short way, since MeasureRow and PlaceRow visit only the rows in
// m_rows.
void CTableLayoutCell::RequestLayoutFor(ILayoutCell& child)
{
    const SFound found = Find(&child);
    if (found.row != nullptr && found.row != m_held && IsLaidOutOfView(*found.entry))
    {
        // Out of view, the cell takes no column: its size moves nothing but itself.
        CountVisits(1);
        child.Place(Core::C2DPoint(0, 0));
        return;
    }
    RequestLayout();
}

// Each row's height is settled before its cells, because a cell's height fraction refers to its
// row. In a table 220 high with margin 10, a row fraction of 0.25 gives 50 of the inner 200, and a
// cell fraction of 0.5 in that row gives 25.
bool CTableLayoutCell::ApplyFractions()
{
    const Core::C2DSize size = GetSize();
    const int64_t innerWidth = int64_t{size.width} - 2 * int64_t{GetHMargin()};
    const int64_t innerHeight = int64_t{size.height} - 2 * int64_t{GetVMargin()};
    bool changed = false;
    int j = 0;
    for (const CRow* row : m_rows)
    {
        if (row->HasFraction() && !row->HasFixedHeight())
        {
            m_rowHeights[j] = FractionOf(innerHeight, row->heightFraction);
            // Reported even if the height equals the last one, because the first measurement left
            // this row out of the content size.
            changed = true;
        }
        CountVisits(1 + row->cells.size());
        for (const SChildEntry& entry : row->cells)
        {
            if (!IsCounted(entry))
                continue;
            Core::C2DSize cellSize = entry.child->GetSize();
            // A fraction of the whole table's inner width, not of the column.
            if (entry.options.IsWidthSet())
                cellSize.width = FractionOf(innerWidth, entry.options.GetWidth());
            if (entry.options.IsHeightSet())
                cellSize.height = FractionOf(m_rowHeights[j], entry.options.GetHeight());
            if (cellSize != entry.child->GetSize())
            {
                entry.child->SetSize(cellSize);
                changed = true;
            }
        }
        ++j;
    }
    return changed;
}

// Skips hidden cells just as MeasureRow does, so that cells and columns match up. x is the left
// edge of the current column: starting at 10 with a first column of 40 and spacing 5, the second
// begins at 55, wherever the first cell is aligned inside its box.
void CTableLayoutCell::PlaceRow(CRow& row, int j, int64_t x, int64_t y)
{
    CountVisits(1 + row.cells.size());
    int k = 0;
    for (SChildEntry& entry : row.cells)
    {
        if (entry.child == nullptr)
            continue;
        entry.placedOutOfView = !entry.child->GetDisplay();
        if (entry.placedOutOfView || k >= m_columnCount)
        {
            entry.child->Place(Core::C2DPoint(0, 0));
            continue;
        }
        const Core::C2DSize size = entry.child->GetSize();
        const int64_t cellX = AlignInBox(x, m_columnWidths[k], size.width, entry.options.GetHAlign(), 0);
        const int64_t cellY = AlignInBox(y, m_rowHeights[j], size.height, entry.options.GetVAlign(), 0);
        entry.child->Place(Core::C2DPoint(Core::SaturateToInt(cellX), Core::SaturateToInt(cellY)));
        x += int64_t{m_columnWidths[k]} + m_hSpacing;
        ++k;
    }
}

void CTableLayoutCell::Place(const Core::C2DPoint& position)
{
    StorePosition(position);
    // Held out of view, the cells before the first row hide their widgets.
    for (const SChildEntry& entry : m_held->cells)
        if (entry.child != nullptr)
            entry.child->Place(Core::C2DPoint(0, 0));
    // Differing counts mean that rows or cells changed after the last measurement, so j and k
    // would index extents that do not belong to them. The new position is already stored by then.
    if (m_columnCount != m_columnWidths.GetCount() || m_rowCount != m_rowHeights.GetCount())
        return;
    // The sizes just set can change columns, rows and content size, so the table is measured again
    // without computing the children anew.
    if (ApplyFractions())
        UpdateLayout(false);

    const Core::C2DSize size = GetSize();
    const Core::C2DSize& content = GetContentSize();
    const int64_t x = int64_t{position.x} + GetHMargin() + InternalOffset(size.width, content.width, GetInternalHAlign());
    int64_t y = int64_t{position.y} + GetVMargin() + InternalOffset(size.height, content.height, GetInternalVAlign());
    int j = 0;
    for (CRow* row : m_rows)
    {
        PlaceRow(*row, j, x, y);
        // Every row advances y, even one without displayed cells, which matches the spacing
        // UpdateLayout counted.
        y += int64_t{m_rowHeights[j]} + m_vSpacing;
        ++j;
    }
}
} // namespace Orvak::Layout
