#include "PlugInLibrary/PlugInEntryPoints.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/LibraryState.h"

PIRoutineLookup* _PI_GetRoutineDescriptor = &LookUpSelectorRoutine;

int32_t NewMachOPlugIn(CFBundleRef bundle)
{
    CFRetain(bundle);
    SetLibraryBundle(bundle);
    try
    {
        CProcessGroupInterface* group = CProcessGroup::CreateProcessGroup();
        SetCurrentProcessGroup(group);
        if (group == nullptr)
            return kDAEErrNoProcessGroup;
        group->Initialize();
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
        // The group goes first: instances still open when the host closes the bundle hold its
        // resource map, which the group can close only while the bundle is known.
        if (CProcessGroupInterface* group = GetCurrentProcessGroup())
        {
            SetCurrentProcessGroup(nullptr);
            delete group;
        }
        if (CFBundleRef bundle = GetLibraryBundle())
        {
            // Cleared with the release, so that a second close releases nothing.
            SetLibraryBundle(nullptr);
            CFRelease(bundle);
        }
    }
    catch (...)
    {
    }
}
