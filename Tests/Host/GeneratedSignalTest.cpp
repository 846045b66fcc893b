/*
 * Checks the host's generated stereo signal from two sides. One test drains instances through Read
 * in blocks of different lengths and compares the samples; the other asks the static GetFrame for
 * single frames and measures how loud each channel is in each section. Both place their section
 * edges with Frame, so these follow the signal's own sample rate.
 */
#include "Host/CGeneratedSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Host::CGeneratedSignal;

namespace
{
// The whole signal, read in blocks of the given length.
std::vector<float> ReadAll(int blockSize)
{
    CGeneratedSignal signal;
    std::vector<float> samples;
    std::vector<float> block(static_cast<size_t>(blockSize) * 2);
    // At 512 frames a block the 288000 frames end in a block of 256. Just the first 2 * frames
    // floats are new then; the rest still hold the block before, so they are not copied.
    for (int frames = signal.Read(block.data(), blockSize); frames > 0; frames = signal.Read(block.data(), blockSize))
        samples.insert(samples.end(), block.begin(), block.begin() + 2 * frames);
    EXPECT_EQ(signal.Read(block.data(), blockSize), 0) << "nothing after the end";
    return samples;
}

int64_t Frame(double seconds)
{
    return static_cast<int64_t>(seconds * CGeneratedSignal::kSampleRate);
}
} // namespace

TEST(GeneratedSignal, IsTheSameStereoSignalWhateverTheBlockLength)
{
    const CGeneratedSignal signal;
    EXPECT_EQ(signal.GetChannelCount(), 2);
    EXPECT_EQ(signal.GetSampleRate(), 48000.0);
    EXPECT_EQ(signal.GetFrameCount(), Frame(6.0));

    const std::vector<float> byDefaultBlocks = ReadAll(512);
    ASSERT_EQ(byDefaultBlocks.size(), static_cast<size_t>(2 * signal.GetFrameCount()));
    // Bitwise equality: a run is reproducible from the frame index alone.
    EXPECT_EQ(ReadAll(37), byDefaultBlocks);
    EXPECT_EQ(ReadAll(1), byDefaultBlocks);
}

TEST(GeneratedSignal, CrossesTheStereoImage)
{
    float left = 0.0f;
    float right = 0.0f;
    double leftPeak = 0.0;
    double rightPeakAtSweepStart = 0.0;
    double leftPeakAtSweepMiddle = 0.0;
    for (int64_t frame = 0; frame < Frame(6.0); ++frame)
    {
        CGeneratedSignal::GetFrame(frame, left, right);
        ASSERT_TRUE(std::isfinite(left) && std::isfinite(right)) << frame;
        leftPeak = std::max(leftPeak, std::fabs(static_cast<double>(left)));
        if (frame < Frame(1.0))
        {
            ASSERT_EQ(right, left) << "identical channels at frame " << frame;
        }
        // A peak over 100 frames, about 2 ms, is taken because one sample may be near zero merely
        // where the wave crosses it.
        if (frame >= Frame(1.0) && frame < Frame(1.0) + 100)
            rightPeakAtSweepStart = std::max(rightPeakAtSweepStart, std::fabs(static_cast<double>(right)));
        if (std::llabs(frame - Frame(3.0)) < 100)
            leftPeakAtSweepMiddle = std::max(leftPeakAtSweepMiddle, std::fabs(static_cast<double>(left)));
        if (frame >= Frame(5.0))
        {
            ASSERT_EQ(right, -left) << "opposite channels at frame " << frame;
        }
    }
    EXPECT_NEAR(leftPeak, CGeneratedSignal::kAmplitude, 1e-3);
    // Hard left as the sweep starts, hard right half-way through it.
    EXPECT_LT(rightPeakAtSweepStart, 0.005);
    EXPECT_LT(leftPeakAtSweepMiddle, 0.005);

    // Frame 96030 lies about midway between hard left at 1 s and hard right at 3 s, so both
    // channels must sound, with the same sign.
    CGeneratedSignal::GetFrame(Frame(2.0) + 30, left, right);
    EXPECT_GT(left, 0.0f);
    EXPECT_GT(right, 0.0f);
}
