#pragma once

#include "PlugInLibraryBundle/TestGroupScript.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostInterface.h"

namespace PlugInTest
{
typedef int32_t NewMachOPlugInProc(CFBundleRef bundle);
typedef void CloseMachOPlugInProc(void);

// The test plug-in bundle, loaded once for the whole run as a host loads a plug-in: its entry points,
// its routine lookup and the test hooks it exports. A field is null when the bundle lacks it.
struct SLoadedTestBundle
{
    void* module = nullptr;
    NewMachOPlugInProc* newPlugIn = nullptr;
    CloseMachOPlugInProc* closePlugIn = nullptr;
    PIRoutineLookup* lookup = nullptr;
    PlugInTestBundleSetScript* setScript = nullptr;
    PlugInTestBundleSetHostVersion* setHostVersion = nullptr;
    const SBundlePlatform* platform = nullptr;
};

[[nodiscard]] const SLoadedTestBundle& LoadedTestBundle();
} // namespace PlugInTest
