#pragma once

namespace Orvak::System
{
// The user's "Preferences" folder, inside the user's configuration folder
// (${XDG_CONFIG_HOME:-$HOME/.config}/Preferences): an array-new path that the caller frees, or null
// when the user has no such place. The folder is not created.
void GetPreferencesFolder(char*& folder);
} // namespace Orvak::System
