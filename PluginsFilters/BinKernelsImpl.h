#pragma once

// The bodies of the histogram's runs, included only by the BinKernels translation units, each built
// for its own instruction set. Everything here has internal linkage and calls no library function
// (builtins only), so that each unit keeps its own copy compiled for its own processor.

#include "PluginsFilters/BinKernels.h"

namespace PluginsFilters::BinKernels
{
namespace
{
constexpr float kSmallestNormal = __FLT_MIN__;

// A float whose exponent bits are all zero (zero or denormal) becomes +0; NaN and infinities pass.
inline float Flush(float value)
{
    return __builtin_fabsf(value) < kSmallestNormal ? 0.0f : value;
}

// Bins are never negative (they only move between non-negative values), so the decay's flush needs
// no magnitude.
inline float Decay(float bin, float release)
{
    const float decayed = bin * release;
    return decayed < kSmallestNormal ? 0.0f : decayed;
}

inline float MoveToward(float bin, float target, float attack, float release)
{
    const float coefficient = target > bin ? attack : release;
    return Flush((bin - target) * coefficient + target);
}

// The bins that the pair of one sample moves, and their targets; the other bins decay. In phase the
// pair's bin moves toward its energy; out of phase its bin and the mirror bin move, the left-hand one
// toward the left channel's energy.
struct SMove
{
    int first;
    int second; // -1 when the pair moves one bin only
    float firstTarget;
    float secondTarget;
};

inline SMove MoveOf(const SRun& run, int j)
{
    const int bin = run.binOfPair[j];
    SMove move{bin, -1, run.energy[j], 0.0f};
    if (run.product[j] < 0.0f)
    {
        const int mirror = run.binCount - 1 - bin;
        if (mirror != bin)
        {
            move.first = mirror < bin ? mirror : bin;
            move.second = mirror < bin ? bin : mirror;
            move.firstTarget = run.leftEnergy[j];
            move.secondTarget = run.rightEnergy[j];
        }
    }
    return move;
}

// The three averagers, each value = (value - x)·coefficient + x, flushed.
struct SAveragers
{
    float value[3];
    float coefficient[3];

    explicit SAveragers(const SRun& run)
    {
        for (int k = 0; k < 3; ++k)
        {
            value[k] = run.averages[k];
            coefficient[k] = run.averageCoefficients[k];
        }
    }

    void Update(const SRun& run, int j)
    {
        const float x[3] = {run.product[j], run.leftEnergy[j], run.rightEnergy[j]};
        for (int k = 0; k < 3; ++k)
            value[k] = Flush((value[k] - x[k]) * coefficient[k] + x[k]);
    }

    void Store(SRun& run) const
    {
        for (int k = 0; k < 3; ++k)
            run.averages[k] = value[k];
    }
};

// The plain per-sample loop: every bin decays, the moving ones are then written over with values
// taken from their old ones. The averagers run in the same pass, where their serial updates overlap
// the work on the bins.
inline void PlainRun(SRun& run)
{
    float* const bins = run.bins;
    const int decayCount = (run.binCount + kWidestVector - 1) / kWidestVector * kWidestVector;
    SAveragers averagers(run);
    for (int j = 0; j < run.pairCount; ++j)
    {
        const SMove move = MoveOf(run, j);
        const float firstOld = bins[move.first];
        const float secondOld = move.second >= 0 ? bins[move.second] : 0.0f;
        for (int i = 0; i < decayCount; ++i)
            bins[i] = Decay(bins[i], run.release);
        bins[move.first] = MoveToward(firstOld, move.firstTarget, run.attack, run.release);
        if (move.second >= 0)
            bins[move.second] = MoveToward(secondOld, move.secondTarget, run.attack, run.release);
        averagers.Update(run, j);
    }
    averagers.Store(run);
}
} // namespace
} // namespace PluginsFilters::BinKernels
