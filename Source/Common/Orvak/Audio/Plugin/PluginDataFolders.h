#pragma once

namespace Orvak::Audio::Plugin
{
// The folders of the module that holds the plug-in's code. Each returns an array-new text that the
// caller frees with delete[].

// The module's folder joined with the module's file name cut before its last '.', followed by
// " data": ".../My.Plugin.x" gives ".../My.Plugin data". Empty when the module's path is unknown.
[[nodiscard]] char* GetSharedDataFolder();

// The user's preferences folder, then the maker folder, then the module's name without extension,
// each created on the way (CreateFolderPath). Null when the user has no preferences folder.
[[nodiscard]] char* GetUserDataFolder(const char* makerFolderName);

// The same folder's path, nothing created: a run that saves no settings leaves no empty folders.
[[nodiscard]] char* GetUserDataFolderPath(const char* makerFolderName);

// Each missing level of the path, from the root down, readable only by its owner; false when the
// last level is no folder after it.
bool CreateFolderWithParents(const char* path);

// Creates the base folder (with any missing parent), then base/firstPart, then base/firstPart/
// secondPart, each readable only by its owner; folders that exist are fine and failures are left
// to whoever writes there. Returns the last path.
[[nodiscard]] char* CreateFolderPath(const char* base, const char* firstPart, const char* secondPart);
} // namespace Orvak::Audio::Plugin
