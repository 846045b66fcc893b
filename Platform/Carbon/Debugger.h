#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <string>
#include <vector>

// Shows a length-prefixed message to the debugger. The stand-in writes it to the standard error and
// keeps it for tests.
void DebugStr(ConstStr255Param message);

namespace Platform::Carbon
{
// The messages shown so far; taking them clears the record.
[[nodiscard]] std::vector<std::string> TakeDebugMessages();
} // namespace Platform::Carbon
