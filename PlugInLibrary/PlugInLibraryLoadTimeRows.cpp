/*
 * Builds one constant row that pairs RegisterViewTypes with UnregisterViewTypes, and wraps that
 * static array for the caller through a single accessor.
 */
#include "PlugInLibrary/PlugInLibraryLoadTimeRows.h"

#include "PlugInLibrary/ViewTypes.h"

namespace
{
constexpr Orvak::Runtime::SLoadTimeRow kPlugInLibraryRows[] = {
    Orvak::Runtime::LoadTimeRoutines(Orvak::Runtime::ELoadTimeRow::HostPlugInLibrary, &RegisterViewTypes,
                                     &UnregisterViewTypes),
};
} // namespace

Orvak::Runtime::SLoadTimeRows GetPlugInLibraryLoadTimeRows()
{
    return Orvak::Runtime::MakeLoadTimeRows(kPlugInLibraryRows);
}
