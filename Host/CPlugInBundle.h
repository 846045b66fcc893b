#pragma once

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostInterface.h"

#include <memory>
#include <string>

namespace Host
{
// A plug-in bundle as a host loads it: the folder, its module opened with dlopen, the module's
// entry points and its routine lookup, the plug-in started with NewMachOPlugIn and closed again with
// CloseMachOPlugIn before the module is unloaded.
class CPlugInBundle
{
public:
    // The bundle's module is the one shared library ("*.so") directly in the folder. Null with a
    // message naming the folder or the module and the loader's or the plug-in's error.
    static std::unique_ptr<CPlugInBundle> Load(const std::string& folder, std::string& error);
    ~CPlugInBundle();
    CPlugInBundle(const CPlugInBundle&) = delete;
    CPlugInBundle& operator=(const CPlugInBundle&) = delete;

    [[nodiscard]] const std::string& GetModulePath() const { return m_modulePath; }

    // The data folder beside the module of the bundle in `folder`, named after it as the plug-in
    // finds its own ("LumetraPro.so" keeps "LumetraPro data"), without loading it; empty when the
    // folder holds no single module.
    [[nodiscard]] static std::string FindDataFolder(const std::string& folder);

    // A selector's routine as its prototype; null when the bundle has none.
    template <typename Prototype>
    [[nodiscard]] Prototype* Get(uint32_t selector) const
    {
        PIGenericRoutine routine = nullptr;
        if (m_lookup == nullptr || m_lookup(selector, &routine) != 0)
            return nullptr;
        return reinterpret_cast<Prototype*>(routine);
    }

    // Calls a selector's routine; -9007 (no such routine) when the bundle has none.
    template <typename Prototype, typename... Arguments>
    int32_t Call(uint32_t selector, Arguments... arguments) const
    {
        Prototype* routine = Get<Prototype>(selector);
        return routine != nullptr ? routine(arguments...) : kNoRoutine;
    }

    static constexpr int32_t kNoRoutine = -9007;

private:
    CPlugInBundle() = default;

    std::string m_folder;
    std::string m_modulePath;
    void* m_module = nullptr;
    CFBundleRef m_bundle = nullptr;
    void (*m_close)() = nullptr;
    PIRoutineLookup* m_lookup = nullptr;
};
} // namespace Host
