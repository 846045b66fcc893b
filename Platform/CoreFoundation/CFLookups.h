#pragma once

#include <string>

namespace Platform::CoreFoundation
{
// Adds one entry to the record of lookups.
void RecordLookup(std::string entry);
} // namespace Platform::CoreFoundation
