/*
 * Passes on the transfer functions' row list as the whole engine's list, adding nothing.
 */
#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"

#include "Orvak/Audio/DSP/Algorithm/AlgorithmLoadTimeRows.h"

namespace Orvak::Audio::DSP
{
Runtime::SLoadTimeRows GetAudioLoadTimeRows()
{
    return Algorithm::GetAlgorithmLoadTimeRows();
}
} // namespace Orvak::Audio::DSP
