#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <cstddef>
#include <vector>

// The mouse, played from a script: every read of the button takes the next scripted state and every
// read of the position the next scripted place, so that a tracking loop sees the user's gesture step
// by step. Past the end of its script the button is up and the mouse stays where it was last.

// Whether the button is down. StillDown answers the same: there is no event queue to tell them apart.
[[nodiscard]] Boolean Button();
[[nodiscard]] Boolean StillDown();
// The mouse in the current port's local coordinates (screen coordinates without a port).
void GetMouse(Point* where);

namespace Platform::Carbon
{
// Replaces the script: button states and places on the screen, each read in order.
void ScriptMouse(const std::vector<bool>& buttons, const std::vector<Point>& places);
// The reads left in the script.
[[nodiscard]] size_t CountScriptedButtonReads();
[[nodiscard]] size_t CountScriptedPlaceReads();
} // namespace Platform::Carbon
