#include "Platform/CoreFoundation/CFBundle.h"

#include "Platform/CoreFoundation/CFObject.h"

#include <algorithm>
#include <mutex>
#include <vector>

struct SCFBundle final : Platform::CoreFoundation::CObject
{
    SCFBundle(std::string folder, std::string identifier)
        : path(std::move(folder))
        , identifierText(std::move(identifier))
    {
    }
    ~SCFBundle() override;

    const std::string path;
    const std::string identifierText;
};

namespace
{
struct SRegistry
{
    std::mutex lock;
    std::vector<SCFBundle*> bundles;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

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

SCFBundle::~SCFBundle()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.bundles.erase(std::remove(registry.bundles.begin(), registry.bundles.end(), this), registry.bundles.end());
}

CFBundleRef CFBundleGetBundleWithIdentifierText(const std::string& identifier)
{
    return FindBundle([&](const SCFBundle& bundle) { return bundle.identifierText == identifier; });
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

namespace Platform::CoreFoundation
{
CFBundleRef CreateBundle(const std::string& folder, const std::string& identifier)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const SCFBundle* bundle : registry.bundles)
        if (bundle->path == folder || bundle->identifierText == identifier)
            return nullptr;
    auto* bundle = new SCFBundle(folder, identifier);
    registry.bundles.push_back(bundle);
    return bundle;
}

int CountBundles()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return static_cast<int>(registry.bundles.size());
}
} // namespace Platform::CoreFoundation
