#include "DSPTestSupport.h"

#include "Orvak/Audio/DSP/CFilterBypassManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Orvak::Audio::DSP;
using OrvakTest::CChannels;
using OrvakTest::CTestFilter;

namespace
{
constexpr float kDry = 0.25f;
constexpr float kWet = 1.0f;

// A stereo filter writing kWet behind a bypass manager at 48 kHz with a 10 ms ramp; the input holds
// kDry, so every output sample tells the gain of the fade: out = dry + (wet - dry)·gain.
class BypassFixture : public ::testing::Test
{
protected:
    static constexpr int kFrames = 16;

    BypassFixture() : filter(2, 2, 1 << 30), inputs(2, kFrames), outputs(2, kFrames)
    {
        bool reset = false;
        filter.Initialize(48000.0, reset);
        filter.SetWet(kWet);
        manager.SetSampleRate(48000.0);
        manager.SetRampTime(10.0f);
        inputs.Fill(kDry);
    }

    CProcessBlock Block()
    {
        CProcessBlock block;
        block.inputs = &inputs.Streams();
        block.outputs = &outputs.Streams();
        block.frameCount = kFrames;
        return block;
    }

    // Gains of `samples` samples (a multiple of kFrames), read from both channels, which must agree.
    std::vector<float> Run(int samples) { return Run(samples, filter); }
    std::vector<float> Run(int samples, IFilter& target)
    {
        std::vector<float> gains;
        for (int done = 0; done < samples; done += kFrames)
        {
            outputs.Fill(-1.0f);
            manager.Process(target, Block());
            for (int i = 0; i < kFrames; ++i)
            {
                EXPECT_EQ(outputs.Sample(0, i), outputs.Sample(1, i));
                gains.push_back((outputs.Sample(0, i) - kDry) / (kWet - kDry));
            }
        }
        return gains;
    }

    // The index of the first gain at or below `limit` (downward) or at or above it (upward).
    static int FirstReaching(const std::vector<float>& gains, float limit, bool downward)
    {
        for (size_t i = 0; i < gains.size(); ++i)
            if (downward ? gains[i] <= limit : gains[i] >= limit)
                return static_cast<int>(i);
        return -1;
    }

    CTestFilter filter;
    CFilterBypassManager manager;
    CChannels inputs;
    CChannels outputs;
};

// The fixture's filter, running a hook once its block is done: what another thread might do while
// the manager waits on the filter.
class CHookedFilter : public CTestFilter
{
public:
    explicit CHookedFilter(std::function<void()> hook) : CTestFilter(2, 2, 1 << 30), m_hook(std::move(hook))
    {
        bool reset = false;
        Initialize(48000.0, reset);
        SetWet(kWet);
    }

    void Process(const CProcessBlock& block) override
    {
        CTestFilter::Process(block);
        m_hook();
    }

private:
    std::function<void()> m_hook;
};
} // namespace

TEST_F(BypassFixture, ActiveBlocksGoStraightToTheFilter)
{
    const std::vector<float> gains = Run(kFrames);
    EXPECT_EQ(gains.front(), 1.0f);
    EXPECT_EQ(gains.back(), 1.0f);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_FLOAT_EQ(manager.GetIncrement(), 0.0020833332f);
}

TEST_F(BypassFixture, BypassFadesToTheInputInTheRampTime)
{
    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsRamping());
    const std::vector<float> gains = Run(1024);
    EXPECT_EQ(gains.front(), 1.0f);
    const int dryAt = FirstReaching(gains, 0.0f, true);
    EXPECT_NEAR(dryAt, 480, 1);
    // Falling all the way, then staying on the pure input.
    for (int i = 1; i < dryAt; ++i)
        ASSERT_LT(gains[static_cast<size_t>(i)], gains[static_cast<size_t>(i - 1)]);
    for (size_t i = static_cast<size_t>(dryAt); i < gains.size(); ++i)
        ASSERT_EQ(gains[i], 0.0f);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_FALSE(manager.IsActive());

    // While bypassed the filter keeps running, on silence.
    const int calls = filter.blockCalls;
    Run(kFrames);
    EXPECT_EQ(filter.blockCalls, calls + 1);
    EXPECT_EQ(filter.lastFirstInput, 0.0f);
}

TEST_F(BypassFixture, AReversalHalfWayTurnsBackFromTheGainReached)
{
    manager.SetBypass(true);
    Run(240);
    const float turn = manager.GetGain();
    EXPECT_NEAR(turn, 0.5f, 1e-4f);
    EXPECT_TRUE(manager.IsRamping());

    manager.SetBypass(false);
    const std::vector<float> gains = Run(512);
    EXPECT_NEAR(gains.front(), turn, 1e-6f);
    EXPECT_NEAR(FirstReaching(gains, 1.0f, false), 240, 1);
    EXPECT_EQ(gains.back(), 1.0f);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsRamping());
}

TEST_F(BypassFixture, ASampleRateChangeEndsTheRamp)
{
    manager.SetBypass(true);
    Run(128);
    ASSERT_TRUE(manager.IsRamping());
    manager.SetSampleRate(44100.0);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_EQ(manager.GetGain(), 0.0f);
    const std::vector<float> gains = Run(kFrames);
    EXPECT_EQ(gains.front(), 0.0f);
    EXPECT_EQ(gains.back(), 0.0f);

    // The ramp time is set again for the new rate; without it a change switches at once.
    EXPECT_EQ(manager.GetIncrement(), -0.0020833332f);
    manager.SetRampTime(10.0f);
    EXPECT_FLOAT_EQ(manager.GetIncrement(), -0.0022675735f);
    manager.SetRampTime(0.0f);
    manager.SetBypass(false);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_EQ(Run(kFrames).front(), 1.0f);
}

TEST_F(BypassFixture, ARateChangeDuringABlockHoldsFromTheNextBlock)
{
    CHookedFilter hooked([this] { manager.SetSampleRate(44100.0); });
    manager.SetBypass(true);

    // The block fades from the gain it began with; the ramp that the change ended stays ended.
    const std::vector<float> during = Run(kFrames, hooked);
    EXPECT_EQ(during.front(), 1.0f);
    EXPECT_LT(during.back(), during.front());
    EXPECT_GT(during.back(), 0.9f);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_EQ(manager.GetGain(), 0.0f);
    EXPECT_EQ(Run(kFrames).front(), 0.0f);
}

TEST_F(BypassFixture, SilentBlocksWhileBypassedAreSilent)
{
    manager.SetBypass(true);
    Run(1024);
    ASSERT_FALSE(manager.IsActive());

    inputs.Fill(0.0f);
    outputs.Fill(0.7f);
    const int calls = filter.blockCalls;
    EXPECT_TRUE(manager.ProcessSilence(filter, Block()));
    for (int c = 0; c < 2; ++c)
        for (float sample : outputs.Channel(c))
            ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(filter.blockCalls, calls + 1);

    // Ramping back on silence fades from silence into the filter's output.
    manager.SetBypass(false);
    outputs.Fill(-1.0f);
    manager.ProcessSilence(filter, Block());
    EXPECT_EQ(outputs.Sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(outputs.Sample(0, 10), 10 * 0.0020833332f * kWet);

    // Active again: silent blocks go to the filter's own silent path.
    manager.SetSampleRate(48000.0);
    outputs.Fill(-1.0f);
    manager.ProcessSilence(filter, Block());
    EXPECT_EQ(outputs.Sample(1, kFrames - 1), kWet);
}

TEST_F(BypassFixture, BypassedBlocksWithoutInputsPassSilence)
{
    manager.SetBypass(true);
    Run(1024);
    CProcessBlock block = Block();
    block.inputs = nullptr;
    outputs.Fill(0.7f);
    manager.Process(filter, block);
    EXPECT_EQ(outputs.Sample(0, 0), 0.0f);
    EXPECT_EQ(outputs.Sample(1, kFrames - 1), 0.0f);
}
