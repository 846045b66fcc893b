#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Runtime
{
// The foundation's rows of the module's load-time table: the data buffer's registration, and the
// member names and type GUID of dynamic objects (compiled-in constants).
[[nodiscard]] SLoadTimeRows GetFoundationLoadTimeRows();
} // namespace Orvak::Runtime
