#pragma once

#include "Orvak/Containers/IVector.h"

#include <cstdint>

namespace Orvak::Audio::DSP
{
class IAudioStream;
class IParamsVariations;

// One audio block on its way to a filter. The caller owns the record and everything it points to;
// the filter borrows them for the length of the call. Blocks derived from this one (the bypass
// manager's, the silent path's) copy every field they do not replace, the reserved word included.
struct CProcessBlock
{
    // One stream per audio input channel; may be null.
    Containers::IVector<IAudioStream>* inputs = nullptr;
    // One stream per audio output channel; may be null.
    Containers::IVector<IAudioStream>* outputs = nullptr;
    // Samples per channel in this block.
    int frameCount = 0;
    // The input parameter values of the block; may be null.
    IParamsVariations* variations = nullptr;
    // Zero from the host adapter; carried along and never read.
    uint32_t reserved = 0;
};
} // namespace Orvak::Audio::DSP
