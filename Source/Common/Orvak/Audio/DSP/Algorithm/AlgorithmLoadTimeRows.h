#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Audio::DSP::Algorithm
{
// The transfer functions' rows of the module's load-time table: the envelope transform's
// object-factory registrations. A module that links the audio engine takes them with the engine's
// rows (GetAudioLoadTimeRows); this list serves code that links the transfer functions alone.
[[nodiscard]] Runtime::SLoadTimeRows GetAlgorithmLoadTimeRows();
} // namespace Orvak::Audio::DSP::Algorithm
