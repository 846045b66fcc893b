#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Serialization
{
// The foundation's rows of the module's load-time table: the data buffer's registration, and the
// member names and type GUID of dynamic objects (compiled-in constants). The list stands at the top
// of the foundation, above every folder whose rows it lists.
[[nodiscard]] Runtime::SLoadTimeRows GetFoundationLoadTimeRows();
} // namespace Orvak::Serialization
