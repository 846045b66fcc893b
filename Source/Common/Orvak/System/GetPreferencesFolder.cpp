/*
 * Appends "Preferences" to the user's configuration folder and hands the path to the caller.
 */
#include "Orvak/System/GetPreferencesFolder.h"

#include "Orvak/System/CFilePath.h"
#include "Platform/Foundation/SystemPaths.h"

#include <string>

namespace Orvak::System
{
void GetPreferencesFolder(char*& folder)
{
    // Nulled first, so the early return below reports failure.
    folder = nullptr;
    std::string configFolder;
    if (!Platform::Foundation::GetUserConfigFolder(configFolder))
        return;
    CFilePath path(configFolder.c_str());
    path.Append("Preferences");
    folder = path.Detach();
}
} // namespace Orvak::System
