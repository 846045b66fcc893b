#pragma once

#include <optional>
#include <string>

namespace Platform::Foundation
{
// A loaded module (the executable or a shared library) as the dynamic loader reports it.
struct SModuleInfo
{
    // Where the module is loaded: the same for the module's whole life, different for two loaded
    // copies of one library.
    const void* loadAddress = nullptr;
    // The file it was loaded from, as the loader knows it (may be relative or empty for the
    // executable).
    std::string path;
};

// The module whose image holds the address; none when no loaded module does (data on the heap or
// the stack, null).
[[nodiscard]] std::optional<SModuleInfo> FindModule(const void* address);

// The load address of the module that contains this code, found once and kept.
[[nodiscard]] const void* OwnModuleLoadAddress();
} // namespace Platform::Foundation
