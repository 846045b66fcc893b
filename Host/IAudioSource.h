#pragma once

#include <cstdint>
#include <string>

namespace Host
{
// Where the host's audio comes from: interleaved float frames of one or two channels at a fixed
// sample rate, read block by block from the start to the end.
class IAudioSource
{
public:
    virtual ~IAudioSource() = default;

    [[nodiscard]] virtual double GetSampleRate() const = 0;
    // 1 or 2.
    [[nodiscard]] virtual int GetChannelCount() const = 0;
    // The length in frames, as far as the source knows it before reading.
    [[nodiscard]] virtual int64_t GetFrameCount() const = 0;
    // Reads up to `frames` frames into `interleaved` (room for frames * GetChannelCount floats) and
    // answers how many it read: fewer only at the end of the audio or on a read error, 0 after it.
    virtual int Read(float* interleaved, int frames) = 0;
    // Empty unless a read failed: what went wrong.
    [[nodiscard]] virtual const char* GetError() const = 0;
    // Empty unless the source is known to hold less audio than it announces (a file cut short):
    // how much is missing, as a phrase.
    [[nodiscard]] virtual std::string DescribeShortfall() const { return {}; }
};
} // namespace Host
