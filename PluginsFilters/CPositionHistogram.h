#pragma once

#include "Orvak/Audio/DSP/Algorithm/TExpAverager.h"
#include "Orvak/Math/TLUTFunction.h"
#include "PluginsFilters/BinKernels.h"

namespace PluginsFilters
{
// The analyser's histogram of stereo positions: n bins over the positions [-1.5, 1.5] (bin i stands
// for -1.5 + 3·i/(n - 1)), each holding the signal energy smoothed per sample, and the three curves
// made from it at each curve update: "Instant" (the bins as amplitudes above a threshold), "Max"
// (peak hold with a linear fall) and "Average" (running mean of the instant curves), with the
// position statistics taken from the instant curve.
//
// The bins and the curve tables are sized for the largest bin count up front, so that changing the
// bin count on the audio thread allocates nothing. Not polymorphic, not copyable; not synchronised.
class CPositionHistogram
{
public:
    using CCurve = Orvak::Math::TLUTFunction<
        Orvak::Core::TLookupTable<float, Orvak::Core::TConstrainedSplineInterpolator<float, float>>>;

    // The bin counts the analyser can ask for: odd, 1 to 239.
    static constexpr int kMaxBins = 239;

    // The most sample pairs analysed in one go.
    static constexpr int kMaxPairs = 64;
    static_assert(kMaxPairs <= BinKernels::kMaxRunPairs, "a run of the bins' paths holds every pair analysed at once");

    // Consecutive stereo sample pairs with their energies, channel by channel. Built only from finite
    // samples whose energies are finite.
    // Each channel starts on a boundary of the widest vectors, wherever the pairs lie.
    struct SPairs
    {
        static constexpr size_t kAlign = BinKernels::kWidestVector * sizeof(float);
        int count = 0;
        alignas(kAlign) float left[kMaxPairs];
        alignas(kAlign) float right[kMaxPairs];
        alignas(kAlign) float leftEnergy[kMaxPairs];  // L·L
        alignas(kAlign) float rightEnergy[kMaxPairs]; // R·R
        alignas(kAlign) float energy[kMaxPairs];      // L·L + R·R
        alignas(kAlign) float product[kMaxPairs];     // L·R
    };

    // No bins and curves of no points until the first Configure.
    CPositionHistogram();
    CPositionHistogram(const CPositionHistogram&) = delete;
    CPositionHistogram& operator=(const CPositionHistogram&) = delete;
    ~CPositionHistogram();

    // Sets the bin count (kept within 1..kMaxBins) and the attack and release times in samples. A new
    // bin count clears the bins and every curve and restarts the average and the peaks; the times only
    // recompute the smoothing coefficients.
    void Configure(int binCount, float attackSamples, float releaseSamples);
    // Each marks what it changes for recomputation, and only on a real change.
    void SetGain(float gain);
    void SetRelativeThreshold(float fraction);
    void SetAbsoluteThreshold(float threshold);
    void SetPeakFall(float perSample) { m_peakFall = perSample; }
    // One of PanLaws::EPanLaw.
    void SetPanLaw(int panLaw) { m_panLaw = panLaw; }
    // The max curve restarts from the instant curve.
    void ResetPeak();
    // The average restarts from the instant curve, as one curve update.
    void ResetAverage();
    // Clears the bins and restarts the average; the curves are rebuilt at the next update, the max
    // curve falling from where it stood.
    void Reset();

    using CAverager = Orvak::Audio::DSP::Algorithm::TExpAverager<float>;

    // For each pair in order: moves the pair's bin (or, out of phase, its two mirror bins) toward its
    // energy and decays every other bin. The pairs are placed first, all at once, since placing them
    // does not depend on the bins. The analyser's three averagers follow each pair's product and
    // energies in the same pass, where their serial updates overlap the work on the bins.
    void Analyse(const SPairs& pairs, CAverager& product, CAverager& leftPower, CAverager& rightPower);

    // When the histogram changed since the last time: recomputes the position, min and max position
    // from the instant curve's points.
    void UpdateStatistics();
    // When the histogram changed since the last time: rebuilds the three curves; true when it did.
    bool UpdateCurves();

    // The vector path every histogram of the process runs its bins with: the widest the processor
    // has. Tests force another (false when the processor lacks it) to hold each to the plain one.
    [[nodiscard]] static BinKernels::EPath GetVectorPath();
    static bool ForceVectorPath(BinKernels::EPath path);

    [[nodiscard]] int GetBinCount() const { return m_binCount; }
    [[nodiscard]] float GetBin(int index) const { return m_bins[index]; }
    [[nodiscard]] float GetPositionStatistic() const { return m_position; }
    [[nodiscard]] float GetMinPosition() const { return m_minPosition; }
    [[nodiscard]] float GetMaxPosition() const { return m_maxPosition; }
    [[nodiscard]] float GetReleaseSamples() const { return m_releaseSamples; }
    [[nodiscard]] float GetReleaseCoefficient() const { return m_releaseCoefficient; }
    [[nodiscard]] float GetAttackCoefficient() const { return m_attackCoefficient; }
    [[nodiscard]] float GetPeakFall() const { return m_peakFall; }
    [[nodiscard]] int GetAverageCount() const { return m_averageCount; }

    [[nodiscard]] CCurve& GetInstantCurve() { return m_instant; }
    [[nodiscard]] CCurve& GetMaxCurve() { return m_max; }
    [[nodiscard]] CCurve& GetAverageCurve() { return m_average; }
    [[nodiscard]] const CCurve& GetInstantCurve() const { return m_instant; }
    [[nodiscard]] const CCurve& GetMaxCurve() const { return m_max; }
    [[nodiscard]] const CCurve& GetAverageCurve() const { return m_average; }

    // exp(-ln 10 / samples): the per-sample factor that covers 90 % of a step in that many samples;
    // 0 for 0 samples.
    [[nodiscard]] static float SmoothingCoefficient(float samples);

private:
    // Room for the largest bin count rounded up to the widest vectors; what lies past the bins is 0.
    static constexpr int kBinStorage =
        (kMaxBins + BinKernels::kWidestVector - 1) / BinKernels::kWidestVector * BinKernels::kWidestVector;

    void MarkChanged();
    // The bin of each pair under the current pan law.
    void PlacePairs(const SPairs& pairs, int* binOfPair) const;
    [[nodiscard]] float IndexToPosition(double index) const;
    static void CopyPoints(const CCurve& source, CCurve& destination);

    CCurve m_instant;
    CCurve m_max;
    CCurve m_average;
    int m_averageCount;
    float m_position;
    float m_minPosition;
    float m_maxPosition;
    float m_attackCoefficient;
    float m_releaseCoefficient;
    float m_releaseSamples;
    float m_absoluteThreshold;
    float m_relativeThreshold;
    float m_peakFall;
    float m_gain;
    bool m_absoluteThresholdActive;
    bool m_relativeThresholdActive;
    int m_panLaw;
    bool m_curvesDirty;
    bool m_outputsDirty;
    int m_samplesSinceUpdate;
    // (n - 1) / 3 as the bin mapping computes it.
    double m_binScale;
    int m_binCount;
    // Storage for the largest bin count, so that changing the count allocates nothing; aligned to
    // the widest vectors.
    alignas(BinKernels::kWidestVector * sizeof(float)) float m_bins[kBinStorage];
};
} // namespace PluginsFilters
