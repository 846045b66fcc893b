#pragma once

namespace Orvak::Layout
{
// A row of a table, as the skin holds it to take it out again.
class ITableLayoutRow
{
public:
    // Asks the row's table to remove and delete the row, with the cells it owns.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};
} // namespace Orvak::Layout
