#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

// The host library's row of the module's load-time table: the word table of view descriptions.
[[nodiscard]] Orvak::Runtime::SLoadTimeRows GetPlugInLibraryLoadTimeRows();
