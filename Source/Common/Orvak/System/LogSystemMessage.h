#pragma once

namespace Orvak::System
{
// Writes the text to the system's log, where the user finds it whether or not an editor is open. For
// what the user must learn once, not for traces: every message reaches the user.
void LogSystemMessage(const char* text);
} // namespace Orvak::System
