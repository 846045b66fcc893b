#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

// The engine's connection service as the plug-in hands it to the engine with every process record:
// one table for the process, whose calls go to the engine's functions.
[[nodiscard]] const SFicConnectionsAPI* GetConnectionsAPI();

// Switching a process's talkers (outputs) and listeners (inputs, and the extra input when it has
// one) on or off through the record's service. -7103 counts as success. A failing port undoes the
// ports switched before it, and itself, and its code is answered. Listeners being switched back on
// skip the inputs the record reports as connected.
int32_t DeactivateTalkers(SConversantInfo& info);
int32_t ReactivateTalkers(SConversantInfo& info);
int32_t DeactivateListeners(SConversantInfo& info);
int32_t ReactivateListeners(SConversantInfo& info);
