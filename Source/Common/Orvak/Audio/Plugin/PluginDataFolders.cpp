/*
 * Derives the plug-in's data folders from the module that holds this code and creates chains of
 * folders. The two user folder functions share one path computation, and GetUserDataFolder then
 * creates what it names. Paths are built in owning objects and leave through Detach, which makes
 * the caller their owner.
 */
#include "Orvak/Audio/Plugin/PluginDataFolders.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/System/CFilePath.h"
#include "Orvak/System/CModuleInfo.h"
#include "Orvak/System/GetPreferencesFolder.h"

#include <memory>

namespace Orvak::Audio::Plugin
{
namespace
{
using CText = std::unique_ptr<char[]>;

System::CModuleInfo GetPluginModule()
{
    // An address inside this code selects its module; in a plug-in that is the plug-in's library,
    // not the host's executable.
    return System::CModuleInfo::GetCurrentModule(reinterpret_cast<const void*>(&GetSharedDataFolder));
}

CText GetModuleNameWithoutExtension()
{
    const System::CModuleInfo module = GetPluginModule();
    const System::CFilePath file(module.GetFileName());
    return CText(file.GetFileNameWithoutExtension());
}

} // namespace

char* GetSharedDataFolder()
{
    const System::CModuleInfo module = GetPluginModule();
    // An unknown path still returns an allocated, empty text, so the caller frees the result the
    // same way in both cases.
    if (module.GetPath()[0] == '\0')
        return System::CFilePath().Detach();
    const System::CFilePath modulePath(module.GetPath());
    const CText folder(modulePath.GetFolder());
    const CText name(System::CFilePath(module.GetFileName()).GetFileNameWithoutExtension());
    Core::CCharString result(folder.get());
    result.Append(name.get(), false);
    result.Append(" data", false);
    return result.Detach();
}

// The preferences folder of a new account may not exist yet.
bool CreateFolderWithParents(const char* path)
{
    System::CFilePath normalized(path);
    normalized.Normalize();
    Core::CCharString level(normalized.GetString());
    // Starting at 1 skips a leading slash: "/a/b/c" creates "/a", then "/a/b", and the return line
    // creates "/a/b/c".
    for (int slash = level.Find('/', 1); slash > 0; slash = level.Find('/', slash + 1))
    {
        Core::CCharString parent;
        parent.AssignLeft(level, slash, true);
        // Results are ignored here: a parent may well exist already, and the last level alone
        // decides the return value.
        System::CFilePath::CreateFolder(parent.GetString());
    }
    return System::CFilePath::CreateFolder(level.GetString());
}

char* GetUserDataFolderPath(const char* makerFolderName)
{
    char* preferences = nullptr;
    System::GetPreferencesFolder(preferences);
    const CText owned(preferences);
    if (!preferences)
        return nullptr;
    const CText moduleName = GetModuleNameWithoutExtension();
    System::CFilePath path(preferences);
    path.Append(makerFolderName);
    path.Append(moduleName.get());
    return path.Detach();
}

char* GetUserDataFolder(const char* makerFolderName)
{
    char* path = GetUserDataFolderPath(makerFolderName);
    // Null means no preferences folder and is passed on with nothing created.
    if (path)
        CreateFolderWithParents(path);
    return path;
}

char* CreateFolderPath(const char* base, const char* firstPart, const char* secondPart)
{
    System::CFilePath path(base);
    if (path.GetString()[0] != '\0')
        CreateFolderWithParents(path.GetString());
    path.Append(firstPart);
    System::CFilePath::CreateFolder(path.GetString());
    path.Append(secondPart);
    System::CFilePath::CreateFolder(path.GetString());
    return path.Detach();
}
} // namespace Orvak::Audio::Plugin
