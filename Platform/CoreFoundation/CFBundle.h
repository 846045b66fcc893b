#pragma once

#include "Platform/CoreFoundation/CFBase.h"

#include <string>

// A bundle is a folder on disk with an identifier. Bundles are kept in one registry of the process,
// found by identifier or by path, and live as long as someone holds a reference.
struct SCFBundle;
typedef SCFBundle* CFBundleRef;

// The registered bundle with that identifier or folder; null when none. No reference is added.
CFBundleRef CFBundleGetBundleWithIdentifierText(const std::string& identifier);
CFBundleRef CFBundleGetBundleWithPath(const std::string& folder);

// The bundle's identifier and folder, empty for null.
std::string CFBundleGetIdentifierText(CFBundleRef bundle);
std::string CFBundleGetPath(CFBundleRef bundle);

namespace Platform::CoreFoundation
{
// Registers a bundle for a folder and an identifier and answers it with one reference, which the
// caller releases. An identifier or folder that is already registered answers null.
[[nodiscard]] CFBundleRef CreateBundle(const std::string& folder, const std::string& identifier);

// The number of registered bundles (for tests).
[[nodiscard]] int CountBundles();
} // namespace Platform::CoreFoundation
