#include "PlugInLibrary/PlugInEntryPoints.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroup.h"

namespace
{
CFBundleRef g_bundle = nullptr;
CProcessGroupInterface* g_group = nullptr;
} // namespace

PIRoutineLookup* _PI_GetRoutineDescriptor = &LookUpSelectorRoutine;

int32_t NewMachOPlugIn(CFBundleRef bundle)
{
    CFRetain(bundle);
    g_bundle = bundle;
    try
    {
        g_group = CProcessGroup::CreateProcessGroup();
        if (g_group == nullptr)
            return kDAEErrNoProcessGroup;
        g_group->Initialize();
        return 0;
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    catch (...)
    {
        return kDAEErrUnexpected;
    }
}

void CloseMachOPlugIn(void)
{
    try
    {
        if (g_bundle != nullptr)
        {
            // Cleared with the release, so that a second close releases nothing.
            CFBundleRef bundle = g_bundle;
            g_bundle = nullptr;
            CFRelease(bundle);
        }
        if (g_group != nullptr)
        {
            CProcessGroupInterface* group = g_group;
            g_group = nullptr;
            delete group;
        }
    }
    catch (...)
    {
    }
}

CProcessGroupInterface* GetCurrentProcessGroup()
{
    return g_group;
}

CFBundleRef GetLibraryBundle()
{
    return g_bundle;
}
