// The analyser's bins against a plain per-sample reference written from the algorithm's definition,
// bit for bit, under each pan law, for a few bin counts and on every vector path this processor has:
// whatever the analyser does to go fast must not change a single bit.

#include "Audio/DSP/DSPTestSupport.h"

#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CParamsValues.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace PluginsFilters;

namespace
{
using PluginsFiltersTest::Bits;

// Exponent bits of zero mean a zero or a denormal, and both become +0, so -0 loses its sign too.
// For example 1e-40 gives 0, while normal numbers, infinities and NaN pass unchanged.
float Flush(float value)
{
    return (Bits(value) & 0x7F800000u) == 0 ? 0.0f : value;
}

// The factor per sample that shrinks a distance to a tenth after the given number of samples. 2 ms
// at 44100 Hz are 88.2 samples and give about 0.9742. Zero samples would divide by zero, so they
// give 0, which makes a bin jump to its target.
float Coefficient(float samples)
{
    return samples != 0.0f ? static_cast<float>(std::exp(-std::log(10.0) / static_cast<double>(samples))) : 0.0f;
}

struct SReference
{
    int n;
    int law;
    float attack;
    float release;
    std::vector<float> bins;

    // The float and double casts are part of the definition: rounding at other points could change
    // the last bit of a coefficient, and the test compares the coefficients exactly.
    SReference(int binCount, int panLaw, float attackMs, float releaseMs, double rate)
        : n(binCount), law(panLaw), bins(static_cast<size_t>(binCount), 0.0f)
    {
        attack = Coefficient(static_cast<float>(static_cast<double>(attackMs * 0.001f) * rate));
        release = Coefficient(static_cast<float>(static_cast<double>(releaseMs * 0.001f) * rate));
    }

    // Maps a sample pair to a position from -1.5 to 1.5. Left only gives -1 and right only 1, up
    // to rounding, and channels of opposite sign land beyond those. When both are equally loud
    // with opposite signs, the right side wins under each law.
    float Position(float L, float R) const
    {
        const float LL = L * L, RR = R * R, E = LL + RR, P = L * R;
        if (law == 0)
        {
            // Without the test for zero energy, silence would give 0 / 0. The root runs from 0 for
            // equal channels through 1 for one side alone to the square root of 2 for opposite
            // ones.
            float d = E == 0.0f ? 0.0f : std::sqrt(((R - L) * (R - L)) / E);
            // Stretches the part above 1 so that it ends at 1.5: 0.4142 * 0.5 * 2.4142 is 0.5.
            if (d > 1.0f)
                d = static_cast<float>(static_cast<double>((d - 1.0f) * 0.5f) * 2.4142135623730945 + 1.0);
            return RR >= LL ? d : -d;
        }
        if (law == 1)
        {
            // The cap at 1 guards acos, which gives NaN for an argument that rounding has pushed
            // above 1.
            const float x = E == 0.0f ? 0.0f : std::fmin(std::sqrt(((R - L) * (R - L)) / (E + E)), 1.0f);
            const float J = static_cast<float>(std::acos(static_cast<double>(x)) * -0.31830987732601135 + 0.5);
            // Two slopes that meet at J = 0.25, where both give 1. From there J = 0.5 leads to
            // 1.5.
            const float Jp = J >= 0.25f ? (J - 0.25f) * 2.0f + 1.0f : 4.0f * J;
            return LL > RR ? -Jp : Jp;
        }
        if (P > 0.0f)
            return (R - L) / (L + R);
        // Reached with a silent channel, or when the product underflows to zero. Any nonzero left
        // sample then means hard left, and silence counts as hard right.
        if (P == 0.0f)
            return L != 0.0f ? -1.0f : 1.0f;
        // Opposite signs give 1 to 1.5: for L = 1 and R = -0.5 the quotient is 1/3 and t is about
        // 1.333, so the position is -1.333.
        const float t = static_cast<float>(static_cast<double>(std::fabs((L + R) / (R - L))) * -0.5 + 1.5);
        return LL > RR ? -t : t;
    }

    // Moves a bin towards the target, keeping the share c of the distance. A rising bin uses
    // attack, others release.
    void Move(int i, float target)
    {
        const float c = target > bins[static_cast<size_t>(i)] ? attack : release;
        bins[static_cast<size_t>(i)] = Flush((bins[static_cast<size_t>(i)] - target) * c + target);
    }

    void Analyse(float L, float R)
    {
        const float LL = L * L, RR = R * R, E = LL + RR, P = L * R;
        const double I = static_cast<double>(Position(L, R)) + 1.5;
        // Rounds to the nearest bin. With 119 bins, position -1 gives 118 / 3 * 0.5 + 0.5 = 20.17,
        // so bin 20, and the centre gives bin 59.
        const int k = static_cast<int>(static_cast<double>(static_cast<float>(n - 1)) * 0.3333333333333333 * I + 0.5);
        std::vector<bool> updated(static_cast<size_t>(n), false);
        // Negative zero passes this test too, so a product that underflows is handled as in phase.
        if (P >= 0.0f)
        {
            Move(k, E);
            updated[static_cast<size_t>(k)] = true;
        }
        else
        {
            // Out of phase, the energy is split between the bin and its mirror image. The lower
            // index takes the left channel's energy, whichever side is louder. With a single bin
            // both indices are 0, and it takes the whole energy in one move.
            const int m = n - 1 - k;
            if (m == k)
            {
                Move(k, E);
                updated[static_cast<size_t>(k)] = true;
            }
            else
            {
                const int a = k < m ? k : m, b = k < m ? m : k;
                Move(a, LL);
                Move(b, RR);
                updated[static_cast<size_t>(a)] = updated[static_cast<size_t>(b)] = true;
            }
        }
        // Bins that were not moved fall by the release factor, so each bin changes exactly once
        // per sample.
        for (int i = 0; i < n; ++i)
            if (!updated[static_cast<size_t>(i)])
                bins[static_cast<size_t>(i)] = Flush(bins[static_cast<size_t>(i)] * release);
    }
};
} // namespace

// Runs each test on one vector path and gives the process its own path back afterwards.
class LumetraProReference : public ::testing::TestWithParam<BinKernels::EPath>
{
protected:
    void SetUp() override
    {
        if (!CPositionHistogram::ForceVectorPath(GetParam()))
            GTEST_SKIP() << BinKernels::Name(GetParam()) << " is missing on this processor";
    }
    void TearDown() override { CPositionHistogram::ForceVectorPath(m_path); }

private:
    // Initialised when the fixture is constructed, before SetUp forces another path, so TearDown
    // can restore it.
    BinKernels::EPath m_path = CPositionHistogram::GetVectorPath();
};

INSTANTIATE_TEST_SUITE_P(EveryPath, LumetraProReference,
                         ::testing::Values(BinKernels::EPath::kPlain, BinKernels::EPath::kSSE2,
                                           BinKernels::EPath::kAVX2, BinKernels::EPath::kAVX512),
                         [](const ::testing::TestParamInfo<BinKernels::EPath>& info) {
                             // Test names may not contain a hyphen.
                             return std::string(BinKernels::Name(info.param)) == "AVX-512"
                                        ? std::string("AVX512")
                                        : std::string(BinKernels::Name(info.param));
                         });

TEST_P(LumetraProReference, BinsMatchThePlainAlgorithmBitForBit)
{
    struct Case
    {
        float precision;
        int bins;
    };
    // The largest and the default counts, the smallest, and counts on either side of whole vectors.
    const Case sizes[] = {{100, 119}, {200, 239}, {3, 3}, {1, 1}, {14, 17}, {26, 31}, {39, 47}};
    // Loud, quiet, in and out of phase, one-sided, silent stretches and denormal-size samples.
    std::vector<float> left(3500), right(3500);
    uint32_t state = 99;
    // The state wraps modulo 2^32. Its upper 24 bits fit a float exactly and, divided by 2^23,
    // give values from -1 up to but not including 1.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Both numbers are drawn for every sample, used or not, so the noise does not depend on
        // the kind of stretch. Stretches last 100 samples and the seven kinds repeat every 700.
        const float a = next(), b = next();
        switch ((i / 100) % 7)
        {
        case 0: left[i] = a; right[i] = b; break;
        case 1: left[i] = a; right[i] = -a * 0.7f; break;
        case 2: left[i] = a * 1e-3f; right[i] = 0.0f; break;
        case 3: left[i] = 0.0f; right[i] = 0.0f; break;
        case 4: left[i] = a * 1e-20f; right[i] = b * 1e-21f; break;
        // Energies that vanish while the channels still differ.
        case 5: left[i] = 2.5e-23f; right[i] = -2.5e-23f; break;
        default: left[i] = a; right[i] = a; break;
        }
    }

    for (const Case& size : sizes)
        for (int law = 0; law < 3; ++law)
        {
            SCOPED_TRACE(std::to_string(size.bins) + " bins, law " + std::to_string(law));
            // The times must equal the attack and release parameters set below.
            SReference reference(size.bins, law, 2.0f, 15.0f, 44100.0);
            CLumetraPro analyser;
            bool reset = true;
            analyser.Initialize(44100.0, reset);
            Orvak::Audio::DSP::CParamsValues params(kLumetraProInputCount);
            for (int i = 0; i < kLumetraProInputCount; ++i)
                params.SetValue(i, GetLumetraProInputParamsInfo().GetItem(i).GetDefault());
            params.SetValue(kInputPrecision, size.precision);
            params.SetValue(kInputPanLaw, static_cast<float>(law));
            params.SetValue(kInputAttack, 2.0f);
            params.SetValue(kInputRelease, 15.0f);
            analyser.SetParams(params);
            ASSERT_EQ(analyser.GetHistogram().GetBinCount(), size.bins);
            EXPECT_EQ(analyser.GetHistogram().GetAttackCoefficient(), reference.attack);
            EXPECT_EQ(analyser.GetHistogram().GetReleaseCoefficient(), reference.release);

            Orvak::Audio::DSP::CAudioStreams noOutputs(0, nullptr);
            // Shorter than a stretch and no divisor of it, so block edges fall at changing places
            // in the signal. The last block has 35 frames.
            const int block = 77;
            for (size_t start = 0; start < left.size(); start += block)
            {
                const int frames = static_cast<int>(std::min(left.size() - start, static_cast<size_t>(block)));
                OrvakTest::CChannels inputs(2, frames);
                for (int i = 0; i < frames; ++i)
                {
                    inputs.Sample(0, i) = left[start + static_cast<size_t>(i)];
                    inputs.Sample(1, i) = right[start + static_cast<size_t>(i)];
                    reference.Analyse(left[start + static_cast<size_t>(i)], right[start + static_cast<size_t>(i)]);
                }
                Orvak::Audio::DSP::CProcessBlock processBlock;
                processBlock.inputs = &inputs.Streams();
                processBlock.outputs = &noOutputs;
                processBlock.frameCount = frames;
                analyser.Process(processBlock);
                // By now both sides have taken in the same samples. Comparing after each block
                // stops the test near the first difference, before it spreads.
                for (int i = 0; i < size.bins; ++i)
                    ASSERT_EQ(Bits(analyser.GetHistogram().GetBin(i)), Bits(reference.bins[static_cast<size_t>(i)]))
                        << "bin " << i << " after " << start + static_cast<size_t>(frames) << " samples";
            }
        }
}
