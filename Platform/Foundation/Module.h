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

// The load address of the module (the program or a bundle) whose code calls this, found once and
// kept. It is compiled into each calling module, and hidden there, because the stand-ins' own code
// lies in a library that every module of the process shares: there it would answer that library.
[[nodiscard]] __attribute__((visibility("hidden"))) inline const void* OwnModuleLoadAddress()
{
    // This function's own address lies in the module that was linked with this copy of it.
    static const void* const address = [] {
        const std::optional<SModuleInfo> module = FindModule(reinterpret_cast<const void*>(&OwnModuleLoadAddress));
        return module ? module->loadAddress : nullptr;
    }();
    return address;
}
} // namespace Platform::Foundation
