#pragma once

namespace Orvak::Serialization
{
// Registers with the object factory the serialization classes that saved state re-creates by GUID:
// the data buffer, under its own GUID only. Part of the module's start-up, run once; true when every
// registration was new.
bool RegisterSerializationClasses();
} // namespace Orvak::Serialization
