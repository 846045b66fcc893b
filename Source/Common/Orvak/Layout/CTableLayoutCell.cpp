#include "Orvak/Layout/CTableLayoutCell.h"

#include "Orvak/Core/SaturatedInt.h"

#include <algorithm>
#include <iterator>

namespace Orvak::Layout
{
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

    void Remove() override { m_table.RemoveRow(this); }

    [[nodiscard]] bool HasFixedHeight() const { return fixedHeight >= 0; }
    // A NaN fraction counts as none.
    [[nodiscard]] bool HasFraction() const { return heightFraction >= 0.0f; }

    Cells cells;
    float heightFraction;
    int fixedHeight;
    int cellCount = 0;

private:
    CTableLayoutCell& m_table;
};

CTableLayoutCell::CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin),
      m_hSpacing(hSpacing),
      m_vSpacing(vSpacing),
      m_columnWidths(Core::CStepGrowthStrategy(1)),
      m_rowHeights(Core::CStepGrowthStrategy(1)),
      m_rowPosition(m_rows.end())
{
    StoreFixedSize(Core::C2DSize(fixedWidth, fixedHeight));
}

CTableLayoutCell::~CTableLayoutCell()
{
    SetLayoutActive(false);
    DeleteRows();
}

void CTableLayoutCell::DeleteRows()
{
    for (CRow* row : m_rows)
        delete row;
    m_rows.clear();
    m_columnCount = 0;
    m_rowCount = 0;
    m_columnWidths.Resize(0, true);
    m_rowHeights.Resize(0, true);
    m_rowPosition = m_rows.end();
}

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

void CTableLayoutCell::UpdateColumnCount()
{
    m_columnCount = 0;
    for (const CRow* row : m_rows)
        m_columnCount = std::max(m_columnCount, row->cellCount);
}

void CTableLayoutCell::AddRow(const SRowOptions& options)
{
    CRow* row = new CRow(*this, options);
    m_rows.insert(m_rowPosition, row);
    m_cellPosition = row->cells.end();
    ++m_rowCount;
    RequestLayout();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    CRow* removed = found == m_rows.end() ? nullptr : *found;
    if (removed != nullptr)
    {
        m_rows.erase(found);
        if (removed->cellCount >= m_columnCount)
            UpdateColumnCount();
        --m_rowCount;
    }
    m_rowPosition = m_rows.end();
    if (!m_rows.empty())
        m_cellPosition = m_rows.back()->cells.end();
    if (removed != nullptr)
    {
        delete removed;
        RequestLayout();
    }
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    if (row == GetCurrentRow())
        return;
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    if (row == nullptr || found == m_rows.end())
    {
        m_rowPosition = m_rows.begin();
        return;
    }
    m_rowPosition = std::next(found);
    m_cellPosition = (*found)->cells.end();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
{
    CRow* row = GetCurrent();
    if (cell == nullptr || row == nullptr)
        return nullptr;
    const Cells::iterator entry = row->cells.emplace(m_cellPosition, cell, options, owned);
    cell->SetParent(this);
    ++row->cellCount;
    m_columnCount = std::max(m_columnCount, row->cellCount);
    RequestLayout();
    Listen(*entry);
    return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy)
{
    for (CRow* row : m_rows)
    {
        const auto entry = std::find_if(row->cells.begin(), row->cells.end(),
                                        [cell](const SChildEntry& e) { return e.child == cell; });
        if (entry == row->cells.end())
            continue;
        ReleaseChild(*entry, destroy, false);
        row->cells.erase(entry);
        --row->cellCount;
        UpdateColumnCount();
        if (row == GetCurrent())
            m_cellPosition = row->cells.end();
        RequestLayout();
        return;
    }
}

void CTableLayoutCell::SetInsertPosition(ILayoutCell* after)
{
    if (after == GetInsertPosition())
        return;
    if (after == nullptr)
    {
        if (CRow* row = GetCurrent())
            m_cellPosition = row->cells.begin();
        return;
    }
    for (auto row = m_rows.begin(); row != m_rows.end(); ++row)
    {
        const auto entry = std::find_if((*row)->cells.begin(), (*row)->cells.end(),
                                        [after](const SChildEntry& e) { return e.child == after; });
        if (entry != (*row)->cells.end())
        {
            m_rowPosition = std::next(row);
            m_cellPosition = std::next(entry);
            return;
        }
    }
    m_rowPosition = m_rows.end();
    if (!m_rows.empty())
        m_cellPosition = m_rows.back()->cells.end();
}

ILayoutCell* CTableLayoutCell::GetInsertPosition() const
{
    const CRow* row = GetCurrent();
    if (row == nullptr || Cells::const_iterator(m_cellPosition) == row->cells.begin())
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
    for (CRow* row : m_rows)
    {
        for (SChildEntry& entry : row->cells)
        {
            if (entry.child != nullptr)
                entry.child->SetLayoutActive(active);
        }
    }
}

void CTableLayoutCell::MeasureRow(const CRow& row, int j, bool computeChildren)
{
    const bool sizedByCells = !row.HasFixedHeight() && !row.HasFraction();
    if (sizedByCells)
        m_rowHeights[j] = 0;
    int k = 0;
    for (const SChildEntry& entry : row.cells)
    {
        if (!IsCounted(entry) || k >= m_columnCount)
            continue;
        const Core::C2DSize size = GetContribution(*entry.child, entry.options, computeChildren);
        m_columnWidths[k] = std::max(m_columnWidths[k], size.width);
        if (sizedByCells)
            m_rowHeights[j] = std::max(m_rowHeights[j], size.height);
        ++k;
    }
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
    for (int k = 0; k < m_columnCount; ++k)
        m_columnWidths[k] = 0;
    const int knownRows = m_rowHeights.GetCount();
    if (knownRows != m_rowCount)
    {
        m_rowHeights.Resize(m_rowCount, true);
        // Slots within the capacity would show stale heights of rows removed earlier.
        for (int j = knownRows; j < m_rowCount; ++j)
            m_rowHeights[j] = 0;
    }

    int64_t height = int64_t{m_rowCount - 1} * m_vSpacing + 2 * int64_t{GetVMargin()};
    int j = 0;
    for (const CRow* row : m_rows)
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
            changed = true;
        }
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

void CTableLayoutCell::PlaceRow(const CRow& row, int j, int64_t x, int64_t y)
{
    int k = 0;
    for (const SChildEntry& entry : row.cells)
    {
        if (entry.child == nullptr)
            continue;
        if (!entry.child->GetDisplay() || k >= m_columnCount)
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
    if (m_columnCount != m_columnWidths.GetCount() || m_rowCount != m_rowHeights.GetCount())
        return;
    if (ApplyFractions())
        UpdateLayout(false);

    const Core::C2DSize size = GetSize();
    const Core::C2DSize& content = GetContentSize();
    const int64_t x = int64_t{position.x} + GetHMargin() + InternalOffset(size.width, content.width, GetInternalHAlign());
    int64_t y = int64_t{position.y} + GetVMargin() + InternalOffset(size.height, content.height, GetInternalVAlign());
    int j = 0;
    for (const CRow* row : m_rows)
    {
        PlaceRow(*row, j, x, y);
        y += int64_t{m_rowHeights[j]} + m_vSpacing;
        ++j;
    }
}
} // namespace Orvak::Layout
