#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace PluginsFilters
{
// The product's rows of the module's load-time table: the product description's row, which builds the
// analyser's parameter and curve descriptions as the module starts and destroys them at its teardown.
// The module's entry joins this list with the framework's lists (foundation, function objects, audio
// engine), so that the product's rows are reached from the entry and never dropped by the linker.
[[nodiscard]] Orvak::Runtime::SLoadTimeRows GetPluginsFiltersLoadTimeRows();
} // namespace PluginsFilters
