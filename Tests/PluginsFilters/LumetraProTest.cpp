#include "Audio/DSP/DSPTestSupport.h"

#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CParamsValues.h"
#include "Orvak/Core/IDirty.h"
#include "PluginsFilters/CLumetraPro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace PluginsFilters;
using Orvak::Audio::DSP::CAudioStreams;
using Orvak::Audio::DSP::CDynamicParamsVariations;
using Orvak::Audio::DSP::CParamsValues;
using Orvak::Audio::DSP::CProcessBlock;

namespace
{
constexpr double kRate = 44100.0;

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A deterministic noise source in [-1, 1).
class CNoise
{
public:
    explicit CNoise(uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

// The position of bin i of n bins, as the statistics compute it.
float BinPosition(int i, int n)
{
    return static_cast<float>(static_cast<double>(i) / static_cast<double>(n - 1) * 3.0 + -1.5);
}

// An analyser fed through the base's Process with streams of the host's shape: one buffer per channel
// and an empty output vector (the analyser has no audio outputs).
class AnalyserFixture : public ::testing::Test
{
protected:
    AnalyserFixture() : params(kLumetraProInputCount), noOutputs(0, nullptr)
    {
        for (int i = 0; i < kLumetraProInputCount; ++i)
            params.SetValue(i, GetLumetraProInputParamsInfo().GetItem(i).GetDefault());
    }

    void Start(CLumetraPro& target, double rate = kRate)
    {
        bool reset = true;
        target.Initialize(rate, reset);
        target.SetParams(params);
    }

    void Start() { Start(analyser); }

    // Feeds the two channels in blocks of `block` frames; each block carries the current parameters
    // when `withParams` is set.
    void Feed(CLumetraPro& target, const std::vector<float>& left, const std::vector<float>& right, int block,
              bool withParams = false)
    {
        CDynamicParamsVariations variations(1, kLumetraProInputCount);
        for (int i = 0; i < kLumetraProInputCount; ++i)
            variations.GetVectors()[0].SetValue(i, params.GetValue(i));
        const int total = static_cast<int>(left.size());
        for (int start = 0; start < total; start += block)
        {
            const int frames = total - start < block ? total - start : block;
            OrvakTest::CChannels inputs(2, frames);
            for (int i = 0; i < frames; ++i)
            {
                inputs.Sample(0, i) = left[static_cast<size_t>(start + i)];
                inputs.Sample(1, i) = right[static_cast<size_t>(start + i)];
            }
            CProcessBlock processBlock;
            processBlock.inputs = &inputs.Streams();
            processBlock.outputs = &noOutputs;
            processBlock.frameCount = frames;
            processBlock.variations = withParams ? &variations : nullptr;
            target.Process(processBlock);
        }
    }

    void Feed(float left, float right, int frames, int block = 512)
    {
        Feed(analyser, std::vector<float>(static_cast<size_t>(frames), left),
             std::vector<float>(static_cast<size_t>(frames), right), block);
    }

    // Feeds the signal and updates twice with a little more of it in between: the statistics read the
    // curves of the update before, and are recomputed only after new samples.
    void Settle(CLumetraPro& target, float left, float right, int frames)
    {
        Feed(target, std::vector<float>(static_cast<size_t>(frames), left),
             std::vector<float>(static_cast<size_t>(frames), right), 512);
        target.UpdateOutputs();
        Feed(target, std::vector<float>(64, left), std::vector<float>(64, right), 64);
        target.UpdateOutputs();
    }

    void Settle(float left, float right, int frames) { Settle(analyser, left, right, frames); }

    // The same for a recorded signal, whose last 64 frames come after the first update.
    void Settle(CLumetraPro& target, const std::vector<float>& left, const std::vector<float>& right)
    {
        const auto split = static_cast<std::ptrdiff_t>(left.size() - 64);
        Feed(target, std::vector<float>(left.begin(), left.begin() + split),
             std::vector<float>(right.begin(), right.begin() + split), 512);
        target.UpdateOutputs();
        Feed(target, std::vector<float>(left.begin() + split, left.end()),
             std::vector<float>(right.begin() + split, right.end()), 64);
        target.UpdateOutputs();
    }

    float Out(int index) { return analyser.GetOutputParams().GetValue(index); }
    float Instant(int i) const { return analyser.GetHistogram().GetInstantCurve().GetTable().GetValue(i); }
    float Max(int i) const { return analyser.GetHistogram().GetMaxCurve().GetTable().GetValue(i); }
    float Average(int i) const { return analyser.GetHistogram().GetAverageCurve().GetTable().GetValue(i); }
    float Bin(int i) const { return analyser.GetHistogram().GetBin(i); }
    int Bins() const { return analyser.GetHistogram().GetBinCount(); }

    CLumetraPro analyser;
    CParamsValues params;
    CAudioStreams noOutputs;
};
} // namespace

TEST_F(AnalyserFixture, PrecisionSetsAnOddBinCount)
{
    struct Case
    {
        float precision;
        int bins;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{100, 119}, {200, 239}, {50, 59}, {1.67f, 3}, {1.66f, 1}, {0, 1},
                          // Values from outside the row's range are kept within it; NaN takes the default.
                          {250, 239}, {-5, 1}, {nan, 119}, {1e30f, 239}};
    Start();
    for (const Case& c : cases)
    {
        params.SetValue(kInputPrecision, c.precision);
        analyser.SetParams(params);
        EXPECT_EQ(Bins(), c.bins) << "Precision " << c.precision;
        EXPECT_EQ(analyser.GetHistogram().GetInstantCurve().GetTable().GetCount(), c.bins);
        EXPECT_EQ(analyser.GetHistogram().GetAverageCurve().GetTable().GetCount(), c.bins);
    }
}

TEST_F(AnalyserFixture, NoBinsBeforeTheFirstParameters)
{
    EXPECT_EQ(Bins(), 0);
    analyser.UpdateOutputs();
    EXPECT_EQ(Out(kOutputPosition), 0.0f);
    EXPECT_EQ(Out(kOutputCorrelation), 1.0f);
    EXPECT_EQ(analyser.GetOutputCurves().GetValue(kCurveInstant).Evaluate(0.5f), 0.0f);
    // Without reset the first Initialize brings no bins either.
    bool reset = false;
    analyser.Initialize(kRate, reset);
    EXPECT_EQ(Bins(), 0);
}

TEST_F(AnalyserFixture, TimeConstantsFollowTheSampleRate)
{
    Start();
    EXPECT_EQ(analyser.GetHistogram().GetReleaseSamples(), 30870.001953125f);
    EXPECT_EQ(analyser.GetTailLength(), 200655);

    // A new rate without new parameters applies the last ones again.
    params.SetValue(kInputPeakReset, 0.5f);
    analyser.SetParams(params);
    EXPECT_EQ(analyser.GetHistogram().GetPeakFall(), static_cast<float>(0.5 / 44100.0));
    bool reset = false;
    analyser.Initialize(48000.0, reset);
    EXPECT_EQ(analyser.GetHistogram().GetReleaseSamples(), 33600.00390625f);
    EXPECT_EQ(analyser.GetTailLength(), 218400);
    EXPECT_EQ(analyser.GetHistogram().GetPeakFall(), static_cast<float>(0.5 / 48000.0));
    EXPECT_EQ(Bins(), 119);

    // Peak Reset sets the tail when it is the longest: 1 / peak fall and a thousandth.
    params.SetValue(kInputRelease, 0.0f);
    analyser.SetParams(params);
    EXPECT_EQ(analyser.GetTailLength(), 96096);
}

TEST_F(AnalyserFixture, LeftOnlyInputSitsAtHardLeftUnderEveryLaw)
{
    for (int law = 0; law < 3; ++law)
    {
        SCOPED_TRACE("pan law " + std::to_string(law));
        CLumetraPro fresh;
        params.SetValue(kInputPanLaw, static_cast<float>(law));
        Start(fresh);
        Settle(fresh, 1.0f, 0.0f, 4096);

        const auto& histogram = fresh.GetHistogram();
        ASSERT_EQ(histogram.GetBinCount(), 119);
        EXPECT_EQ(histogram.GetBin(20), 1.0f);
        for (int i = 0; i < 119; ++i)
        {
            if (i == 20)
                continue;
            ASSERT_EQ(histogram.GetBin(i), 0.0f) << "bin " << i;
        }
        EXPECT_EQ(histogram.GetInstantCurve().GetTable().GetValue(20), std::sqrt(0.5f));

        const auto& out = fresh.GetOutputParams();
        EXPECT_EQ(BinPosition(20, 119), -0.99152541f);
        EXPECT_EQ(out.GetValue(kOutputPosition), -0.99152541f);
        EXPECT_EQ(out.GetValue(kOutputMinPosition), -0.99152541f);
        EXPECT_EQ(out.GetValue(kOutputMaxPosition), -0.99152541f);
        // The default transforms are the identity.
        EXPECT_EQ(out.GetValue(kOutputTransPosition), -0.99152541f);
        EXPECT_EQ(out.GetValue(kOutputCorrelation), 0.0f);
    }
}

TEST_F(AnalyserFixture, IdenticalChannelsSitAtTheCentre)
{
    Start();
    Settle(0.5f, 0.5f, 44100);
    EXPECT_GT(Bin(59), 0.0f);
    EXPECT_EQ(Out(kOutputPosition), 0.0f);
    EXPECT_EQ(Out(kOutputMinPosition), 0.0f);
    EXPECT_EQ(Out(kOutputMaxPosition), 0.0f);
    EXPECT_NEAR(Out(kOutputCorrelation), 1.0f, 1e-5f);
}

TEST_F(AnalyserFixture, OppositeChannelsFillTheOuterBins)
{
    Start(); // P-Cosine
    Settle(1.0f, -1.0f, 44100);
    EXPECT_EQ(Bin(0), 1.0f);
    EXPECT_EQ(Bin(118), 1.0f);
    for (int i = 1; i < 118; ++i)
        ASSERT_EQ(Bin(i), 0.0f) << "bin " << i;
    EXPECT_EQ(Out(kOutputPosition), 0.0f);
    EXPECT_EQ(Out(kOutputMinPosition), -1.5f);
    EXPECT_EQ(Out(kOutputMaxPosition), 1.5f);
    EXPECT_NEAR(Out(kOutputCorrelation), -1.0f, 1e-5f);

    // The left-hand bin carries the left channel's energy.
    CLumetraPro louderRight;
    Start(louderRight);
    Feed(louderRight, std::vector<float>(4096, 0.5f), std::vector<float>(4096, -1.0f), 512);
    const auto& histogram = louderRight.GetHistogram();
    bool found = false;
    for (int i = 0; i < 59; ++i)
    {
        if (histogram.GetBin(i) == 0.0f)
            continue;
        found = true;
        EXPECT_EQ(histogram.GetBin(i), 0.25f);
        EXPECT_EQ(histogram.GetBin(118 - i), 1.0f);
    }
    EXPECT_TRUE(found);
}

TEST_F(AnalyserFixture, UncorrelatedNoiseHasNoCorrelation)
{
    Start();
    CNoise leftNoise(1), rightNoise(2);
    std::vector<float> left(3 * 44100), right(3 * 44100);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = leftNoise.Next();
        right[i] = rightNoise.Next();
    }
    Settle(analyser, left, right);
    EXPECT_NEAR(Out(kOutputCorrelation), 0.0f, 0.1f);
    // The image is spread around the centre.
    EXPECT_NEAR(Out(kOutputPosition), 0.0f, 0.1f);
    EXPECT_LT(Out(kOutputMinPosition), -1.0f);
    EXPECT_GT(Out(kOutputMaxPosition), 1.0f);
}

TEST_F(AnalyserFixture, SilenceIsFullyCorrelatedAndOneSideIsNot)
{
    Start();
    analyser.UpdateOutputs();
    EXPECT_EQ(Out(kOutputCorrelation), 1.0f);
    Feed(0.0f, 0.3f, 512);
    analyser.UpdateOutputs();
    EXPECT_EQ(Out(kOutputCorrelation), 0.0f);
}

// Steady signals whose correlation is exactly one in size: while the slow averagers fill, their
// rounding must not show as a correlation beyond one.
TEST_F(AnalyserFixture, CorrelationStaysWithinOneWhileTheAveragersFill)
{
    const struct
    {
        float left, right, correlation;
    } cases[] = {{0.7f, -0.2f, -1.0f}, {-0.2f, 0.7f, -1.0f}, {0.7f, 0.2f, 1.0f}, {0.3f, 0.3f, 1.0f}};
    params.SetValue(kInputRelease, 2000.0f);
    for (const auto& c : cases)
    {
        CLumetraPro target;
        Start(target);
        float lowest = 2.0f, highest = -2.0f;
        for (int update = 0; update < 200; ++update)
        {
            Feed(target, std::vector<float>(441, c.left), std::vector<float>(441, c.right), 147);
            target.UpdateOutputs();
            const float correlation = target.GetOutputParams().GetValue(kOutputCorrelation);
            lowest = std::fmin(lowest, correlation);
            highest = std::fmax(highest, correlation);
        }
        EXPECT_GE(lowest, -1.0f) << c.left << ", " << c.right;
        EXPECT_LE(highest, 1.0f) << c.left << ", " << c.right;
        EXPECT_NEAR(target.GetOutputParams().GetValue(kOutputCorrelation), c.correlation, 1e-5f)
            << c.left << ", " << c.right;
    }
}

TEST_F(AnalyserFixture, SamplesThatAreNotFiniteCountAsSilence)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> left = {0.5f, nan, inf, -inf, 3e38f, 1e-40f, 0.5f, nan};
    const std::vector<float> right = {0.1f, 0.2f, 0.3f, nan, 3e38f, 0.0f, -0.5f, -inf};
    std::vector<float> cleanLeft = left, cleanRight = right;
    for (size_t i = 0; i < left.size(); ++i)
        if (!std::isfinite(left[i] * left[i] + right[i] * right[i]))
            cleanLeft[i] = cleanRight[i] = 0.0f;

    for (int law = 0; law < 3; ++law)
    {
        params.SetValue(kInputPanLaw, static_cast<float>(law));
        CLumetraPro dirty, clean;
        Start(dirty);
        Start(clean);
        Feed(dirty, left, right, 3);
        Feed(clean, cleanLeft, cleanRight, 3);
        dirty.UpdateOutputs();
        clean.UpdateOutputs();
        for (int i = 0; i < dirty.GetHistogram().GetBinCount(); ++i)
        {
            ASSERT_TRUE(std::isfinite(dirty.GetHistogram().GetBin(i)));
            ASSERT_TRUE(SameBits(dirty.GetHistogram().GetBin(i), clean.GetHistogram().GetBin(i)));
        }
        for (int v = 0; v < kLumetraProOutputCount; ++v)
            EXPECT_TRUE(SameBits(dirty.GetOutputParams().GetValue(v), clean.GetOutputParams().GetValue(v)));
    }
}

TEST_F(AnalyserFixture, PeaksFallToZeroInThePeakResetTime)
{
    // Release 0 ms: bins follow the input at once, so the instant curve drops to 0 with the signal
    // and only the fall of the max curve remains.
    params.SetValue(kInputRelease, 0.0f);
    params.SetValue(kInputPeakReset, 0.5f);
    struct Case
    {
        int block;
        int updatePeriod; // samples between output updates
    };
    const Case cases[] = {{64, 882}, {512, 1470}, {441, 441}, {1000, 4410}, {128, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("block " + std::to_string(c.block) + ", period " + std::to_string(c.updatePeriod));
        CLumetraPro fresh;
        Start(fresh);
        Feed(fresh, std::vector<float>(1, 1.0f), std::vector<float>(1, 1.0f), 1);
        fresh.UpdateOutputs();
        const auto& max = fresh.GetHistogram().GetMaxCurve().GetTable();
        ASSERT_EQ(max.GetValue(59), 1.0f);

        // Silence through the silent path, with an output update whenever one is due.
        OrvakTest::CChannels silence(2, c.block);
        CProcessBlock block;
        block.outputs = &noOutputs;
        block.frameCount = c.block;
        int counter = 0;
        int analysed = 0;
        float lastBefore = -1.0f;
        int lastBeforeAt = 0;
        while (analysed < 2 * 44100 + 2 * c.updatePeriod + c.block)
        {
            fresh.ProcessSilence(block);
            analysed += c.block;
            counter += c.block;
            if (counter >= c.updatePeriod)
            {
                counter = 0;
                fresh.UpdateOutputs();
                if (analysed <= 88200 - 2 * c.updatePeriod)
                {
                    lastBefore = max.GetValue(59);
                    lastBeforeAt = analysed;
                }
            }
        }
        // A linear fall of 0.5 per second of analysed audio.
        EXPECT_GT(lastBefore, 0.0f);
        EXPECT_NEAR(lastBefore, 1.0f - static_cast<float>(lastBeforeAt) * 0.5f / 44100.0f, 1e-4f);
        EXPECT_EQ(max.GetValue(59), 0.0f);
        // The silent path stops analysing once the tail, here the 2 s of the fall, has passed.
        EXPECT_EQ(fresh.GetTailLength(), 88288);
    }
}

TEST_F(AnalyserFixture, ResetPeakAndResetAverageRestartFromTheInstantCurve)
{
    params.SetValue(kInputRelease, 0.0f);
    Start();
    Feed(1.0f, 1.0f, 64);
    analyser.UpdateOutputs(); // instant, max and average all 1 at the centre
    Feed(0.5f, 0.5f, 64);
    analyser.UpdateOutputs();
    EXPECT_EQ(Instant(59), 0.5f);
    EXPECT_EQ(Max(59), 1.0f);
    // The mean of every update since Initialize, whose own update saw no signal: (0 + 1 + 0.5) / 3.
    EXPECT_EQ(Average(59), 0.5f);

    // Pressing Reset Peak copies the instant curve into the max curve at once...
    params.SetValue(kInputResetPeak, 1.0f);
    analyser.SetParams(params);
    EXPECT_EQ(Max(59), 0.5f);
    // ... and so does releasing it.
    Feed(1.0f, 1.0f, 64);
    analyser.UpdateOutputs();
    Feed(0.5f, 0.5f, 64);
    analyser.UpdateOutputs();
    EXPECT_EQ(Max(59), 1.0f);
    params.SetValue(kInputResetPeak, 0.0f);
    analyser.SetParams(params);
    EXPECT_EQ(Max(59), 0.5f);
    // A value that does not change the state copies nothing.
    Feed(1.0f, 1.0f, 64);
    analyser.UpdateOutputs();
    analyser.SetParams(params);
    EXPECT_EQ(Max(59), 1.0f);

    // Reset Average: the average restarts from the instant curve as one update.
    Feed(0.25f, 0.25f, 64);
    analyser.UpdateOutputs();
    params.SetValue(kInputResetAverage, 1.0f);
    analyser.SetParams(params);
    EXPECT_EQ(Average(59), 0.25f);
    EXPECT_EQ(analyser.GetHistogram().GetAverageCount(), 1);
    Feed(0.75f, 0.75f, 64);
    analyser.UpdateOutputs();
    EXPECT_EQ(Average(59), 0.5f); // (0.25 + 0.75) / 2
}

TEST_F(AnalyserFixture, ThresholdsAndGainShapeTheInstantCurve)
{
    params.SetValue(kInputRelease, 0.0f);
    params.SetValue(kInputRelThreshold, 50.0f);
    Start();
    // Alternate a loud left pair and a quieter right pair, so that both outer-left and outer-right
    // bins hold energy: with a release of 0 only the last pair's bin survives, so feed them at once.
    Feed(analyser, {1.0f}, {0.0f}, 1);
    params.SetValue(kInputRelease, 700.0f);
    analyser.SetParams(params);
    Feed(analyser, {0.0f}, {0.4f}, 1);
    analyser.UpdateOutputs();
    // Left bin amplitude sqrt(0.5) ~ 0.707; the right one sqrt(0.08) ~ 0.283 is below half of it.
    EXPECT_GT(Instant(20), 0.7f);
    EXPECT_EQ(Instant(98), 0.0f);
    EXPECT_GT(Bin(98), 0.0f);

    // Without the relative threshold both show; +6 dB multiplies them by 10^0.3.
    params.SetValue(kInputRelThreshold, 0.0f);
    analyser.SetParams(params);
    analyser.UpdateOutputs();
    const float plain = Instant(98);
    EXPECT_GT(plain, 0.2f);
    params.SetValue(kInputGain, 6.0f);
    analyser.SetParams(params);
    analyser.UpdateOutputs();
    EXPECT_FLOAT_EQ(Instant(98), plain * std::pow(10.0f, 0.3f));

    // The absolute threshold compares with the amplitudes after the gain.
    params.SetValue(kInputAbsThreshold, 0.9f);
    analyser.SetParams(params);
    analyser.UpdateOutputs();
    EXPECT_EQ(Instant(98), 0.0f);
    EXPECT_GT(Instant(20), 0.9f);
}

TEST_F(AnalyserFixture, BlockSizeDoesNotChangeTheResults)
{
    CNoise noise(7);
    std::vector<float> left(700), right(700);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.Next();
        right[i] = 0.5f * left[i] + 0.5f * noise.Next();
    }
    params.SetValue(kInputAttack, 3.0f);
    params.SetValue(kInputRelease, 20.0f);
    params.SetValue(kInputPeakReset, 1.0f);
    for (int law = 0; law < 3; ++law)
    {
        params.SetValue(kInputPanLaw, static_cast<float>(law));
        CLumetraPro whole, single;
        Start(whole);
        Start(single);
        Feed(whole, left, right, 700, true);
        Feed(single, left, right, 1, true);
        whole.UpdateOutputs();
        single.UpdateOutputs();
        whole.UpdateOutputs();
        single.UpdateOutputs();

        for (int v = 0; v < kLumetraProOutputCount; ++v)
            EXPECT_TRUE(SameBits(whole.GetOutputParams().GetValue(v), single.GetOutputParams().GetValue(v)));
        const CPositionHistogram& a = whole.GetHistogram();
        const CPositionHistogram& b = single.GetHistogram();
        for (int i = 0; i < a.GetBinCount(); ++i)
        {
            ASSERT_TRUE(SameBits(a.GetBin(i), b.GetBin(i)));
            ASSERT_TRUE(SameBits(a.GetInstantCurve().GetTable().GetValue(i), b.GetInstantCurve().GetTable().GetValue(i)));
            ASSERT_TRUE(SameBits(a.GetMaxCurve().GetTable().GetValue(i), b.GetMaxCurve().GetTable().GetValue(i)));
            ASSERT_TRUE(SameBits(a.GetAverageCurve().GetTable().GetValue(i), b.GetAverageCurve().GetTable().GetValue(i)));
        }
        EXPECT_TRUE(SameBits(whole.GetProductAverage(), single.GetProductAverage()));
    }
}

TEST_F(AnalyserFixture, ASingleBinReportsTheCentre)
{
    params.SetValue(kInputPrecision, 1.0f);
    Start();
    ASSERT_EQ(Bins(), 1);
    Settle(1.0f, 0.0f, 512);
    EXPECT_GT(Bin(0), 0.0f);
    EXPECT_EQ(Out(kOutputPosition), 0.0f);
    EXPECT_EQ(Out(kOutputMinPosition), 0.0f);
    EXPECT_EQ(Out(kOutputMaxPosition), 0.0f);
    EXPECT_TRUE(std::isfinite(analyser.GetOutputCurves().GetValue(kCurveInstant).Evaluate(0.7f)));
}

TEST_F(AnalyserFixture, CurvesAndTheirFlags)
{
    Start();
    auto& flags = analyser.GetOutputCurvesDirty();
    for (int i = 0; i < kLumetraProCurveCount; ++i)
        flags.GetItem(i).ClearDirty();
    analyser.UpdateOutputs(); // nothing changed since Initialize's update
    EXPECT_FALSE(flags.GetItem(kCurveInstant).IsDirty());

    Feed(1.0f, 0.0f, 512);
    analyser.UpdateOutputs();
    for (int i = 0; i < kLumetraProCurveCount; ++i)
        EXPECT_TRUE(flags.GetItem(i).IsDirty()) << "curve " << i;

    const auto& curves = analyser.GetOutputCurves();
    EXPECT_EQ(&curves.GetValue(kCurveInstant), &analyser.GetHistogram().GetInstantCurve());
    // The curve passes through its points.
    EXPECT_EQ(curves.GetValue(kCurveInstant).Evaluate(BinPosition(20, 119)), std::sqrt(0.5f));
    EXPECT_EQ(curves.GetValue(kCurveInstant).Evaluate(1.2f), 0.0f);

    const auto& zones = curves.GetValue(kCurveZones);
    const float xs[] = {-1.5f, -1.0f, -0.99f, 0.0f, 1.0f, 1.01f, 1.5f};
    const float ys[] = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(zones.Evaluate(xs[i]), ys[i]) << xs[i];
}

TEST_F(AnalyserFixture, TransformsFollowTheirParameters)
{
    params.SetValue(kInputPositionTransform, 1.0f);          // reversed
    params.SetValue(kInputMinPositionTransform + 1, 200.0f); // amount 2
    params.SetValue(kInputMaxPositionTransform + 2, 50.0f);  // offset half the range
    Start();
    Settle(1.0f, 0.0f, 512);
    const float position = -0.99152541f;
    EXPECT_EQ(Out(kOutputTransPosition), 1.5f - position + -1.5f);
    EXPECT_EQ(Out(kOutputTransMinPosition), (position + 1.5f) * 2.0f + -1.5f);
    EXPECT_EQ(Out(kOutputTransMaxPosition), (position + 1.5f) * 1.0f + -1.5f + 3.0f * 0.5f);
}

TEST_F(AnalyserFixture, ACloneKeepsItsOutputsButStartsWithoutBins)
{
    Start();
    Settle(0.5f, 0.2f, 4096);
    std::unique_ptr<Orvak::Audio::DSP::IFilter> copy(analyser.Clone());
    auto& clone = dynamic_cast<CLumetraPro&>(*copy);
    EXPECT_EQ(clone.GetHistogram().GetBinCount(), 0);
    EXPECT_EQ(clone.GetProductAverage(), analyser.GetProductAverage());
    EXPECT_EQ(clone.GetLeftPowerAverage(), analyser.GetLeftPowerAverage());
    for (int v = 0; v < kLumetraProOutputCount; ++v)
        EXPECT_EQ(clone.GetOutputParams().GetValue(v), Out(v));
    EXPECT_EQ(clone.GetOutputCurves().GetCount(), kLumetraProCurveCount);
    EXPECT_EQ(&clone.GetOutputCurves().GetValue(kCurveMax), &clone.GetHistogram().GetMaxCurve());

    clone.SetParams(params);
    EXPECT_EQ(clone.GetHistogram().GetBinCount(), 119);
}

TEST_F(AnalyserFixture, ResetClearsTheBinsAndTheAveragers)
{
    Start();
    Feed(0.5f, 0.5f, 4096);
    analyser.UpdateOutputs();
    const float peak = Max(59);
    ASSERT_GT(peak, 0.0f);
    bool reset = false;
    analyser.Initialize(kRate, reset);
    EXPECT_EQ(Bin(59), 0.0f);
    EXPECT_EQ(analyser.GetProductAverage(), 0.0f);
    EXPECT_EQ(Instant(59), 0.0f);
    EXPECT_EQ(Max(59), peak); // the max curve falls from where it stood (Peak Reset 0: holds)
}
