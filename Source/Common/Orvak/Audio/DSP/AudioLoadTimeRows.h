#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Audio::DSP
{
// The audio engine's rows of the module's load-time table: for now the rows of the transfer functions'
// own list (Algorithm::GetAlgorithmLoadTimeRows), so that a module takes the whole engine in one list.
// The product's rows (its description) are the product's own list, joined by the module's entry.
[[nodiscard]] Runtime::SLoadTimeRows GetAudioLoadTimeRows();
} // namespace Orvak::Audio::DSP
