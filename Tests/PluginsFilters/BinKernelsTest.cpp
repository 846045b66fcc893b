// Every vector path of the histogram's runs against the plain per-sample loop, bit for bit: straight
// on runs of every length and every odd bin count, and through the analyser for blocks of many sizes.

#include "Audio/DSP/DSPTestSupport.h"

#include "Orvak/Audio/DSP/CParamsValues.h"
#include "PluginsFilters/BinKernels.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/PanLaws.h"
#include "PluginsFilters/FloatBits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace PluginsFilters;
using BinKernels::EPath;

namespace
{
using PluginsFiltersTest::Bits;

class CNoise
{
public:
    explicit CNoise(uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }
    int Below(int limit) { return static_cast<int>((Next() + 1.0f) * 0.5f * static_cast<float>(limit)) % limit; }

private:
    uint32_t m_state;
};

// The runs of one stretch of pairs, with the bins and averagers they carry from run to run.
struct SState
{
    alignas(BinKernels::kWidestVector * sizeof(float)) float bins[256] = {};
    float averages[3] = {};
};

// Pairs of every kind: loud and quiet, in and out of phase, one-sided, silent, and (unless left out)
// energies near the smallest normal float, where the flushes act.
struct SPairStretch
{
    std::vector<int> binOfPair;
    std::vector<float> energy, leftEnergy, rightEnergy, product;

    SPairStretch(int count, int bins, uint32_t seed, bool tiny = true)
    {
        CNoise noise(seed);
        for (int j = 0; j < count; ++j)
        {
            float l = noise.Next();
            float r = noise.Next();
            switch (noise.Below(6))
            {
            case 0: r = -l * 0.5f; break;
            case 1: r = 0.0f; break;
            case 2: l = r = 0.0f; break;
            case 3:
                l *= tiny ? 1.2e-19f : 1.0f;
                r *= tiny ? 1.1e-19f : 1.0f;
                break;
            default: break;
            }
            binOfPair.push_back(noise.Below(bins));
            leftEnergy.push_back(l * l);
            rightEnergy.push_back(r * r);
            energy.push_back(l * l + r * r);
            product.push_back(l * r);
        }
    }
};

// Runs the stretch in runs of the given lengths (cycled) through one path.
void RunStretch(BinKernels::FRun run, const SPairStretch& pairs, int bins, const std::vector<int>& lengths,
                float attack, float release, const float (&averagers)[3], SState& state)
{
    const int total = static_cast<int>(pairs.energy.size());
    size_t which = 0;
    for (int start = 0; start < total;)
    {
        int length = lengths[which++ % lengths.size()];
        length = length < total - start ? length : total - start;
        BinKernels::SRun r{state.bins,
                           bins,
                           length,
                           pairs.binOfPair.data() + start,
                           pairs.energy.data() + start,
                           pairs.leftEnergy.data() + start,
                           pairs.rightEnergy.data() + start,
                           pairs.product.data() + start,
                           attack,
                           release,
                           {state.averages[0], state.averages[1], state.averages[2]},
                           {averagers[0], averagers[1], averagers[2]}};
        run(r);
        for (int k = 0; k < 3; ++k)
            state.averages[k] = r.averages[k];
        start += length;
    }
}

std::string PathName(const ::testing::TestParamInfo<EPath>& info)
{
    const std::string name = BinKernels::Name(info.param);
    return name == "AVX-512" ? "AVX512" : name;
}

class BinKernelsTest : public ::testing::TestWithParam<EPath>
{
protected:
    void SetUp() override
    {
        m_run = BinKernels::Find(GetParam());
        if (m_run == nullptr)
            GTEST_SKIP() << BinKernels::Name(GetParam()) << " is missing on this processor";
    }
    void TearDown() override { CPositionHistogram::ForceVectorPath(m_previous); }

    BinKernels::FRun m_run = nullptr;
    EPath m_previous = CPositionHistogram::GetVectorPath();
};

INSTANTIATE_TEST_SUITE_P(EveryVectorPath, BinKernelsTest,
                         ::testing::Values(EPath::kSSE2, EPath::kAVX2, EPath::kAVX512), PathName);
} // namespace

TEST(BinKernels, ThePlainPathIsAlwaysThereAndTheWidestIsUsedByDefault)
{
    EXPECT_NE(BinKernels::Find(EPath::kPlain), nullptr);
    EXPECT_NE(BinKernels::Find(BinKernels::Widest()), nullptr);
    for (int path = static_cast<int>(BinKernels::Widest()) + 1; path < BinKernels::kPathCount; ++path)
        EXPECT_EQ(BinKernels::Find(static_cast<EPath>(path)), nullptr);
    EXPECT_FALSE(BinKernels::Force(static_cast<EPath>(BinKernels::kPathCount)));
}

// A run of a pair or two (blocks of a frame) takes the plain path, whatever path is in use: the
// vector paths' set-up costs more than they save there, and every path gives the same bits.
TEST(BinKernels, ShortRunsTakeThePlainPath)
{
    for (int pairs = 0; pairs < BinKernels::kPlainUnderPairs; ++pairs)
    {
        EXPECT_EQ(BinKernels::RunFor(pairs), &BinKernels::RunPlain) << pairs;
        EXPECT_EQ(BinKernels::PlaceFor(pairs), &BinKernels::PlacePlain) << pairs;
    }
    EXPECT_EQ(BinKernels::RunFor(BinKernels::kPlainUnderPairs), BinKernels::CurrentRun());
    EXPECT_EQ(BinKernels::PlaceFor(BinKernels::kMaxRunPairs), BinKernels::CurrentPlace());
}

TEST_P(BinKernelsTest, EveryOddBinCountAndRunLengthGivesThePlainBits)
{
    // Release 0 decays a bin to nothing at once; a release near 1 keeps tiny values alive long
    // enough to cross into the flushed range. Attack 0 jumps to the target.
    const float coefficients[][2] = {{0.3f, 0.9999f}, {0.0f, 0.5f}, {0.9f, 0.0f}, {0.999f, 1e-30f}};
    const std::vector<int> lengths = {64, 1, 63, 17, 2, 64, 33, 0, 5};
    // With and without tiny energies: the paths may take runs without them another way.
    for (const bool tiny : {true, false})
    {
        for (int bins = 1; bins <= CPositionHistogram::kMaxBins; bins += 2)
        {
            const SPairStretch pairs(700, bins, static_cast<uint32_t>(bins), tiny);
            for (const auto& coefficient : coefficients)
            {
                SCOPED_TRACE(std::to_string(bins) + " bins, attack " + std::to_string(coefficient[0]) + ", release " +
                             std::to_string(coefficient[1]) + (tiny ? ", tiny energies" : ""));
                SState plain;
                SState vector;
                // Start from bins of every size, the smallest normal floats among them.
                CNoise start(7);
                for (int i = 0; i < bins; ++i)
                    plain.bins[i] = vector.bins[i] = i % 5 == 0 ? FLT_MIN * static_cast<float>(1 + i % 3) : start.Next() + 1.0f;
                const float averagers[3] = {0.97f, 0.5f, 0.0f};
                RunStretch(BinKernels::RunPlain, pairs, bins, lengths, coefficient[0], coefficient[1], averagers, plain);
                RunStretch(m_run, pairs, bins, lengths, coefficient[0], coefficient[1], averagers, vector);
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ(Bits(vector.bins[i]), Bits(plain.bins[i])) << "bin " << i;
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(Bits(vector.averages[k]), Bits(plain.averages[k])) << "averager " << k;
            }
        }
    }
}

// The vector paths leave the flushes inside a run to the processor, which reads denormal operands as
// zero, where the energies, products and coefficients allow. These stretches hold values at the edges
// of that: energies and products of exactly 2^-96 and a unit either side, values a unit apart from the
// bins they move, silence between them so that bins and averagers decay through the denormal range,
// and coefficients at the smallest normal float and below it.
TEST_P(BinKernelsTest, RunsNearTheDenormalRangeGiveThePlainBits)
{
    const float edge = 0x1p-96f;
    // Sizes the processor's shortcut takes, and smaller normal ones that it must leave to the exact
    // path: among them bins and targets within a factor 2 of each other just above the smallest
    // normal float, where their difference is a denormal.
    const std::vector<float> large = {0.0f, edge, std::nextafter(edge, 1.0f), edge * 1.5f, 0x1p-80f, 3e-30f, 0.25f, 1.0f};
    const std::vector<float> small = {0.0f, std::nextafter(edge, 0.0f), FLT_MIN, FLT_MIN * 1.5f, FLT_MIN * 1.75f};
    struct SCoefficients
    {
        float attack;
        float release;
        float averagers[3];
    };
    const SCoefficients coefficients[] = {{0.3f, 0.5f, {0.97f, 0.5f, 0.0f}},
                                          {0.999f, 0.9999f, {0.5f, 0.999f, 0.25f}},
                                          {FLT_MIN, FLT_MIN, {FLT_MIN, 0.5f, 1.0f}},
                                          {0.5f, FLT_MIN * 0.5f, {0.97f, 0.5f, 0.0f}},
                                          {0.5f, 0.5f, {0.97f, FLT_MIN * 0.25f, 0.5f}},
                                          {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}}};
    for (const int bins : {1, 3, 17, 119, 239})
        for (const SCoefficients& c : coefficients)
        {
            SCOPED_TRACE(std::to_string(bins) + " bins, release " + std::to_string(c.release));
            CNoise noise(static_cast<uint32_t>(bins) * 31u + 7u);
            SPairStretch pairs(900, bins, 3);
            for (size_t j = 0; j < pairs.energy.size(); ++j)
            {
                // Half the pairs silent, the others from stretches of large and of small sizes.
                const bool quiet = noise.Below(2) == 0;
                const std::vector<float>& sizes = (j / 96) % 2 == 0 ? large : small;
                auto size = [&] {
                    return quiet ? 0.0f : sizes[static_cast<size_t>(noise.Below(static_cast<int>(sizes.size())))];
                };
                pairs.leftEnergy[j] = size();
                pairs.rightEnergy[j] = size();
                // Now and then a unit above the left energy, which the moves of its bin came close to.
                const float left = pairs.leftEnergy[j];
                pairs.energy[j] = noise.Below(4) == 0 && left != 0.0f ? std::nextafter(left, 1.0f) : size();
                pairs.product[j] = noise.Below(2) == 0 ? -size() : size();
            }
            SState plain;
            SState vector;
            for (int i = 0; i < bins; ++i)
            {
                const std::vector<float>& sizes = i % 2 == 0 ? large : small;
                plain.bins[i] = vector.bins[i] = sizes[static_cast<size_t>(i) % sizes.size()] * (i % 3 == 0 ? 3.0f : 1.0f);
            }
            for (int k = 0; k < 3; ++k)
                plain.averages[k] = vector.averages[k] = k == 0 ? -edge : edge;
            const std::vector<int> lengths = {64, 64, 13, 64, 1, 40};
            RunStretch(BinKernels::RunPlain, pairs, bins, lengths, c.attack, c.release, c.averagers, plain);
            RunStretch(m_run, pairs, bins, lengths, c.attack, c.release, c.averagers, vector);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(Bits(vector.bins[i]), Bits(plain.bins[i])) << "bin " << i;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(Bits(vector.averages[k]), Bits(plain.averages[k])) << "averager " << k;
        }
}

#if defined(__x86_64__) && defined(__GNUC__)
// A host may run its audio thread with its own floating-point state: the runs give it back as they
// found it, whichever state they ran in. Its raised flags stay raised (the runs' own work may raise
// more, as the plain loop's does).
TEST_P(BinKernelsTest, TheCallersFloatingPointStateIsGivenBack)
{
    const SPairStretch pairs(200, 119, 5);
    const unsigned saved = __builtin_ia32_stmxcsr();
    // Flush to zero, rounding toward zero, the inexact flag raised; then the default state.
    for (const unsigned state : {0x1F80u | 0x8000u | 0x6000u | 0x0020u, 0x1F80u})
    {
        __builtin_ia32_ldmxcsr(state);
        SState vector;
        const float averagers[3] = {0.97f, 0.5f, 0.0f};
        RunStretch(m_run, pairs, 119, {64}, 0.3f, 0.5f, averagers, vector);
        const unsigned after = __builtin_ia32_stmxcsr();
        __builtin_ia32_ldmxcsr(saved);
        constexpr unsigned kFlags = 0x3Fu;
        EXPECT_EQ(after & ~kFlags, state & ~kFlags);
        EXPECT_EQ(after & state & kFlags, state & kFlags);
    }
}
#endif

// Every law places every kind of pair in the same bin on every path, for every odd bin count: equal,
// opposite and one-sided channels, silence, and sizes from denormal to the largest finite energies.
TEST_P(BinKernelsTest, ThePanLawsPlaceEveryPairInThePlainBin)
{
    const BinKernels::FPlace place = BinKernels::FindPlace(GetParam());
    ASSERT_NE(place, nullptr);
    std::vector<float> left, right;
    const float sizes[] = {1.0f, 0.3f, 1e-3f, 1.2e-19f, 1e-22f, 1e-40f, 1e18f};
    CNoise noise(11);
    for (const float size : sizes)
        for (int k = 0; k < 20; ++k)
        {
            const float a = noise.Next() * size;
            const float b = noise.Next() * size;
            const float pairs[][2] = {{a, b}, {a, a}, {a, -a}, {a, 0.0f}, {0.0f, b}, {a, -b * 0.5f}};
            for (const auto& pair : pairs)
            {
                left.push_back(pair[0]);
                right.push_back(pair[1]);
            }
        }
    left.push_back(0.0f);
    right.push_back(0.0f);
    std::vector<float> leftEnergy, rightEnergy, energy, product;
    for (size_t j = 0; j < left.size(); ++j)
    {
        leftEnergy.push_back(left[j] * left[j]);
        rightEnergy.push_back(right[j] * right[j]);
        energy.push_back(leftEnergy[j] + rightEnergy[j]);
        product.push_back(left[j] * right[j]);
    }
    for (int bins = 1; bins <= CPositionHistogram::kMaxBins; bins += 2)
        for (int law = 0; law < 3; ++law)
            for (size_t start = 0; start < left.size(); start += BinKernels::kMaxRunPairs)
            {
                const int count = static_cast<int>(std::min<size_t>(BinKernels::kMaxRunPairs, left.size() - start));
                const BinKernels::SPlacement placement{count,
                                                       left.data() + start,
                                                       right.data() + start,
                                                       leftEnergy.data() + start,
                                                       rightEnergy.data() + start,
                                                       energy.data() + start,
                                                       product.data() + start,
                                                       law,
                                                       static_cast<double>(static_cast<float>(bins - 1)) * 0.3333333333333333,
                                                       static_cast<double>(bins - 1)};
                int plain[BinKernels::kMaxRunPairs];
                int vector[BinKernels::kMaxRunPairs];
                BinKernels::PlacePlain(placement, plain);
                place(placement, vector);
                for (int j = 0; j < count; ++j)
                    ASSERT_EQ(vector[j], plain[j]) << bins << " bins, law " << law << ", pair (" << left[start + j]
                                                   << ", " << right[start + j] << ")";
            }
}

// The Cosine law's vector builds find the arc cosine by a series and check that the bin is the same
// a little either side of it: a fine sweep of the channels' balance crosses every bin's edge, where a
// wrong bin would show.
TEST_P(BinKernelsTest, TheCosineLawPlacesEveryBalanceInThePlainBinAtEveryEdge)
{
    const BinKernels::FPlace place = BinKernels::FindPlace(GetParam());
    ASSERT_NE(place, nullptr);
    constexpr int kSteps = 1 << 18;
    for (const int bins : {3, 119, 239})
    {
        float left[BinKernels::kMaxRunPairs];
        float right[BinKernels::kMaxRunPairs];
        float leftEnergy[BinKernels::kMaxRunPairs];
        float rightEnergy[BinKernels::kMaxRunPairs];
        float energy[BinKernels::kMaxRunPairs];
        float product[BinKernels::kMaxRunPairs];
        for (int start = 0; start <= 2 * kSteps; start += BinKernels::kMaxRunPairs)
        {
            const int count = std::min(BinKernels::kMaxRunPairs, 2 * kSteps + 1 - start);
            for (int j = 0; j < count; ++j)
            {
                // The right channel from -1 to 1 against a left channel of 0.8.
                left[j] = 0.8f;
                right[j] = static_cast<float>(start + j - kSteps) / static_cast<float>(kSteps);
                leftEnergy[j] = left[j] * left[j];
                rightEnergy[j] = right[j] * right[j];
                energy[j] = leftEnergy[j] + rightEnergy[j];
                product[j] = left[j] * right[j];
            }
            const BinKernels::SPlacement placement{count,       left,    right, leftEnergy, rightEnergy, energy,
                                                   product,     PanLaws::kCosine,
                                                   static_cast<double>(static_cast<float>(bins - 1)) * 0.3333333333333333,
                                                   static_cast<double>(bins - 1)};
            int plain[BinKernels::kMaxRunPairs];
            int vector[BinKernels::kMaxRunPairs];
            BinKernels::PlacePlain(placement, plain);
            place(placement, vector);
            for (int j = 0; j < count; ++j)
                ASSERT_EQ(vector[j], plain[j]) << bins << " bins, right channel " << right[j];
        }
    }
}

// Through the analyser: blocks of every size around the runs' length and up to the largest, each pan
// law, three bin counts; the bins and the averagers.
TEST_P(BinKernelsTest, TheAnalyserGivesThePlainBitsForEveryBlockSize)
{
    constexpr int kFrames = 9000;
    std::vector<float> left(kFrames), right(kFrames);
    CNoise noise(5);
    for (int i = 0; i < kFrames; ++i)
    {
        const float common = noise.Next();
        left[static_cast<size_t>(i)] = 0.6f * common + 0.4f * noise.Next();
        right[static_cast<size_t>(i)] = (i / 700) % 3 == 1 ? -left[static_cast<size_t>(i)] * 0.8f
                                                           : 0.6f * common + 0.4f * noise.Next();
    }

    struct SResult
    {
        std::vector<uint32_t> bits;
    };
    auto analyse = [&](EPath path, int block, int law, float precision) {
        CPositionHistogram::ForceVectorPath(path);
        CLumetraPro analyser;
        bool reset = true;
        analyser.Initialize(48000.0, reset);
        Orvak::Audio::DSP::CParamsValues params(kLumetraProInputCount);
        for (int i = 0; i < kLumetraProInputCount; ++i)
            params.SetValue(i, GetLumetraProInputParamsInfo().GetItem(i).GetDefault());
        params.SetValue(kInputPrecision, precision);
        params.SetValue(kInputPanLaw, static_cast<float>(law));
        params.SetValue(kInputAttack, 3.0f);
        params.SetValue(kInputRelease, 40.0f);
        analyser.SetParams(params);
        Orvak::Audio::DSP::CAudioStreams noOutputs(0, nullptr);
        SResult result;
        for (int start = 0; start < kFrames; start += block)
        {
            const int frames = block < kFrames - start ? block : kFrames - start;
            OrvakTest::CChannels inputs(2, frames);
            for (int i = 0; i < frames; ++i)
            {
                inputs.Sample(0, i) = left[static_cast<size_t>(start + i)];
                inputs.Sample(1, i) = right[static_cast<size_t>(start + i)];
            }
            Orvak::Audio::DSP::CProcessBlock processBlock;
            processBlock.inputs = &inputs.Streams();
            processBlock.outputs = &noOutputs;
            processBlock.frameCount = frames;
            analyser.Process(processBlock);
        }
        const CPositionHistogram& histogram = analyser.GetHistogram();
        for (int i = 0; i < histogram.GetBinCount(); ++i)
            result.bits.push_back(Bits(histogram.GetBin(i)));
        result.bits.push_back(Bits(analyser.GetProductAverage()));
        result.bits.push_back(Bits(analyser.GetLeftPowerAverage()));
        result.bits.push_back(Bits(analyser.GetRightPowerAverage()));
        return result;
    };

    const int blocks[] = {1, 2, 3, 7, 63, 64, 65, 127, 128, 129, 500, 1023, 4096};
    for (const int block : blocks)
        for (int law = 0; law < 3; ++law)
            for (const float precision : {100.0f, 200.0f, 26.0f})
            {
                SCOPED_TRACE("block " + std::to_string(block) + ", law " + std::to_string(law) + ", precision " +
                             std::to_string(precision));
                const SResult plain = analyse(EPath::kPlain, block, law, precision);
                const SResult vector = analyse(GetParam(), block, law, precision);
                ASSERT_EQ(vector.bits, plain.bits);
            }
}
