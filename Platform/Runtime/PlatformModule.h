#pragma once

#include <string>

namespace Platform::Runtime
{
// A module of the platform: a shared object beside the platform library itself
// ("liborvak_platform_<name>.so"), for what only some runs need (a window system, OpenGL), so that a
// run that needs none of it loads none of the libraries under it. Loaded on first use, once, and
// kept for the life of the process (its classes and callbacks may be anywhere by then); thread-safe.
// The module's entry point `entry`, or null with the reason.
[[nodiscard]] void* FindPlatformModuleEntry(const char* name, const char* entry, std::string& reason);

// Whether the module is loaded already, without loading it.
[[nodiscard]] bool IsPlatformModuleLoaded(const char* name);
} // namespace Platform::Runtime
