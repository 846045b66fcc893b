/*
 * Renders blocks through a CRenderRoad around a CLumetraPro and checks the road from outside. The
 * first test changes parameters and bypass between blocks while counters watch for allocations and
 * locks, then confirms that transfers and settings really took effect. The second feeds a constant
 * signal and checks the reported values and the audio that comes out.
 */
#include "Audio/DSP/AllocationCounter.h"
#include "Audio/DSP/LockCounter.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "PluginsFilters/CLumetraPro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace PluginsFilters;
using Orvak::Audio::DSP::CRenderRoad;

namespace
{
constexpr int kMaxFrames = 512;

std::vector<float> Noise(uint32_t seed, int frames)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (float& sample : samples)
    {
        // Unsigned arithmetic wraps, so a seed gives the same samples on every run. The top 24
        // bits fit a float exactly and map to -1 up to just below 1: 8388608 becomes 0.
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

// One block of the host's two channels in and out.
void RenderStereo(CRenderRoad& road, const float* left, const float* right, float* outLeft, float* outRight,
                  int frames)
{
    const float* inputs[] = {left, right};
    float* outputs[] = {outLeft, outRight};
    road.Render(inputs, 2, outputs, 2, frames);
}
} // namespace

TEST(RenderPath, AllocatesNothingAndTakesNoLock)
{
    CLumetraPro analyser;
    CRenderRoad road(analyser, 48000.0, 50.0);
    const std::vector<float> left = Noise(3, kMaxFrames);
    const std::vector<float> right = Noise(4, kMaxFrames);
    const std::vector<float> silence(kMaxFrames, 0.0f);
    std::vector<float> outLeft(kMaxFrames), outRight(kMaxFrames);

    struct Change
    {
        // Counted from 0 and applied before that block is rendered.
        int block;
        int parameter; // -1: the bypass
        float value;
    };
    // Every kind of parameter, a bin count that grows and shrinks, both resets, the bypass ramps,
    // and finally a silence long enough to skip the analyser once its tail (0 with these values)
    // has passed.
    const Change changes[] = {
        {10, kInputPrecision, 200.0f}, {20, kInputPrecision, 50.0f}, {30, kInputPrecision, 100.0f},
        {35, kInputAttack, 5.0f},       {40, kInputPanLaw, 1.0f},     {50, kInputPanLaw, 2.0f},
        {60, kInputResetPeak, 1.0f},    {61, kInputResetPeak, 0.0f},  {62, kInputResetAverage, 1.0f},
        {70, kInputGain, 6.0f},         {75, kInputRelThreshold, 30}, {80, kInputAbsThreshold, 0.1f},
        {85, kInputPositionTransform + 1, 200.0f},                    {90, -1, 1.0f},
        {120, -1, 0.0f},                {150, kInputRelease, 0.0f},   {150, kInputPeakReset, 0.0f},
    };

    // The counters start after the road and the buffers exist, so setup is left out, while the
    // parameter and bypass calls in the loop are counted.
    OrvakTest::CountAllocations allocations;
    OrvakTest::CountLocks locks;
    for (int block = 0; block < 250; ++block)
    {
        for (const Change& change : changes)
        {
            if (change.block != block)
                continue;
            if (change.parameter < 0)
                road.SetBypass(change.value > 0.5f);
            else
                road.SetHostValue(change.parameter, change.value);
        }
        // Block lengths vary as hosts make them.
        const int frames = block % 3 == 0 ? 37 : kMaxFrames;
        // The last changes come at block 150, so ten blocks of noise follow them before the 90
        // silent ones.
        const bool quiet = block >= 160;
        RenderStereo(road, quiet ? silence.data() : left.data(), quiet ? silence.data() : right.data(),
                     outLeft.data(), outRight.data(), frames);
    }
    EXPECT_EQ(allocations.GetCount(), 0);
    EXPECT_EQ(locks.GetCount(), 0);

    // The road really ran: transfers with changed curves, and the last parameters reached the filter.
    EXPECT_GT(road.GetTransferCount(), 40);
    // The 250 blocks hold 84 * 37 + 166 * 512 = 88100 frames, about 92 periods at 50 a second, so
    // passing 100 takes more than one curve at some transfers.
    EXPECT_GT(road.GetTakenCurveCount(), 100);
    EXPECT_EQ(analyser.GetHistogram().GetBinCount(), 119);
    EXPECT_EQ(analyser.GetTailLength(), 0);
}

TEST(RenderPath, ReportsTheAnalysersValuesAndPassesTheAudioThrough)
{
    CLumetraPro analyser;
    CRenderRoad road(analyser, 48000.0, 50.0);
    const std::vector<float> left(kMaxFrames, 0.5f);
    const std::vector<float> right(kMaxFrames, 0.0f);
    std::vector<float> outLeft(kMaxFrames), outRight(kMaxFrames, 1.0f);
    for (int block = 0; block < 100; ++block)
        RenderStereo(road, left.data(), right.data(), outLeft.data(), outRight.data(), kMaxFrames);
    // Signal on the left only puts the position close to -1. The comparison is exact, so even a
    // tiny change in the arithmetic fails here.
    EXPECT_EQ(road.GetOutputs().GetValue(kOutputPosition), -0.99152541f);
    EXPECT_EQ(road.GetOutputs().GetValue(kOutputCorrelation), 0.0f);
    EXPECT_EQ(outLeft[7], 0.5f);
    // outRight was filled with 1, so a 0 shows that the road wrote the channel.
    EXPECT_EQ(outRight[7], 0.0f);
}
