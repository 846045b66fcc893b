/*
 * Finds the single module in a bundle folder, loads it, looks up its entry points and starts the
 * plug-in. Load fills a CPlugInBundle step by step, and each failure returns null with a message
 * while the destructor undoes the steps taken so far. That works because the destructor tests
 * every handle for null, so a new step needs a member that stays null until the step succeeds.
 */
#include "Host/CPlugInBundle.h"

#include "Host/ElfModuleCheck.h"
#include "Host/HostText.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Host
{
namespace
{
// Both types must match the exported functions exactly, since dlsym returns an untyped address and
// a mismatch would not be caught when compiling.
typedef int32_t NewPlugInProc(CFBundleRef bundle);
typedef void ClosePlugInProc();

// The shared libraries directly in the folder, in name order.
std::vector<std::string> FindModules(const std::string& folder, std::string& error)
{
    std::vector<std::string> modules;
    std::error_code code;
    std::filesystem::directory_iterator entries(folder, code);
    if (code)
    {
        // Said as every other file named on the command line is said missing or unreadable.
        error = "cannot open the plug-in bundle '" + folder + "': " +
                (code == std::errc::not_a_directory ? std::string("it is not a folder")
                                                    : FileReasonInWords(std::strerror(code.value())));
        return modules;
    }
    for (const auto& entry : entries)
    {
        std::error_code ignored;
        // Only the last extension counts, so "Name.so.1" is passed over. The error code overload
        // keeps an unreadable entry from throwing.
        if (entry.path().extension() == ".so" && entry.is_regular_file(ignored))
            modules.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the message below name the same two modules on
    // each run.
    std::sort(modules.begin(), modules.end());
    if (modules.empty())
        error = "the plug-in bundle '" + folder + "' holds no plug-in module (a .so file)";
    else if (modules.size() > 1)
        error = "the plug-in bundle '" + folder + "' holds more than one module: '" + modules[0] + "', '" +
                modules[1] + "'";
    return modules;
}
} // namespace

std::string CPlugInBundle::FindDataFolder(const std::string& folder)
{
    std::string error;
    const std::vector<std::string> modules = FindModules(folder, error);
    // The message is dropped here: the empty result stands for no folder, no module and several
    // modules alike.
    if (modules.size() != 1)
        return {};
    std::filesystem::path data(modules[0]);
    data.replace_extension();
    return data.string() + " data";
}

std::unique_ptr<CPlugInBundle> CPlugInBundle::Load(const std::string& folder, std::string& error)
{
    const std::vector<std::string> modules = FindModules(folder, error);
    if (modules.size() != 1)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CPlugInBundle> bundle(new CPlugInBundle());
    bundle->m_folder = folder;
    bundle->m_modulePath = modules[0];
    std::string reason;
    // Checked before dlopen, which would already run the module's initialisers.
    if (!IsWholeElfModule(bundle->m_modulePath, reason))
    {
        error = "cannot load the plug-in module '" + bundle->m_modulePath + "': " + reason;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of at its first call, and RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    bundle->m_module = dlopen(bundle->m_modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (bundle->m_module == nullptr)
    {
        const char* reason = dlerror();
        error = "cannot load the plug-in module '" + bundle->m_modulePath + "': " + (reason != nullptr ? reason : "");
        return nullptr;
    }
    auto* newPlugIn = reinterpret_cast<NewPlugInProc*>(dlsym(bundle->m_module, "NewMachOPlugIn"));
    auto* close = reinterpret_cast<ClosePlugInProc*>(dlsym(bundle->m_module, "CloseMachOPlugIn"));
    // The exported data word holds the lookup's address.
    auto* descriptor = reinterpret_cast<PIRoutineLookup**>(dlsym(bundle->m_module, "_PI_GetRoutineDescriptor"));
    if (newPlugIn == nullptr || close == nullptr || descriptor == nullptr || *descriptor == nullptr)
    {
        error = "'" + bundle->m_modulePath +
                "' is not a plug-in module: it lacks the entry points NewMachOPlugIn, CloseMachOPlugIn and "
                "_PI_GetRoutineDescriptor";
        return nullptr;
    }
    // The lookup belongs to the module, so it and the routines got through it must not be used
    // after this object is destroyed.
    bundle->m_lookup = *descriptor;
    bundle->m_bundle = Platform::CoreFoundation::CreateBundle(folder, "");
    if (bundle->m_bundle == nullptr)
    {
        error = "cannot open the plug-in bundle '" + folder + "': it is open already";
        return nullptr;
    }
    // A plug-in that failed to start is closed all the same: it may hold the bundle and a group.
    bundle->m_close = close;
    // Any answer other than 0 counts as a failed start.
    const int32_t started = newPlugIn(bundle->m_bundle);
    if (started != 0)
    {
        error = "the plug-in '" + bundle->m_modulePath + "' refused to start: NewMachOPlugIn answered host error " +
                std::to_string(started);
        return nullptr;
    }
    return bundle;
}

// The order matters: closing runs code inside the module and may still use the bundle, so the
// release and the unloading come after it.
CPlugInBundle::~CPlugInBundle()
{
    if (m_close != nullptr)
        m_close();
    if (m_bundle != nullptr)
        CFRelease(m_bundle);
    if (m_module != nullptr)
        dlclose(m_module);
}
} // namespace Host
