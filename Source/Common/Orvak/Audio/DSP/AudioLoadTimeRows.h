#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Audio::DSP
{
// The audio engine's rows of the module's load-time table: the analyser's parameter and curve
// descriptions (the product description's row), and the rows of the transfer functions' own list
// (Algorithm::GetAlgorithmLoadTimeRows), so that a module takes the whole engine in one list.
[[nodiscard]] Runtime::SLoadTimeRows GetAudioLoadTimeRows();
} // namespace Orvak::Audio::DSP
