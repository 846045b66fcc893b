#pragma once

#include "PlugInLibraryBundle/TestGroupScript.h"

class CProcessGroup;

namespace PlugInTest
{
// A process group built from the library's own classes, as a product builds its group: types
// "Stereo" (key 0, 2 in, 2 out, 'ster'), "Surround" (key 7, not yet enabled, 'srnd') and "Mono"
// (key 0, 1 in, 1 out, 'mono'), whose processes have three controls "Gain 1" to "Gain 3" from -10 to
// 10. The script tells a type to fail its creation and records what the group ended.
[[nodiscard]] CProcessGroup* NewTestProductGroup(STestGroupScript& script);
} // namespace PlugInTest
