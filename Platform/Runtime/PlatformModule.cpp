/*
 * Finds entry points in shared objects that lie beside the library holding this code. A lookup
 * takes the one lock, gets a handle from the cache or from dlopen, and asks dlsym for the entry
 * with the lock still held. Failed loads are cached with their reason, so a later call answers the
 * same without calling dlopen again.
 */
#include "Platform/Runtime/PlatformModule.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace Platform::Runtime
{
namespace
{
struct SModules
{
    std::mutex lock;
    // Null where loading failed; a failure is not tried again.
    std::map<std::string, void*> handles;
    std::map<std::string, std::string> failures;
};

SModules& Modules()
{
    // Never destroyed: modules stay loaded, and late users may still ask.
    static SModules* const modules = new SModules;
    return *modules;
}

// The folder of the platform library: its modules lie beside it.
std::string PlatformFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&FindPlatformModuleEntry), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    // A bare file name gives ".", and the slash that Load adds then keeps dlopen from searching
    // the library path.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The caller holds modules.lock. The reason is written only when null is answered.
void* Load(SModules& modules, const std::string& name, std::string& reason)
{
    const auto known = modules.handles.find(name);
    if (known != modules.handles.end())
    {
        if (known->second == nullptr)
            reason = modules.failures[name];
        return known->second;
    }
    const std::string path = PlatformFolder() + "/liborvak_platform_" + name + ".so";
    // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first
    // call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
    {
        const char* why = dlerror();
        reason = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
        modules.failures[name] = reason;
    }
    modules.handles[name] = handle;
    return handle;
}
} // namespace

void* FindPlatformModuleEntry(const char* name, const char* entry, std::string& reason)
{
    SModules& modules = Modules();
    const std::lock_guard<std::mutex> guard(modules.lock);
    void* handle = Load(modules, name, reason);
    if (handle == nullptr)
        return nullptr;
    // A missing entry is not cached as a failure: the module stays loaded and may be asked for
    // another entry.
    void* found = dlsym(handle, entry);
    if (found == nullptr)
        reason = std::string("the platform module '") + name + "' has no entry '" + entry + "'";
    return found;
}

bool IsPlatformModuleLoaded(const char* name)
{
    SModules& modules = Modules();
    const std::lock_guard<std::mutex> guard(modules.lock);
    const auto known = modules.handles.find(name);
    // A failed load also has an element in the map, with a null handle, so being found is not
    // enough.
    return known != modules.handles.end() && known->second != nullptr;
}
} // namespace Platform::Runtime
