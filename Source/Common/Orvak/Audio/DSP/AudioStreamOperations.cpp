/*
 * Copies, cross-fades and clears strided channels in place. The copy and the fade read their
 * sources through ReadChannel, which makes a missing pointer look like a channel of zeros, while
 * each write is guarded by a check of the destination pointer. The vector forms of both work on
 * the leading channels that all their arguments have. The fade's progress lives in the caller's
 * mix variable, which carries it from one block to the next.
 */
#include "Orvak/Audio/DSP/AudioStreamOperations.h"

#include <cstddef>

namespace Orvak::Audio::DSP
{
namespace
{
// The one zero that stands for the samples of a channel that has no read pointer.
const float kSilence = 0.0f;

struct ReadChannel
{
    const float* samples;
    std::ptrdiff_t stride;

    explicit ReadChannel(const IAudioStream& stream)
        : samples(stream.GetSamples()), stride(stream.GetStride())
    {
        if (samples == nullptr)
        {
            // With a stride of 0 every index lands on the one zero, so a read of any length stays
            // in bounds.
            samples = &kSilence;
            stride = 0;
        }
    }

    float operator[](int i) const { return samples[i * stride]; }
};

float StepMix(float mix, float increment)
{
    // Limiting at both ends makes the fade land on exactly 0 or 1, which the exact comparisons at
    // the end of CrossFadeStreams rely on: 0.75 stepped by 0.5 becomes 1, not 1.25.
    float next = mix + increment;
    if (next > 1.0f)
        next = 1.0f;
    if (next < 0.0f)
        next = 0.0f;
    return next;
}

int SmallerCount(int a, int b)
{
    return a < b ? a : b;
}
} // namespace

void CopyStream(const IAudioStream& source, IAudioStream& destination, int frames)
{
    float* const to = destination.GetSamples();
    if (to == nullptr)
        return;
    const std::ptrdiff_t toStride = destination.GetStride();
    // The same pointer and stride mean the same samples, so copying would change nothing.
    if (source.GetSamples() == to && source.GetStride() == toStride)
        return;
    const ReadChannel from(source);
    for (int i = 0; i < frames; ++i)
        to[i * toStride] = from[i];
}

void CopyStreams(const Containers::IConstVector<IAudioStream>& sources,
                 Containers::IVector<IAudioStream>& destinations, int frames)
{
    const int count = SmallerCount(sources.GetCount(), destinations.GetCount());
    for (int c = 0; c < count; ++c)
        CopyStream(sources.GetItem(c), destinations.GetItem(c), frames);
}

bool CrossFadeStreams(const Containers::IConstVector<IAudioStream>& a,
                      const Containers::IConstVector<IAudioStream>& b,
                      Containers::IVector<IAudioStream>& out, int frames, float& mix, float increment)
{
    const int count = SmallerCount(SmallerCount(a.GetCount(), b.GetCount()), out.GetCount());
    if (frames > 0 && count > 0)
    {
        float reached = mix;
        for (int c = 0; c < count; ++c)
        {
            const ReadChannel dry(a.GetItem(c));
            const ReadChannel wet(b.GetItem(c));
            IAudioStream& target = out.GetItem(c);
            float* const to = target.GetSamples();
            const std::ptrdiff_t toStride = target.GetStride();
            // Each channel restarts from the block's initial mix, which is why mix itself is
            // stored only after the loop; updating it here would start the second channel where
            // the first ended.
            float m = mix;
            for (int j = 0; j < frames; ++j)
            {
                // Both reads come before the write, so the output may be the dry or the wet input.
                const float x = dry[j];
                const float y = wet[j];
                if (to != nullptr)
                    to[j * toStride] = x + (y - x) * m;
                // The step is taken even without a write pointer, so the final mix is right
                // whichever channel comes last. From 0 with an increment of 0.25, four samples use
                // 0, 0.25, 0.5 and 0.75, and 1 is stored.
                m = StepMix(m, increment);
            }
            reached = m;
        }
        mix = reached;
    }
    // Without a channel or a frame this still reports on the mix as it was passed in.
    return mix != 0.0f && mix != 1.0f;
}

void ClearStreams(Containers::IVector<IAudioStream>& streams)
{
    const int count = streams.GetCount();
    for (int c = 0; c < count; ++c)
    {
        IAudioStream& stream = streams.GetItem(c);
        float* const to = stream.GetSamples();
        // One channel without a write pointer must not keep the later ones from being cleared.
        if (to == nullptr)
            continue;
        const std::ptrdiff_t stride = stream.GetStride();
        const int frames = stream.GetFrameCount();
        for (int i = 0; i < frames; ++i)
            to[i * stride] = 0.0f;
    }
}
} // namespace Orvak::Audio::DSP
