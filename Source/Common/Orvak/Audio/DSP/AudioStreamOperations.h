#pragma once

#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Containers/IVector.h"

// Copy, cross-fade and clear of channels, in place and without allocating, for the render path.
// `frames` is trusted: it must not exceed the frame count of any stream it is applied to.
namespace Orvak::Audio::DSP
{
// Copies `frames` samples at each stream's stride. A destination without a write pointer is left
// alone; a source without a read pointer gives zeros; a stream copied onto itself is not touched.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int frames);

// CopyStream for each channel present in both vectors; the other channels are untouched.
void CopyStreams(const Containers::IConstVector<IAudioStream>& sources,
                 Containers::IVector<IAudioStream>& destinations, int frames);

// Writes a + (b - a) * m to `out` for each channel present in all three vectors, starting every
// channel from `mix` and stepping m by `increment` after each sample, limited to [0, 1]: all channels
// fade in step. Stores the final m back in `mix` (unchanged without a channel or a frame) and returns
// true while the fade is under way, that is while mix is neither 0 nor 1. A missing read pointer
// reads zeros; a channel of `out` without a write pointer is skipped.
bool CrossFadeStreams(const Containers::IConstVector<IAudioStream>& a,
                      const Containers::IConstVector<IAudioStream>& b,
                      Containers::IVector<IAudioStream>& out, int frames, float& mix, float increment);

// Zeroes every writable stream over its own frame count, whatever the block length.
void ClearStreams(Containers::IVector<IAudioStream>& streams);
} // namespace Orvak::Audio::DSP
