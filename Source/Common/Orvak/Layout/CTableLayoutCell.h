#pragma once

#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Layout/CBaseGroupLayoutCell.h"
#include "Orvak/Layout/ITableLayoutRow.h"

#include <list>
#include <unordered_map>
#include <vector>

namespace Orvak::Layout
{
// Cells in rows and columns: each column is as wide as its widest cell, each row as high as its
// highest cell unless it has a fixed height or a height given as a fraction of the table. Column k
// is formed by the k-th displayed cell of each row; the table has as many columns as its longest
// row. Cells go to the current row, normally the one added last. Explicit positions and flex are
// not used here, and a cell's alignment works inside its column and row box, without margins.
class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    // How high a row is: a fixed height of 0 or more wins, else a fraction of 0 or more of the
    // table's inner height, else the height of its highest displayed cell.
    struct SRowOptions
    {
        float heightFraction = -1.0f;
        int fixedHeight = -1;
    };

    CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
    // Deactivates the table and its cells, then deletes the rows as Clear does.
    ~CTableLayoutCell() override;

    // Removes and deletes a row of the table. The cells still in it stay in the table, at the end of
    // the row before it (held out of view when it was the first): rows and cells are one sequence, as
    // a skin writes them, and each cell belongs to the last row before it. In any case later rows then
    // go to the end and later cells to the end of the last row.
    virtual void RemoveRow(ITableLayoutRow* row);
    // Later rows go right after this row and later cells to its end; null or a stranger puts later
    // rows (and cells) first, with no current row until one is added.
    virtual void SetCurrentRow(ITableLayoutRow* row);
    // The row that receives cells; null when there is none.
    [[nodiscard]] virtual ITableLayoutRow* GetCurrentRow() const;

    // A new row, inserted where rows go and made the current row; the cells after the insert position
    // in the row before go with it, and later cells go to its start.
    void AddRow(const SRowOptions& options);

    // Null, adding nothing, for a null cell. Without a current row (before the first row) the cell is
    // held out of view until a row comes before it.
    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    [[nodiscard]] bool IsChildDisplayed(const ILayoutCell& child) const override;
    void RemoveCell(ILayoutCell* cell, bool destroy) override;
    // Works in the current row; a cell of another row makes that row current, a stranger the last
    // row with later cells at its end.
    void SetInsertPosition(ILayoutCell* after) override;
    [[nodiscard]] ILayoutCell* GetInsertPosition() const override;
    void Clear() override;
    void Place(const Core::C2DPoint& position) override;
    // The table first, then every cell of every row.
    void SetLayoutActive(bool active) override;
    void UpdateLayout(bool computeChildren) override;
    // A cell out of view that the table laid out so is only placed again; otherwise the table is laid
    // out whole.
    void RequestLayoutFor(ILayoutCell& child) override;

private:
    class CRow;
    using Rows = std::list<CRow*>;
    using Cells = std::list<SChildEntry>;
    using Extents = Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    // Where a cell's first entry stands, rows in order, and how many entries hold it, so that a cell
    // is found without walking the table.
    struct SIndexed
    {
        CRow* row;
        Cells::iterator first;
        int entries;
    };
    struct SFound
    {
        CRow* row = nullptr;
        Cells::iterator entry;
    };

    [[nodiscard]] CRow* GetCurrent() const;
    // The row that receives cells: the current one, else the cells held before the first row.
    [[nodiscard]] CRow* GetReceiving() const;
    // Moves the entries from `from` on to the end of row `to`, before `before`.
    void MoveCells(CRow& source, Cells::iterator from, CRow& target, Cells::iterator before);
    void DeleteRows();
    // The row's place in the list; the end for a row the table does not hold.
    [[nodiscard]] Rows::iterator FindRow(const ITableLayoutRow* row);
    // The first entry holding the cell, rows in order: the row is null when none does.
    [[nodiscard]] SFound Find(const ILayoutCell* cell);
    // The same by walking the table from the start: for a cell held twice.
    [[nodiscard]] SFound FindByWalking(const ILayoutCell* cell, const SChildEntry* skipped);
    void Index(CRow& row, Cells::iterator entry);
    void Unindex(Cells::iterator entry);
    // A row's cell count changes from `before` to `after` (-1: the row comes or goes); the column
    // count follows the longest row.
    void CountRowCells(int before, int after);
    // Measures row j and widens the columns its displayed cells take.
    void MeasureRow(CRow& row, int j, bool computeChildren);
    // Sets fraction rows and fraction cells from the table's size; true when something changed.
    bool ApplyFractions();
    void PlaceRow(CRow& row, int j, int64_t x, int64_t y);

    int m_hSpacing;
    int m_vSpacing;
    int m_columnCount = 0;
    int m_rowCount = 0;
    Extents m_columnWidths;
    Extents m_rowHeights;
    Rows m_rows;
    std::unordered_map<const ITableLayoutRow*, Rows::iterator> m_rowIndex;
    std::unordered_map<const ILayoutCell*, SIndexed> m_cellIndex;
    // How many rows hold each number of cells.
    std::vector<int> m_rowsByCellCount;
    // Rows are inserted before it; the current row is the one just before it.
    Rows::iterator m_rowPosition;
    // The cells before the first row: held out of view, measured and placed in no row.
    CRow* m_held;
    // Cells are inserted before it in the receiving row.
    Cells::iterator m_cellPosition;
};
} // namespace Orvak::Layout
