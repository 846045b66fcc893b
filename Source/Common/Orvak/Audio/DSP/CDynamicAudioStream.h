#pragma once

#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Audio::DSP
{
// A channel that owns its samples in a growable buffer (stride 1), kept by value in collections:
// the bypass manager's scratch outputs. Resizing to the block length each block reuses the storage
// once it is large enough, so steady blocks allocate nothing.
class CDynamicAudioStream : public virtual IAudioStream
{
public:
    using SampleVector = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream&) = default;
    // Takes the source's sample count, reallocating only when it exceeds the capacity or falls more
    // than one sample below it, then copies the samples in one block.
    CDynamicAudioStream& operator=(const CDynamicAudioStream& source);
    ~CDynamicAudioStream() = default;

    // Null while the capacity is 0.
    [[nodiscard]] const float* GetSamples() const override;
    [[nodiscard]] float* GetSamples() override;
    [[nodiscard]] int GetFrameCount() const override;
    [[nodiscard]] int GetStride() const override;

    // Sets the sample count; the first samples survive a reallocation, new ones read 0.
    void Resize(int frameCount, bool allowShrink);
    [[nodiscard]] int GetCapacity() const { return m_samples.GetCapacity(); }

private:
    SampleVector m_samples;
};
} // namespace Orvak::Audio::DSP
