#include "PluginsFilters/CPositionHistogram.h"

#include "Orvak/Audio/DSP/Algorithm/FlushDenormal.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "PluginsFilters/PanLaws.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace PluginsFilters
{
namespace
{
using Orvak::Audio::DSP::Algorithm::FlushDenormal;

constexpr float kMinPosition = -1.5f;
constexpr float kMaxPosition = 1.5f;
constexpr double kThird = 0.3333333333333333;

double NegativeLn10()
{
    static const double value = -std::log(10.0);
    return value;
}

// The lowest threshold of the instant curve: -120 dB.
float ThresholdFloor()
{
    static const float value = Orvak::Math::FunctionsLibrary::FromdB(-120.0f);
    return value;
}

// The bins that the pair of one sample moves, and their targets; the other bins decay.
struct SMove
{
    int first;
    int second; // -1 when the pair moves one bin only
    float firstTarget;
    float secondTarget;
};

inline SMove MoveOf(const CPositionHistogram::SPairs& pairs, int j, int bin, int count)
{
    SMove move{bin, -1, pairs.energy[j], 0.0f};
    if (pairs.product[j] < 0.0f)
    {
        const int mirror = count - 1 - bin;
        if (mirror != bin)
        {
            // The left-hand bin carries the left channel's energy.
            move.first = mirror < bin ? mirror : bin;
            move.second = mirror < bin ? bin : mirror;
            move.firstTarget = pairs.leftEnergy[j];
            move.secondTarget = pairs.rightEnergy[j];
        }
    }
    return move;
}

// Bins are never negative (they only move between non-negative values), so the flush of denormals
// needs no magnitude, which lets the decay vectorise.
inline float Decay(float bin, float release)
{
    const float decayed = bin * release;
    return decayed < FLT_MIN ? 0.0f : decayed;
}

inline float MoveToward(float bin, float target, float attack, float release)
{
    const float coefficient = target > bin ? attack : release;
    return FlushDenormal((bin - target) * coefficient + target);
}

// The per-pair work on the bins for a run of pairs, with the three averagers alongside, whose serial
// updates then overlap the work on the bins. The run is built twice and the wider vectors are chosen
// once per run where the processor has them: multiplications and comparisons give the same bits at
// any width, and no step is fused into another.
// The clones' resolver runs while the program is loaded, before ThreadSanitizer's run time is up, and
// crashes it there: a ThreadSanitizer build keeps the one default version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void UpdateBins(float* bins, int count, int decayCount, const CPositionHistogram::SPairs& pairs,
                const int* binOfPair, float attack, float release, CPositionHistogram::CAverager& product,
                CPositionHistogram::CAverager& leftPower, CPositionHistogram::CAverager& rightPower)
{
    const int pairCount = pairs.count;
    for (int j = 0; j < pairCount; ++j)
    {
        // The moving bins take their new values from their old ones; every bin decays first and the
        // moving ones are then written over.
        const SMove move = MoveOf(pairs, j, binOfPair[j], count);
        const float firstOld = bins[move.first];
        const float secondOld = move.second >= 0 ? bins[move.second] : 0.0f;
        for (int i = 0; i < decayCount; ++i)
            bins[i] = Decay(bins[i], release);
        bins[move.first] = MoveToward(firstOld, move.firstTarget, attack, release);
        if (move.second >= 0)
            bins[move.second] = MoveToward(secondOld, move.secondTarget, attack, release);

        product.Update(pairs.product[j]);
        leftPower.Update(pairs.leftEnergy[j]);
        rightPower.Update(pairs.rightEnergy[j]);
    }
}
} // namespace

CPositionHistogram::CPositionHistogram()
    : m_instant(0, nullptr, kMinPosition, kMaxPosition),
      m_max(0, nullptr, kMinPosition, kMaxPosition),
      m_average(0, nullptr, kMinPosition, kMaxPosition),
      m_averageCount(0),
      m_position(0.0f),
      m_minPosition(0.0f),
      m_maxPosition(0.0f),
      m_attackCoefficient(0.0f),
      m_releaseCoefficient(0.0f),
      m_releaseSamples(0.0f),
      m_absoluteThreshold(0.0f),
      m_relativeThreshold(0.0f),
      m_peakFall(0.0f),
      m_gain(1.0f),
      m_absoluteThresholdActive(false),
      m_relativeThresholdActive(false),
      m_panLaw(kPanLawPCosine),
      m_curvesDirty(true),
      m_outputsDirty(true),
      m_samplesSinceUpdate(0),
      m_binScale(0.0)
{
    // Storage for the largest bin count, kept when the count goes down again.
    m_bins.Resize(kBinStorage, false);
    for (int i = 0; i < kBinStorage; ++i)
        m_bins[i] = 0.0f;
    m_bins.Resize(0, false);
    for (CCurve* curve : {&m_instant, &m_max, &m_average})
    {
        curve->GetTable().SetCount(kMaxBins);
        curve->GetTable().SetCount(0);
    }
}

CPositionHistogram::~CPositionHistogram() = default;

float CPositionHistogram::SmoothingCoefficient(float samples)
{
    return samples != 0.0f ? static_cast<float>(std::exp(NegativeLn10() / static_cast<double>(samples))) : 0.0f;
}

void CPositionHistogram::Configure(int binCount, float attackSamples, float releaseSamples)
{
    const int count = binCount < 1 ? 1 : (binCount > kMaxBins ? kMaxBins : binCount);
    const bool changed = count != m_instant.GetTable().GetCount();
    if (changed)
    {
        m_curvesDirty = true;
        m_outputsDirty = true;
        m_bins.Resize(count, false);
        for (CCurve* curve : {&m_instant, &m_max, &m_average})
        {
            auto& table = curve->GetTable();
            table.SetCount(count);
            for (int i = 0; i < count; ++i)
                table.SetValue(i, 0.0f);
        }
        // The storage past the bins stays 0 as well, so that the decay may run over whole vectors.
        for (int i = 0; i < m_bins.GetCapacity(); ++i)
            m_bins[i] = 0.0f;
        m_averageCount = 0;
        m_binScale = static_cast<double>(static_cast<float>(count - 1)) * kThird;
    }

    m_releaseSamples = releaseSamples;
    m_releaseCoefficient = SmoothingCoefficient(releaseSamples);
    m_attackCoefficient = SmoothingCoefficient(attackSamples);

    if (changed)
    {
        m_samplesSinceUpdate = 0;
        m_averageCount = 0;
        CopyPoints(m_instant, m_max);
        MarkChanged();
    }
}

void CPositionHistogram::SetGain(float gain)
{
    if (gain == m_gain)
        return;
    m_gain = gain;
    MarkChanged();
}

void CPositionHistogram::SetRelativeThreshold(float fraction)
{
    if (fraction != m_relativeThreshold)
    {
        m_relativeThreshold = fraction;
        MarkChanged();
    }
    if (!m_relativeThresholdActive)
    {
        m_relativeThresholdActive = true;
        m_curvesDirty = true;
    }
}

void CPositionHistogram::SetAbsoluteThreshold(float threshold)
{
    if (threshold != m_absoluteThreshold)
    {
        m_absoluteThreshold = threshold;
        MarkChanged();
    }
    if (!m_absoluteThresholdActive)
    {
        m_absoluteThresholdActive = true;
        m_curvesDirty = true;
    }
}

void CPositionHistogram::ResetPeak()
{
    CopyPoints(m_instant, m_max);
    m_curvesDirty = true;
}

void CPositionHistogram::ResetAverage()
{
    CopyPoints(m_instant, m_average);
    m_averageCount = 1;
    m_curvesDirty = true;
}

void CPositionHistogram::Reset()
{
    for (int i = 0; i < m_bins.GetCount(); ++i)
        m_bins[i] = 0.0f;
    m_samplesSinceUpdate = 0;
    MarkChanged();
    m_averageCount = 0;
}

void CPositionHistogram::PlacePairs(const SPairs& pairs, int* binOfPair) const
{
    const double last = static_cast<double>(m_bins.GetCount() - 1);
    switch (m_panLaw)
    {
    case kPanLawLinear:
        PanLaws::PlaceLinear(pairs, binOfPair, m_binScale, last);
        break;
    case kPanLawCosine:
        PanLaws::PlaceCosine(pairs, binOfPair, m_binScale, last);
        break;
    default:
        PanLaws::PlacePCosine(pairs, binOfPair, m_binScale, last);
        break;
    }
}

int CPositionHistogram::DecayCount(int binCount)
{
    const int rounded = (binCount + kDecayStep - 1) / kDecayStep * kDecayStep;
    return rounded < kBinStorage ? rounded : kBinStorage;
}

void CPositionHistogram::Analyse(const SPairs& pairs, CAverager& product, CAverager& leftPower,
                                 CAverager& rightPower)
{
    const int count = m_bins.GetCount();
    if (count == 0)
    {
        for (int j = 0; j < pairs.count; ++j)
        {
            product.Update(pairs.product[j]);
            leftPower.Update(pairs.leftEnergy[j]);
            rightPower.Update(pairs.rightEnergy[j]);
        }
    }
    else
    {
        int binOfPair[kMaxPairs];
        PlacePairs(pairs, binOfPair);
        UpdateBins(m_bins.GetItems(), count, DecayCount(count), pairs, binOfPair, m_attackCoefficient,
                   m_releaseCoefficient, product, leftPower, rightPower);
    }

    MarkChanged();
    const int room = INT_MAX - m_samplesSinceUpdate;
    m_samplesSinceUpdate += pairs.count < room ? pairs.count : room;
}

float CPositionHistogram::IndexToPosition(double index) const
{
    const auto& table = m_instant.GetTable();
    const double min = table.GetMin();
    const double max = table.GetMax();
    return static_cast<float>(index / static_cast<double>(table.GetCount() - 1) * (max - min) + min);
}

void CPositionHistogram::UpdateStatistics()
{
    if (!m_outputsDirty)
        return;
    m_outputsDirty = false;

    const auto& table = m_instant.GetTable();
    const int count = table.GetCount();
    double sum = 0.0;
    double weighted = 0.0;
    int lowest = -1;
    int highest = -1;
    for (int i = 0; i < count; ++i)
    {
        const float point = table.GetValue(i);
        sum += static_cast<double>(point);
        weighted += static_cast<double>(i) * static_cast<double>(point);
        if (point > 0.0f)
        {
            if (lowest < 0)
                lowest = i;
            highest = i;
        }
    }

    // With nothing above 0, and with a single bin (whose one point has no spread to map), every
    // statistic is the centre.
    if (lowest < 0 || count == 1)
    {
        m_position = m_minPosition = m_maxPosition = (table.GetMin() + table.GetMax()) * 0.5f;
        return;
    }
    m_position = IndexToPosition(weighted / sum);
    m_minPosition = IndexToPosition(static_cast<double>(lowest));
    m_maxPosition = IndexToPosition(static_cast<double>(highest));
}

bool CPositionHistogram::UpdateCurves()
{
    if (!m_curvesDirty)
        return false;
    m_curvesDirty = false;

    const int count = m_bins.GetCount();
    float threshold = m_absoluteThresholdActive ? m_absoluteThreshold : 0.0f;
    if (threshold < ThresholdFloor())
        threshold = ThresholdFloor();
    if (m_relativeThresholdActive)
    {
        float peak = 0.0f;
        for (int i = 0; i < count; ++i)
            if (m_bins[i] > peak)
                peak = m_bins[i];
        // The peak is taken before the gain, while the amplitudes compared with it carry the gain.
        const float relative = static_cast<float>(static_cast<double>(m_relativeThreshold) *
                                                  std::sqrt(static_cast<double>(0.5f * peak)));
        if (threshold < relative)
            threshold = relative;
    }

    const float averaged = static_cast<float>(m_averageCount);
    const float weight = 1.0f / (averaged + 1.0f);
    const float fall = static_cast<float>(m_samplesSinceUpdate) * m_peakFall;
    auto& instant = m_instant.GetTable();
    auto& max = m_max.GetTable();
    auto& average = m_average.GetTable();
    for (int i = 0; i < count; ++i)
    {
        const float amplitude = std::sqrt(m_bins[i] * 0.5f) * m_gain;
        const float instantPoint = threshold <= amplitude ? amplitude : 0.0f;
        const float fallen = max.GetValue(i) - fall;
        const float maxPoint = fallen < instantPoint ? instantPoint : fallen;
        const float averagePoint = FlushDenormal((averaged * average.GetValue(i) + instantPoint) * weight);
        max.SetValue(i, maxPoint);
        average.SetValue(i, averagePoint);
        instant.SetValue(i, instantPoint);
    }

    m_samplesSinceUpdate = 0;
    if (m_averageCount < INT_MAX)
        ++m_averageCount;
    return true;
}

void CPositionHistogram::MarkChanged()
{
    m_curvesDirty = true;
    m_outputsDirty = true;
}

void CPositionHistogram::CopyPoints(const CCurve& source, CCurve& destination)
{
    const auto& from = source.GetTable();
    auto& to = destination.GetTable();
    for (int i = 0; i < from.GetCount(); ++i)
        to.SetValue(i, from.GetValue(i));
}
} // namespace PluginsFilters
