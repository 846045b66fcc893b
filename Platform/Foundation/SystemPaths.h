#pragma once

#include <string>

namespace Platform::Foundation
{
// The absolute path of the running program's file; false when the system does not tell.
bool GetExecutablePath(std::string& path);

// The loaded image (the program or a shared library) whose mapping holds the address: its load
// address and its file path. The main program's path is its real file, never argv[0]; a library
// loaded by a relative path comes back absolute. False, with nothing written, for an address that
// belongs to no loaded image (null included).
bool FindLoadedImage(const void* address, void*& base, std::string& path);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
// False when neither is set. The folder need not exist.
bool GetUserConfigFolder(std::string& folder);
} // namespace Platform::Foundation
