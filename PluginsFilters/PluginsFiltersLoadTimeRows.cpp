/*
 * Supplies the product's part of the module's load-time table: a single row that pairs the routine
 * building the analyser's descriptions with the one that destroys them.
 */
#include "PluginsFilters/PluginsFiltersLoadTimeRows.h"

#include "PluginsFilters/LumetraProDescription.h"

namespace PluginsFilters
{
namespace
{
using Orvak::Runtime::ELoadTimeRow;

constexpr Orvak::Runtime::SLoadTimeRow kRows[] = {
    Orvak::Runtime::LoadTimeRoutines(ELoadTimeRow::ProductDescription, &BuildLumetraProDescriptions,
                                     &DestroyLumetraProDescriptions),
};
} // namespace

Orvak::Runtime::SLoadTimeRows GetPluginsFiltersLoadTimeRows()
{
    return Orvak::Runtime::MakeLoadTimeRows(kRows);
}
} // namespace PluginsFilters
