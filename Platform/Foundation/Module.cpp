/*
 * Asks the dynamic loader, through dladdr, which loaded image holds an address.
 */
#include "Platform/Foundation/Module.h"

#include <dlfcn.h>

namespace Platform::Foundation
{
std::optional<SModuleInfo> FindModule(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return std::nullopt;
    SModuleInfo module;
    module.loadAddress = info.dli_fbase;
    // The loader may give no name, and a string cannot be made from null.
    module.path = info.dli_fname != nullptr ? info.dli_fname : "";
    return module;
}
} // namespace Platform::Foundation
