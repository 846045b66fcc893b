#pragma once

#include "Host/IAudioSource.h"

#include <string>

namespace Host
{
// The host's default audio when no file is given: a stereo tone that crosses the whole stereo
// image, so that every output of the analyser moves. It is computed from the frame index alone, so
// that every run, whatever its block length, gets the same samples:
// - 0 to 1 s: the tone on both channels alike (centre, fully correlated);
// - 1 to 5 s: the tone panned at constant power from hard left to hard right (2 s) and back;
// - 5 to 6 s: the tone on both channels with opposite signs (out of phase).
class CGeneratedSignal : public IAudioSource
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr double kToneFrequency = 440.0;
    static constexpr float kAmplitude = 0.5f;
    static constexpr double kIdenticalSeconds = 1.0;
    static constexpr double kSweepSeconds = 4.0;
    static constexpr double kOppositeSeconds = 1.0;

    CGeneratedSignal() = default;

    [[nodiscard]] double GetSampleRate() const override;
    [[nodiscard]] int GetChannelCount() const override;
    [[nodiscard]] int64_t GetFrameCount() const override;
    int Read(float* interleaved, int frames) override;
    [[nodiscard]] const char* GetError() const override;

    // The left and right samples of one frame.
    static void GetFrame(int64_t frame, float& left, float& right);
    // What the signal holds, for the help text: a line ending in ":" and one line per stretch.
    [[nodiscard]] static std::string Describe();

private:
    int64_t m_position = 0;
};
} // namespace Host
