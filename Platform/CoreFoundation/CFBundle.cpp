/*
 * Keeps a process-wide registry of bundles and lets callers find them, load them and look up
 * functions by name. CreateBundle registers a bundle, SetBundleFunctions gives it an executable,
 * and CFBundleLoadExecutable must succeed before function lookups can. The registry holds plain
 * pointers without references, so a bundle takes itself out when its last reference goes. One
 * mutex guards the list, the main bundle and the executables' state; it is not recursive, so code
 * holding it must not call back into functions that take it.
 */
#include "Platform/CoreFoundation/CFBundle.h"

#include "Platform/CoreFoundation/CFLookups.h"
#include "Platform/CoreFoundation/CFObject.h"

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <vector>

struct SCFBundle final : Platform::CoreFoundation::CObject
{
    SCFBundle(std::string folder, std::string identifier)
        : path(std::move(folder))
        , identifierText(std::move(identifier))
    {
    }
    ~SCFBundle() override;

    // Path and identifier are const, so they can be read without the registry's lock.
    const std::string path;
    const std::string identifierText;
    // The executable, guarded by the registry's lock.
    bool hasExecutable = false;
    std::map<std::string, void*> functions;
    std::function<void()> onLoad;
    // Raised by each successful load and lowered by unload; functions can be looked up while it is
    // above 0.
    int loads = 0;
};

namespace
{
struct SRegistry
{
    std::mutex lock;
    std::vector<SCFBundle*> bundles;
    CFBundleRef mainBundle = nullptr;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

// The match runs with the lock held, so it must not call the registry's functions. The first match
// in order of registration wins.
template <typename Match>
CFBundleRef FindBundle(Match match)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (SCFBundle* bundle : registry.bundles)
        if (match(*bundle))
            return bundle;
    return nullptr;
}
} // namespace

// Runs from the last CFRelease and takes the lock, so the last reference must not be dropped while
// holding it. Clearing `mainBundle` here keeps it from pointing at a destroyed bundle.
SCFBundle::~SCFBundle()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.bundles.erase(std::remove(registry.bundles.begin(), registry.bundles.end(), this), registry.bundles.end());
    if (registry.mainBundle == this)
        registry.mainBundle = nullptr;
}

CFBundleRef CFBundleGetBundleWithIdentifierText(const std::string& identifier)
{
    // Bundles registered by path alone have an empty identifier, and an empty search would match
    // the first of them.
    if (identifier.empty())
        return nullptr;
    return FindBundle([&](const SCFBundle& bundle) { return bundle.identifierText == identifier; });
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier)
{
    const std::string text = CFStringGetText(identifier);
    Platform::CoreFoundation::RecordLookup("identifier " + text);
    return CFBundleGetBundleWithIdentifierText(text);
}

CFBundleRef CFBundleGetBundleWithPath(const std::string& folder)
{
    return FindBundle([&](const SCFBundle& bundle) { return bundle.path == folder; });
}

std::string CFBundleGetIdentifierText(CFBundleRef bundle)
{
    return bundle != nullptr ? bundle->identifierText : std::string();
}

std::string CFBundleGetPath(CFBundleRef bundle)
{
    return bundle != nullptr ? bundle->path : std::string();
}

CFBundleRef CFBundleGetMainBundle()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.mainBundle;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
    if (bundle == nullptr)
        return nullptr;
    CFStringRef path = CFStringCreateWithCString(nullptr, bundle->path.c_str(), kCFStringEncodingMacRoman);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, true);
    // Gives back the temporary string made above; the caller receives just the URL.
    CFRelease(path);
    return url;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef url)
{
    if (url == nullptr)
        return nullptr;
    const std::string path = CFURLGetPathText(url);
    Platform::CoreFoundation::RecordLookup("create " + path);
    {
        // The lock covers this block alone, because CreateBundle below takes it again and would
        // otherwise block forever.
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        for (SCFBundle* bundle : registry.bundles)
            if (bundle->path == path)
            {
                // The reference is added under the lock, together with the search that found the
                // bundle.
                bundle->Retain();
                return bundle;
            }
    }
    struct stat status;
    // A path that is not yet registered must be an existing folder; a registered one was answered
    // above without looking at the disk.
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    return Platform::CoreFoundation::CreateBundle(path, std::string());
}

unsigned char CFBundleLoadExecutable(CFBundleRef bundle)
{
    if (bundle == nullptr)
        return false;
    std::function<void()> onLoad;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        if (!bundle->hasExecutable)
            return false;
        ++bundle->loads;
        // The action is copied under the lock and run after it is released, so it may itself call
        // functions that take the lock. The load is already counted by then, so the action can
        // look up the bundle's functions. It runs at every load, not just the first.
        onLoad = bundle->onLoad;
    }
    if (onLoad)
        onLoad();
    return true;
}

void CFBundleUnloadExecutable(CFBundleRef bundle)
{
    if (bundle == nullptr)
        return;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Stops at 0, so a surplus unload has no effect on later loads: load, unload, unload, load
    // leaves the count at 1.
    if (bundle->loads > 0)
        --bundle->loads;
}

unsigned char CFBundleIsExecutableLoaded(CFBundleRef bundle)
{
    return Platform::CoreFoundation::CountBundleLoads(bundle) > 0;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name)
{
    if (bundle == nullptr || name == nullptr)
        return nullptr;
    // Recorded before the load check, so lookups that find nothing show up as well.
    Platform::CoreFoundation::RecordLookup("function " + CFStringGetText(name));
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (bundle->loads == 0)
        return nullptr;
    const auto function = bundle->functions.find(CFStringGetText(name));
    return function != bundle->functions.end() ? function->second : nullptr;
}

namespace Platform::CoreFoundation
{
CFBundleRef CreateBundle(const std::string& folder, const std::string& identifier)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Folders must differ, and so must identifiers unless empty: two bundles without an identifier
    // can both be registered when their folders differ.
    for (const SCFBundle* bundle : registry.bundles)
        if (bundle->path == folder || (!identifier.empty() && bundle->identifierText == identifier))
            return nullptr;
    auto* bundle = new SCFBundle(folder, identifier);
    registry.bundles.push_back(bundle);
    return bundle;
}

void SetBundleFunctions(CFBundleRef bundle, std::map<std::string, void*> functions, std::function<void()> onLoad)
{
    if (bundle == nullptr)
        return;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Replaces an earlier table and action as a whole but leaves the load count alone, so a bundle
    // that is already loaded answers from the new table at once.
    bundle->hasExecutable = true;
    bundle->functions = std::move(functions);
    bundle->onLoad = std::move(onLoad);
}

int CountBundleLoads(CFBundleRef bundle)
{
    if (bundle == nullptr)
        return 0;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return bundle->loads;
}

// Stores the pointer without a reference; the bundle's destructor resets it to null.
void SetMainBundle(CFBundleRef bundle)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.mainBundle = bundle;
}

int CountBundles()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return static_cast<int>(registry.bundles.size());
}
} // namespace Platform::CoreFoundation
