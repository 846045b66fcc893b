#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Math
{
// The function objects' rows of the module's load-time table: the object-factory registrations of
// every function, binary-function and constant class, and the interface GUIDs (compiled-in constants).
[[nodiscard]] Runtime::SLoadTimeRows GetMathLoadTimeRows();
} // namespace Orvak::Math
