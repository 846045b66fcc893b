#pragma once

#include "Platform/CoreFoundation/CFBase.h"
#include "Platform/CoreFoundation/CFURL.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A bundle is a folder with an identifier. Bundles are kept in one registry of the process, found by
// identifier or by path, and live as long as someone holds a reference. A bundle's executable is an
// in-process table of functions by name; a bundle without a table (a plain folder) has none to load.
struct SCFBundle;
typedef SCFBundle* CFBundleRef;

// The registered bundle with that identifier or folder; null when none. No reference is added.
CFBundleRef CFBundleGetBundleWithIdentifierText(const std::string& identifier);
CFBundleRef CFBundleGetBundleWithPath(const std::string& folder);
// The same by identifier string; the lookup is recorded.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);

// The bundle's identifier and folder, empty for null.
std::string CFBundleGetIdentifierText(CFBundleRef bundle);
std::string CFBundleGetPath(CFBundleRef bundle);

// The host program's own bundle (null until a test or the host sets one); not retained.
CFBundleRef CFBundleGetMainBundle();
// A new URL of the bundle's folder; null for null.
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
// The registered bundle at the URL's path with a reference added, or a new bundle without executable
// for a folder on disk; null otherwise. The lookup is recorded.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef url);

// Loading succeeds for a bundle with a function table and counts the loads; unloading ends them.
unsigned char CFBundleLoadExecutable(CFBundleRef bundle);
void CFBundleUnloadExecutable(CFBundleRef bundle);
unsigned char CFBundleIsExecutableLoaded(CFBundleRef bundle);
// The function of that name in a loaded bundle, or null; the lookup is recorded.
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name);

namespace Platform::CoreFoundation
{
// Registers a bundle for a folder and an identifier and answers it with one reference, which the
// caller releases. An identifier or folder that is already registered answers null. An empty
// identifier registers the bundle by path only.
[[nodiscard]] CFBundleRef CreateBundle(const std::string& folder, const std::string& identifier);

// Gives the bundle an executable: its functions by name, and an action run at each load.
void SetBundleFunctions(CFBundleRef bundle, std::map<std::string, void*> functions,
    std::function<void()> onLoad = nullptr);
// The number of loads not yet unloaded.
[[nodiscard]] int CountBundleLoads(CFBundleRef bundle);

// Makes a bundle the main bundle (null for none); the caller keeps it alive.
void SetMainBundle(CFBundleRef bundle);

// The lookups made so far, each as "identifier <id>", "fsref <path>", "create <path>" or
// "function <name>"; taking them clears the record.
[[nodiscard]] std::vector<std::string> TakeLookups();

// The number of registered bundles (for tests).
[[nodiscard]] int CountBundles();
} // namespace Platform::CoreFoundation
