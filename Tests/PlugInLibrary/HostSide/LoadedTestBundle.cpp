/*
 * Opens the test plug-in bundle with dlopen and collects the addresses of its exported symbols in
 * one table. The first call to LoadedTestBundle does the loading; later calls get the same table,
 * even when that load failed, since it is never retried.
 */
#include "PlugInLibrary/HostSide/LoadedTestBundle.h"

#include <dlfcn.h>

namespace PlugInTest
{
namespace
{
template <typename T>
T* BundleSymbol(void* module, const char* name)
{
    return reinterpret_cast<T*>(dlsym(module, name));
}
} // namespace

const SLoadedTestBundle& LoadedTestBundle()
{
    static const SLoadedTestBundle bundle = [] {
        SLoadedTestBundle loaded;
        loaded.module = dlopen(ORVAK_TEST_PLUGIN_BUNDLE, RTLD_NOW | RTLD_LOCAL);
        // A failed dlopen returns with the other fields null too, so no symbol is looked up in a
        // null module.
        if (loaded.module == nullptr)
            return loaded;
        loaded.newPlugIn = BundleSymbol<NewMachOPlugInProc>(loaded.module, "NewMachOPlugIn");
        loaded.closePlugIn = BundleSymbol<CloseMachOPlugInProc>(loaded.module, "CloseMachOPlugIn");
        // The exported data word holds the lookup's address.
        auto* descriptor = BundleSymbol<PIRoutineLookup*>(loaded.module, "_PI_GetRoutineDescriptor");
        loaded.lookup = descriptor != nullptr ? *descriptor : nullptr;
        loaded.setScript = BundleSymbol<PlugInTestBundleSetScript>(loaded.module, "PlugInTestBundle_SetScript");
        loaded.setHostVersion =
            BundleSymbol<PlugInTestBundleSetHostVersion>(loaded.module, "PlugInTestBundle_SetHostVersion");
        auto* platform = BundleSymbol<PlugInTestBundlePlatform>(loaded.module, "PlugInTestBundle_Platform");
        // Platform is a function to call, so its pointer is tested first.
        loaded.platform = platform != nullptr ? platform() : nullptr;
        return loaded;
    }();
    return bundle;
}
} // namespace PlugInTest
