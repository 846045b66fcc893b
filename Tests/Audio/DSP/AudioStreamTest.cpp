/*
 * Exercises audio streams and the free functions that copy, cross-fade and clear them. Most
 * operation tests build guarded buffers, run one call on the stream views, then read the raw
 * buffers back, so the expected values do not depend on the stream code being tested. Read-only
 * silent streams and streams without a buffer serve as the edge cases. Allocation counts are taken
 * only after the set-up that has to allocate, because the counter starts from zero when its scope
 * opens.
 */
#include "AllocationCounter.h"

#include "Orvak/Audio/DSP/AudioStreamOperations.h"
#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CDynamicAudioStream.h"
#include "Orvak/Audio/DSP/CEmptyStreams.h"
#include "Orvak/Containers/TDynamicCollection.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvak::Audio::DSP;

namespace
{
// Test data must stay clear of this value: a stray write of exactly this number would look like an
// untouched guard.
constexpr float kGuard = -999.0f;

// Channel buffers with guard samples on both sides, checked after each call, so that a loop running
// past its frames shows.
class Channels
{
public:
    // Counted in samples, not frames: at stride 2 the four samples behind the channel catch an
    // overrun of two frames.
    static constexpr int kGuardCount = 4;

    // The stream vector is built from the array pointer, so m_streams has to stay declared before
    // m_vector: members are initialised in the order of their declaration, whatever this list
    // says.
    Channels(int count, int frames, int stride = 1)
        : m_frames(frames), m_stride(stride), m_streams(new CAudioStream[count]), m_vector(count, m_streams, true)
    {
        m_buffers.resize(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c)
        {
            std::vector<float>& buffer = m_buffers[static_cast<size_t>(c)];
            // The whole buffer starts as guard and only the frame positions are then zeroed, which
            // leaves the gaps between strides marked too. With 4 frames at stride 2 there are 16
            // floats: samples at 4, 6, 8 and 10, guards in the other twelve.
            buffer.assign(static_cast<size_t>(frames * stride + 2 * kGuardCount), kGuard);
            for (int i = 0; i < frames; ++i)
                Sample(c, i) = 0.0f;
            // The stream keeps a raw pointer into the vector, so the buffer must not be resized
            // after this. The length is in samples: 4 frames at stride 2 pass 8, from which the
            // stream derives 4 frames again.
            m_streams[c].SetBuffer(buffer.data(), kGuardCount, frames * stride, stride);
        }
    }

    // Indexes the buffer directly instead of asking the stream, so a wrong offset or stride in the
    // stream shows up as a wrong value.
    float& Sample(int channel, int frame)
    {
        return m_buffers[static_cast<size_t>(channel)][static_cast<size_t>(kGuardCount + frame * m_stride)];
    }

    // Writes a ramp, or a constant when the step is 0. Gaps between strides keep their guard
    // value.
    void Fill(int channel, float first, float step)
    {
        for (int i = 0; i < m_frames; ++i)
            Sample(channel, i) = first + step * static_cast<float>(i);
    }

    // Guard zones and the samples between strides are untouched.
    [[nodiscard]] bool GuardsIntact() const
    {
        for (const std::vector<float>& buffer : m_buffers)
            for (size_t i = 0; i < buffer.size(); ++i)
            {
                // The lower bound is tested first because the indices are unsigned: for i below 4
                // the subtraction would wrap to a huge number.
                const bool inChannel = i >= kGuardCount && i < buffer.size() - kGuardCount &&
                                       (i - kGuardCount) % static_cast<size_t>(m_stride) == 0;
                // Exact comparison is right here, since the guard is stored and never computed.
                if (!inChannel && buffer[i] != kGuard)
                    return false;
            }
        return true;
    }

    CAudioStreams& Streams() { return m_vector; }
    CAudioStream& Stream(int channel) { return m_streams[channel]; }

private:
    int m_frames;
    int m_stride;
    std::vector<std::vector<float>> m_buffers;
    // The same array that m_vector presents; kept as a concrete pointer so that single streams can
    // be set up and handed out.
    CAudioStream* m_streams;
    CAudioStreams m_vector;
};
} // namespace

TEST(CAudioStream, FrameCountFollowsStride)
{
    struct Case
    {
        int length;
        int stride;
        int frames;
    };
    // A partial last frame is dropped (7 samples at stride 2 give 3 frames), and stride 0 takes
    // the length itself as the frame count instead of dividing by it.
    const Case cases[] = {{512, 2, 256}, {512, 0, 512}, {512, 1, 512}, {7, 2, 3}, {0, 1, 0}};
    // One float is enough although the lengths go up to 512: the test asks only for counts and
    // strides and reads no sample.
    float buffer[1] = {};
    for (const Case& c : cases)
    {
        const CAudioStream stream(buffer, 0, c.length, c.stride);
        EXPECT_EQ(stream.GetFrameCount(), c.frames) << "length " << c.length << " stride " << c.stride;
        EXPECT_EQ(stream.GetStride(), c.stride);
    }
}

TEST(CAudioStream, DefaultsAndOffsetIntoInterleavedBuffer)
{
    CAudioStream unset;
    EXPECT_EQ(unset.GetSamples(), nullptr);
    EXPECT_EQ(unset.GetFrameCount(), 0);
    EXPECT_EQ(unset.GetStride(), 1);
    EXPECT_FALSE(unset.OwnsBuffer());

    float stereo[8] = {0, 10, 1, 11, 2, 12, 3, 13};
    // The length is that of the whole interleaved buffer, not what remains after the offset. 8 / 2
    // gives 4 frames at indices 1, 3, 5 and 7, so the last one still lies inside.
    const CAudioStream right(stereo, 1, 8, 2);
    ASSERT_EQ(right.GetFrameCount(), 4);
    const float* samples = right.GetSamples();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(samples[i * right.GetStride()], 10.0f + i);
}

TEST(CAudioStream, OwnedBufferIsFreedWhenReplacedOrDestroyed)
{
    // The sanitizer's leak check fails the test if either owned buffer survives.
    CAudioStream stream(new float[4](), 0, 4, 1, true);
    // Replaces one owned buffer by another: the first has to be freed here.
    stream.SetBuffer(new float[8](), 0, 8, 1, true);
    float borrowed[2] = {};
    // Without the ownership flag the array stays the caller's. It lives on the stack, so freeing
    // it at the next replacement would be an error, while the owned buffer it displaces must go.
    stream.SetBuffer(borrowed, 0, 2, 1);
    EXPECT_EQ(stream.GetSamples(), borrowed);
    stream.SetBuffer(new float[2](), 0, 2, 1, true);
}

TEST(CAudioStreams, NullArrayCountsNothing)
{
    // A count without an array must not be believed, or GetItem would index from null.
    const CAudioStreams none(4, nullptr);
    EXPECT_EQ(none.GetCount(), 0);

    CAudioStream streams[2];
    const CAudioStreams negative(-1, streams);
    EXPECT_EQ(negative.GetCount(), 0);
    const CAudioStreams two(2, streams);
    EXPECT_EQ(two.GetCount(), 2);
    // Comparing addresses shows that the vector refers to the caller's streams and holds no
    // copies.
    EXPECT_EQ(&two.GetItem(1), &streams[1]);
}

TEST(CEmptyStreams, EveryChannelIsOneSilentReadOnlyStream)
{
    CEmptyStreams empty(8, 256);
    ASSERT_EQ(empty.GetCount(), 8);
    const IAudioStream& first = empty.GetItem(0);
    for (int c = 0; c < 8; ++c)
    {
        IAudioStream& stream = empty.GetItem(c);
        // Channels share one object, so a change made through one of them would appear in the
        // other seven.
        EXPECT_EQ(&stream, &first);
        EXPECT_EQ(stream.GetFrameCount(), 256);
        // Stride 0 makes each frame read the same sample, so a single zero can stand for 256
        // frames.
        EXPECT_EQ(stream.GetStride(), 0);
        EXPECT_EQ(stream.GetSamples(), nullptr);
        // The const reference selects the const overload of GetSamples, which yields the readable
        // zero; the non-const one returned null above, which tells writers to leave the stream
        // alone.
        const IAudioStream& readOnly = stream;
        ASSERT_NE(readOnly.GetSamples(), nullptr);
        EXPECT_EQ(readOnly.GetSamples()[0], 0.0f);
    }
    EXPECT_EQ(CEmptyStreams(-3, 16).GetCount(), 0);
}

TEST(CopyStream, SkipsInPlaceAndUnwritableAndReadsZerosFromNothing)
{
    Channels channels(2, 6);
    channels.Fill(0, 1.0f, 1.0f);
    channels.Fill(1, 5.0f, 0.0f);

    // Source and destination are the same stream: the ramp 1 to 6 must survive.
    CopyStream(channels.Stream(0), channels.Stream(0), 6);
    EXPECT_EQ(channels.Sample(0, 5), 6.0f);

    CEmptyStream silence(6);
    CopyStream(silence, channels.Stream(0), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(channels.Sample(0, i), 0.0f);

    CAudioStream nothing;
    // Channel 1 holds 5 throughout, so three frames from a stream without samples leave 0, 0, 0,
    // 5, 5, 5.
    CopyStream(nothing, channels.Stream(1), 3);
    EXPECT_EQ(channels.Sample(1, 2), 0.0f);
    EXPECT_EQ(channels.Sample(1, 3), 5.0f) << "only the given frames are copied";

    // The destination offers no writable samples, so the copy has to return without writing.
    CopyStream(channels.Stream(1), silence, 6);
    CopyStream(channels.Stream(1), channels.Stream(0), 0);
    // Channel 0 is all zeros by now and channel 1 still has 5 at frame 4, so a copy made in spite
    // of the count would show in the check below.
    CopyStream(channels.Stream(1), channels.Stream(0), -4);
    EXPECT_EQ(channels.Sample(0, 4), 0.0f);
    EXPECT_TRUE(channels.GuardsIntact());
}

TEST(CopyStream, CopiesBetweenStrides)
{
    Channels plain(1, 4);
    plain.Fill(0, 1.0f, 1.0f);
    Channels interleaved(1, 4, 2);
    CopyStream(plain.Stream(0), interleaved.Stream(0), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(interleaved.Sample(0, i), 1.0f + i);
    EXPECT_TRUE(interleaved.GuardsIntact());
}

TEST(CopyStreams, CopiesOnlyChannelsPresentInBoth)
{
    Channels sources(2, 4);
    sources.Fill(0, 1.0f, 0.0f);
    sources.Fill(1, 2.0f, 0.0f);
    Channels one(1, 4);
    CopyStreams(sources.Streams(), one.Streams(), 4);
    EXPECT_EQ(one.Sample(0, 3), 1.0f);
    EXPECT_TRUE(one.GuardsIntact());

    Channels three(3, 4);
    // The third channel has no source. It must keep its 7 rather than be cleared.
    three.Fill(2, 7.0f, 0.0f);
    CopyStreams(sources.Streams(), three.Streams(), 4);
    EXPECT_EQ(three.Sample(1, 0), 2.0f);
    EXPECT_EQ(three.Sample(2, 0), 7.0f);
    EXPECT_TRUE(three.GuardsIntact());
}

TEST(CrossFadeStreams, FadesEveryChannelInStepAndReportsWhetherUnderWay)
{
    struct Case
    {
        float mix;
        float increment;
        float endMix;
        bool underWay;
        // The mix expected at each frame. It is applied before the increment is added, so frame 0
        // uses the starting mix.
        float used[8];
    };
    // Four steps of 0.25 reach the end at frame 4, where the mix is held and the fade reports that
    // it is over. Eight steps of 0.0625 reach only 0.5, so that fade is still under way. The
    // increments are exact in binary, which allows the end mix to be compared exactly.
    const Case cases[] = {
        {0.0f, 0.25f, 1.0f, false, {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1}},
        {1.0f, -0.25f, 0.0f, false, {1, 0.75f, 0.5f, 0.25f, 0, 0, 0, 0}},
        {0.5f, 0.0f, 0.5f, true, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {0.0f, 0.0625f, 0.5f, true, {0, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f, 0.375f, 0.4375f}},
    };
    for (const Case& c : cases)
    {
        // Dry reads 0 and wet reads 1 (channel 0) or 2 (channel 1), so each output is the mix used.
        Channels dry(2, 8);
        // The channels get different wet levels but must share one mix per frame: if channel 1
        // carried on from where channel 0 ended, its first output would not be twice the starting
        // mix.
        Channels wet(2, 8);
        wet.Fill(0, 1.0f, 0.0f);
        wet.Fill(1, 2.0f, 0.0f);
        Channels out(2, 8);
        float mix = c.mix;
        EXPECT_EQ(CrossFadeStreams(dry.Streams(), wet.Streams(), out.Streams(), 8, mix, c.increment), c.underWay);
        EXPECT_EQ(mix, c.endMix);
        for (int j = 0; j < 8; ++j)
        {
            EXPECT_FLOAT_EQ(out.Sample(0, j), c.used[j]) << "mix " << c.mix << " frame " << j;
            EXPECT_FLOAT_EQ(out.Sample(1, j), 2.0f * c.used[j]) << "mix " << c.mix << " frame " << j;
        }
        EXPECT_TRUE(out.GuardsIntact());
    }
}

TEST(CrossFadeStreams, WithoutChannelsOrFramesKeepsTheMix)
{
    Channels two(2, 4);
    const CEmptyStreams none(0, 4);
    float mix = 0.0f;
    // With no work to do, the result follows from the mix as it stands: 0 is an end of the fade
    // and gives false, while 0.25 below lies between the ends and gives true.
    EXPECT_FALSE(CrossFadeStreams(two.Streams(), none, two.Streams(), 4, mix, 0.25f));
    EXPECT_EQ(mix, 0.0f);
    mix = 0.25f;
    EXPECT_TRUE(CrossFadeStreams(two.Streams(), two.Streams(), two.Streams(), 0, mix, 0.25f));
    EXPECT_EQ(mix, 0.25f);
}

TEST(CrossFadeStreams, WritesInPlaceOverTheDryInputAndFadesFromSilence)
{
    Channels io(1, 4);
    io.Fill(0, 4.0f, 0.0f);
    CEmptyStreams silence(1, 4);
    float mix = 0.0f;
    // Dry is the output itself: a bypass fade over the host's own buffer.
    EXPECT_TRUE(CrossFadeStreams(io.Streams(), silence, io.Streams(), 4, mix, 0.125f));
    // Wet is 0, so each output is 4 * (1 - mix) for mixes 0, 0.125, 0.25 and 0.375. Each dry
    // sample must be read before its place is overwritten.
    const float expected[4] = {4.0f, 3.5f, 3.0f, 2.5f};
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(io.Sample(0, j), expected[j]);
    EXPECT_FLOAT_EQ(mix, 0.5f);
}

TEST(ClearStreams, ZeroesEachStreamOverItsOwnFrameCount)
{
    // Stride 2 shows that clearing steps over the gaps, where the guards must remain.
    Channels outputs(2, 6, 2);
    outputs.Fill(0, 1.0f, 1.0f);
    outputs.Fill(1, 1.0f, 1.0f);
    ClearStreams(outputs.Streams());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(outputs.Sample(c, i), 0.0f);
    EXPECT_TRUE(outputs.GuardsIntact());

    CEmptyStreams readOnly(3, 16);
    // Nothing here can be written; the call only has to return.
    ClearStreams(readOnly);
}

TEST(CDynamicAudioStream, ResizeKeepsSamplesAndReusesStorage)
{
    CDynamicAudioStream stream;
    EXPECT_EQ(stream.GetSamples(), nullptr);
    EXPECT_EQ(stream.GetStride(), 1);
    stream.Resize(4, false);
    ASSERT_EQ(stream.GetFrameCount(), 4);
    for (int i = 0; i < 4; ++i)
        stream.GetSamples()[i] = 1.0f + i;
    // Growing keeps the first four samples and sets the added ones to zero.
    stream.Resize(6, false);
    EXPECT_EQ(stream.GetSamples()[3], 4.0f);
    EXPECT_EQ(stream.GetSamples()[5], 0.0f);

    // Opened after the growth to 6, so that only the shrink and the return to that size are
    // counted.
    OrvakTest::CountAllocations allocations;
    stream.Resize(2, false);
    stream.Resize(6, false);
    EXPECT_EQ(allocations.GetCount(), 0);
    // Sample 3 lay beyond the count while the size was 2. It is still 4, so shrinking neither
    // clears nor gives up the storage.
    EXPECT_EQ(stream.GetSamples()[3], 4.0f);
}

TEST(CDynamicAudioStream, AssignmentReallocatesOnlyOutsideOneSampleOfSlack)
{
    struct Case
    {
        // For example, 8 <- 7 is within one sample and keeps 8, 8 <- 6 shrinks to 6, and 4 <- 5
        // grows to max(5, 4 + 1) = 5.
        int capacity;
        int sourceCount;
        int newCapacity;
    };
    // Larger than the capacity: max(n, capacity + 1); more than one below it: exactly n; else kept.
    const Case cases[] = {{0, 3, 3}, {4, 5, 5}, {4, 9, 9}, {8, 7, 8}, {8, 8, 8}, {8, 6, 6}, {8, 0, 0}};
    for (const Case& c : cases)
    {
        CDynamicAudioStream target;
        target.Resize(c.capacity, false);
        CDynamicAudioStream source;
        source.Resize(c.sourceCount, false);
        for (int i = 0; i < c.sourceCount; ++i)
            source.GetSamples()[i] = 0.5f * i;
        target = source;
        EXPECT_EQ(target.GetFrameCount(), c.sourceCount);
        EXPECT_EQ(target.GetCapacity(), c.newCapacity) << c.capacity << " <- " << c.sourceCount;
        for (int i = 0; i < c.sourceCount; ++i)
            EXPECT_EQ(target.GetSamples()[i], 0.5f * i);
    }
}

TEST(CDynamicAudioStream, CollectionsHoldStreamsByValue)
{
    using Buffers = Orvak::Containers::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    Buffers buffers;
    buffers.GetElements().Resize(2, false);
    buffers.GetElements()[1].Resize(3, false);
    // The element was resized through its concrete type; the interface reference must show the
    // same object, hence 3 frames.
    IAudioStream& second = buffers.GetItem(1);
    EXPECT_EQ(second.GetFrameCount(), 3);
    ClearStreams(buffers);
    EXPECT_EQ(second.GetSamples()[2], 0.0f);
}

TEST(AudioStreamOperations, RenderPathAllocatesNothing)
{
    Channels inputs(2, 64);
    inputs.Fill(0, 1.0f, 0.0f);
    Channels outputs(2, 64);
    CDynamicAudioStream scratch;
    scratch.Resize(64, false);

    // Buffers and scratch storage are ready before this point. The silent streams are made inside
    // the scope on purpose: building them must not allocate either.
    OrvakTest::CountAllocations allocations;
    const CEmptyStreams silence(2, 64);
    CopyStreams(inputs.Streams(), outputs.Streams(), 64);
    float mix = 1.0f;
    // 64 steps of -0.01 take the mix from 1 to about 0.36, so the whole block is cross-faded
    // without reaching the end.
    CrossFadeStreams(silence, inputs.Streams(), outputs.Streams(), 64, mix, -0.01f);
    ClearStreams(outputs.Streams());
    scratch.Resize(32, false);
    scratch.Resize(64, false);
    EXPECT_EQ(allocations.GetCount(), 0);
}
