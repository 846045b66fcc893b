/*
 * Keeps two process-wide pointers, both null until set; nothing here retains, releases or checks
 * what they point to.
 */
#include "PlugInLibrary/LibraryState.h"

namespace
{
CFBundleRef g_bundle = nullptr;
CProcessGroupInterface* g_group = nullptr;
} // namespace

CProcessGroupInterface* GetCurrentProcessGroup()
{
    return g_group;
}

CFBundleRef GetLibraryBundle()
{
    return g_bundle;
}

void SetCurrentProcessGroup(CProcessGroupInterface* group)
{
    g_group = group;
}

void SetLibraryBundle(CFBundleRef bundle)
{
    g_bundle = bundle;
}
