/*
 * Turns runs of stereo sample pairs into smoothed energies per position bin, then into curves and
 * position statistics on request. Configure has to give the histogram its bins first; until then
 * Analyse moves only the caller's averagers. Analyse and the setters merely raise two dirty flags,
 * and UpdateCurves and UpdateStatistics each clear their own, so unchanged data costs nothing.
 * UpdateStatistics reads the instant curve rather than the bins, so it reflects new audio only
 * once UpdateCurves has rebuilt that curve.
 */
#include "PluginsFilters/CPositionHistogram.h"

#include "Orvak/Audio/DSP/Algorithm/FlushDenormal.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "PluginsFilters/BinKernels.h"
#include "PluginsFilters/PanLaws.h"

#include <climits>
#include <cmath>

namespace PluginsFilters
{
namespace
{
using Orvak::Audio::DSP::Algorithm::FlushDenormal;

constexpr float kMinPosition = -1.5f;
constexpr float kMaxPosition = 1.5f;
// The reciprocal of the width kMaxPosition - kMinPosition; changing either limit means changing
// this too.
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
      m_panLaw(PanLaws::kPCosine),
      m_curvesDirty(true),
      m_outputsDirty(true),
      m_samplesSinceUpdate(0),
      m_binScale(0.0),
      m_binCount(0)
{
    for (float& bin : m_bins)
        bin = 0.0f;
    for (CCurve* curve : {&m_instant, &m_max, &m_average})
    {
        // Growing to the largest count and shrinking again gets the tables' storage here, which
        // later Configure calls on the audio thread rely on.
        curve->GetTable().SetCount(kMaxBins);
        curve->GetTable().SetCount(0);
    }
}

CPositionHistogram::~CPositionHistogram() = default;

float CPositionHistogram::SmoothingCoefficient(float samples)
{
    // For 100 samples this gives exp(-0.02303), about 0.9772, and 0.9772 to the power 100 is 0.1:
    // a tenth of the step remains. Zero is handled apart to avoid the division.
    return samples != 0.0f ? static_cast<float>(std::exp(NegativeLn10() / static_cast<double>(samples))) : 0.0f;
}

void CPositionHistogram::Configure(int binCount, float attackSamples, float releaseSamples)
{
    const int count = binCount < 1 ? 1 : (binCount > kMaxBins ? kMaxBins : binCount);
    // The tables start with 0 points and count is at least 1, so the first call always takes the
    // branch that sets up the bins.
    const bool changed = count != m_instant.GetTable().GetCount();
    if (changed)
    {
        m_curvesDirty = true;
        m_outputsDirty = true;
        m_binCount = count;
        for (CCurve* curve : {&m_instant, &m_max, &m_average})
        {
            auto& table = curve->GetTable();
            table.SetCount(count);
            for (int i = 0; i < count; ++i)
                table.SetValue(i, 0.0f);
        }
        // The storage past the bins stays 0 as well, so that the decay may run over whole vectors.
        for (float& bin : m_bins)
            bin = 0.0f;
        m_averageCount = 0;
        // Bins per unit of position: 239 bins give 238 / 3, about 79.33. A single bin gives 0.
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
    // The gain is applied when the curves are built, not to the bins, so a new value acts at once
    // on energy already gathered.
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
    // A first call with 0 equals the initial threshold and skips the branch above, so the curves
    // are marked here. Once set, the flag stays set.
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
    // The copied curve counts as one update, so the next one yields (1 · copied + new) / 2.
    m_averageCount = 1;
    m_curvesDirty = true;
}

void CPositionHistogram::Reset()
{
    for (int i = 0; i < m_binCount; ++i)
        m_bins[i] = 0.0f;
    m_samplesSinceUpdate = 0;
    MarkChanged();
    // A count of 0 gives the old average points no weight, so the next update replaces them with
    // the instant curve.
    m_averageCount = 0;
}

void CPositionHistogram::PlacePairs(const SPairs& pairs, int* binOfPair) const
{
    // Filled by position, so the order must match SPlacement's members. The last value is the
    // highest bin index.
    const BinKernels::SPlacement placement{pairs.count,  pairs.left,   pairs.right,    pairs.leftEnergy,
                                           pairs.rightEnergy, pairs.energy, pairs.product, m_panLaw,
                                           m_binScale,   static_cast<double>(m_binCount - 1)};
    BinKernels::PlaceFor(pairs.count)(placement, binOfPair);
}

BinKernels::EPath CPositionHistogram::GetVectorPath()
{
    return BinKernels::Current();
}

bool CPositionHistogram::ForceVectorPath(BinKernels::EPath path)
{
    return BinKernels::Force(path);
}

void CPositionHistogram::Analyse(const SPairs& pairs, CAverager& product, CAverager& leftPower,
                                 CAverager& rightPower)
{
    const int count = m_binCount;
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
        // Uninitialised and sized for kMaxPairs, so pairs.count must not exceed that.
        alignas(SPairs::kAlign) int binOfPair[kMaxPairs];
        PlacePairs(pairs, binOfPair);
        // The bins are passed by pointer and change in place, while the averagers' values are
        // copied in and must be written back after the run.
        BinKernels::SRun run{m_bins,
                             count,
                             pairs.count,
                             binOfPair,
                             pairs.energy,
                             pairs.leftEnergy,
                             pairs.rightEnergy,
                             pairs.product,
                             m_attackCoefficient,
                             m_releaseCoefficient,
                             {product.value, leftPower.value, rightPower.value},
                             {product.coefficient, leftPower.coefficient, rightPower.coefficient}};
        BinKernels::RunFor(pairs.count)(run);
        product.value = run.averages[0];
        leftPower.value = run.averages[1];
        rightPower.value = run.averages[2];
    }

    MarkChanged();
    // The sum stops at INT_MAX instead of overflowing: with 10 left, a run of 64 pairs adds only
    // 10.
    const int room = INT_MAX - m_samplesSinceUpdate;
    m_samplesSinceUpdate += pairs.count < room ? pairs.count : room;
}

float CPositionHistogram::IndexToPosition(double index) const
{
    const auto& table = m_instant.GetTable();
    const double min = table.GetMin();
    const double max = table.GetMax();
    // With 239 bins, index 119 gives 119 / 238 · 3 - 1.5 = 0, the centre. The table needs at least
    // two points, or the divisor is 0; UpdateStatistics returns early for fewer.
    return static_cast<float>(index / static_cast<double>(table.GetCount() - 1) * (max - min) + min);
}

void CPositionHistogram::UpdateStatistics()
{
    if (!m_outputsDirty)
        return;
    m_outputsDirty = false;

    const auto& table = m_instant.GetTable();
    const int count = table.GetCount();
    // Read straight from the table's points: a call per point costs as much as the sums.
    const float* points = table.GetPoints();
    double sum = 0.0;
    double weighted = 0.0;
    int lowest = -1;
    int highest = -1;
    for (int i = 0; i < count; ++i)
    {
        const float point = points[i];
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
    // The centroid of the instant curve. With five bins, a point of 1 in bin 0 and 3 in bin 4 give
    // index 12 / 4 = 3, hence position 0.75. The sum is above 0 here because at least one point
    // is.
    m_position = IndexToPosition(weighted / sum);
    m_minPosition = IndexToPosition(static_cast<double>(lowest));
    m_maxPosition = IndexToPosition(static_cast<double>(highest));
}

bool CPositionHistogram::UpdateCurves()
{
    if (!m_curvesDirty)
        return false;
    m_curvesDirty = false;

    const int count = m_binCount;
    // The largest of the absolute threshold, the floor and the relative threshold wins. The floor
    // holds even with neither threshold active, so decaying bins drop to exactly 0 and stop
    // widening the min and max positions, which count every point above 0.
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
    // Running mean: after three updates averaging 0.2, a new point of 0.6 gives (3 · 0.2 + 0.6) /
    // 4 = 0.3.
    const float weight = 1.0f / (averaged + 1.0f);
    // Scaled by the samples analysed since the last update, so the speed of the fall does not
    // depend on how often curves are rebuilt: 1000 samples at 0.0001 lower a peak of 0.8 to 0.7.
    const float fall = static_cast<float>(m_samplesSinceUpdate) * m_peakFall;
    auto& instant = m_instant.GetTable();
    auto& max = m_max.GetTable();
    auto& average = m_average.GetTable();
    // The old points are read straight from the tables, which Configure sizes to the bins together;
    // each is read before its point is written.
    const float* const maxPoints = max.GetPoints();
    const float* const averagePoints = average.GetPoints();
    for (int i = 0; i < count; ++i)
    {
        // Halving the summed energy makes equal channels read as their own level: L = R = 0.5
        // settles at energy 0.5, and sqrt(0.25) = 0.5 before the gain.
        const float amplitude = std::sqrt(m_bins[i] * 0.5f) * m_gain;
        const float instantPoint = threshold <= amplitude ? amplitude : 0.0f;
        const float fallen = maxPoints[i] - fall;
        const float maxPoint = fallen < instantPoint ? instantPoint : fallen;
        const float averagePoint = FlushDenormal((averaged * averagePoints[i] + instantPoint) * weight);
        max.SetValue(i, maxPoint);
        average.SetValue(i, averagePoint);
        instant.SetValue(i, instantPoint);
    }

    // Cleared only after the loop has used the fall, so that the same samples never lower the
    // peaks twice.
    m_samplesSinceUpdate = 0;
    // Stops at the largest int, as one more increment would overflow.
    if (m_averageCount < INT_MAX)
        ++m_averageCount;
    return true;
}

void CPositionHistogram::MarkChanged()
{
    // Two flags because curves and statistics are refreshed by separate calls; clearing one must
    // not hide the change from the other.
    m_curvesDirty = true;
    m_outputsDirty = true;
}

void CPositionHistogram::CopyPoints(const CCurve& source, CCurve& destination)
{
    // The source's count bounds the loop, so the destination must have at least as many points;
    // Configure keeps the three tables equal.
    const auto& from = source.GetTable();
    auto& to = destination.GetTable();
    for (int i = 0; i < from.GetCount(); ++i)
        to.SetValue(i, from.GetValue(i));
}
} // namespace PluginsFilters
