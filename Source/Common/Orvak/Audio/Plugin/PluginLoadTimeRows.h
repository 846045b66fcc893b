#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Audio::Plugin
{
// The plug-in framework's rows of the module's load-time table: the default settings' type name, the
// cache of shared models with the readers of the plug-in's model files, and the MIDI CC setting's
// registration.
[[nodiscard]] Runtime::SLoadTimeRows GetPluginLoadTimeRows();
} // namespace Orvak::Audio::Plugin
