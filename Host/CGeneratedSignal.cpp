/*
 * Computes a stereo test signal from the frame index and hands it out in blocks. Read clips each
 * request to what remains, fills it through GetFrame and advances m_position, the only state;
 * GetFrame chooses the stretch and scales the shared tone for each channel. Describe builds its
 * text from the same constants, so text and samples stay in step.
 */
#include "Host/CGeneratedSignal.h"

#include <cmath>
#include <cstdio>

namespace Host
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfSqrt2 = 0.70710678118654752440;

int64_t FramesOf(double seconds)
{
    return static_cast<int64_t>(seconds * CGeneratedSignal::kSampleRate);
}

// The tone at a frame. The phase is reduced in integers first, so that late frames lose no precision.
double Tone(int64_t frame)
{
    // Whole cycles drop out before the sine: frame 110 gives 48400, reduced to 400, so the angle
    // stays below one turn however late the frame.
    const int64_t rate = static_cast<int64_t>(CGeneratedSignal::kSampleRate);
    const int64_t cycles = (frame * static_cast<int64_t>(CGeneratedSignal::kToneFrequency)) % rate;
    return CGeneratedSignal::kAmplitude * std::sin(2.0 * kPi * static_cast<double>(cycles) / static_cast<double>(rate));
}
} // namespace

double CGeneratedSignal::GetSampleRate() const
{
    return kSampleRate;
}

int CGeneratedSignal::GetChannelCount() const
{
    return 2;
}

int64_t CGeneratedSignal::GetFrameCount() const
{
    return FramesOf(kSweepSeconds) + FramesOf(kIdenticalSeconds) + FramesOf(kOppositeSeconds);
}

int CGeneratedSignal::Read(float* interleaved, int frames)
{
    const int64_t left = GetFrameCount() - m_position;
    // The comparison is made in 64 bits, and the remainder is narrowed only once it is known to be
    // below frames. At the end the count is 0, as it is for a zero or negative request.
    const int count = frames <= 0 ? 0 : (left < frames ? static_cast<int>(left) : frames);
    for (int i = 0; i < count; ++i)
        GetFrame(m_position + i, interleaved[2 * i], interleaved[2 * i + 1]);
    m_position += count;
    return count;
}

const char* CGeneratedSignal::GetError() const
{
    return "";
}

void CGeneratedSignal::GetFrame(int64_t frame, float& left, float& right)
{
    const double tone = Tone(frame);
    const int64_t sweepStart = FramesOf(kIdenticalSeconds);
    const int64_t sweep = FramesOf(kSweepSeconds);
    if (frame < sweepStart)
    {
        // The same gain that the pan gives at its centre, so the power matches the sweep's.
        left = static_cast<float>(tone * kHalfSqrt2);
        right = left;
    }
    else if (frame < sweepStart + sweep)
    {
        // A triangle from 0 (hard left) to 1 (hard right) at half the sweep and back to 0.
        const int64_t half = sweep / 2;
        const int64_t inSweep = frame - sweepStart;
        // With a sweep of 192000 frames, frame 48000 of it gives an angle of a quarter pi and
        // equal gains; frame 96000 gives half pi, hard right. Squared cosine and sine add up to 1,
        // which keeps the power constant.
        const int64_t fromEdge = inSweep < half ? inSweep : sweep - inSweep;
        const double angle = 0.5 * kPi * static_cast<double>(fromEdge) / static_cast<double>(half);
        left = static_cast<float>(tone * std::cos(angle));
        right = static_cast<float>(tone * std::sin(angle));
    }
    else
    {
        left = static_cast<float>(tone * kHalfSqrt2);
        right = -left;
    }
}

std::string CGeneratedSignal::Describe()
{
    const double identicalEnd = kIdenticalSeconds;
    const double sweepEnd = identicalEnd + kSweepSeconds;
    const double oppositeEnd = sweepEnd + kOppositeSeconds;
    char text[320];
    std::snprintf(text, sizeof text,
                  "a %g s stereo signal at %g Hz, a %g Hz tone:\n"
                  "  %g-%g s  on both channels alike\n"
                  "  %g-%g s  panned from hard left to hard right and back\n"
                  "  %g-%g s  on both channels with opposite signs\n",
                  oppositeEnd, kSampleRate, kToneFrequency, 0.0, identicalEnd, identicalEnd, sweepEnd, sweepEnd,
                  oppositeEnd);
    return text;
}
} // namespace Host
