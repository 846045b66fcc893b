#pragma once

namespace Orvak::Audio::DSP
{
// One channel of float samples. Sample i lies at GetSamples() + i * GetStride(); a stride of 0 makes
// every sample of the channel read the same float. Streams are views handed around by reference for
// the length of one block, never deleted through this interface.
class IAudioStream
{
public:
    // Read pointer: the first sample of the channel.
    [[nodiscard]] virtual const float* GetSamples() const = 0;
    // Write pointer: the first sample, or null when the channel cannot be written.
    [[nodiscard]] virtual float* GetSamples() = 0;
    [[nodiscard]] virtual int GetFrameCount() const = 0;
    // Distance between consecutive samples, in floats.
    [[nodiscard]] virtual int GetStride() const = 0;

protected:
    ~IAudioStream() = default;
};
} // namespace Orvak::Audio::DSP
