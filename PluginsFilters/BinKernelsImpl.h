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

// The moves of a whole run, found before the bins are touched, in a loop without branches (the sign
// of a pair's product is as good as random).
struct SMoves
{
    int first[kMaxRunPairs];
    int second[kMaxRunPairs]; // -1 when the pair moves one bin only
    float firstTarget[kMaxRunPairs];
    float secondTarget[kMaxRunPairs];

    explicit SMoves(const SRun& run)
    {
        const int last = run.binCount - 1;
        for (int j = 0; j < run.pairCount; ++j)
        {
            const int bin = run.binOfPair[j];
            const int mirror = last - bin;
            // All ones when the pair moves two bins. Selections by masks: compilers turn conditional
            // forms of these into branches.
            const int apart = -static_cast<int>(run.product[j] < 0.0f) & -static_cast<int>(mirror != bin);
            const int low = mirror < bin ? mirror : bin;
            const int high = mirror < bin ? bin : mirror;
            first[j] = bin ^ ((bin ^ low) & apart);
            second[j] = (high & apart) | ~apart;
            firstTarget[j] = Select(apart, run.leftEnergy[j], run.energy[j]);
            secondTarget[j] = Select(apart, run.rightEnergy[j], 0.0f);
        }
    }

private:
    static float Select(int mask, float ifSet, float otherwise)
    {
        unsigned set;
        unsigned other;
        __builtin_memcpy(&set, &ifSet, sizeof set);
        __builtin_memcpy(&other, &otherwise, sizeof other);
        const unsigned chosen = other ^ ((other ^ set) & static_cast<unsigned>(mask));
        float value;
        __builtin_memcpy(&value, &chosen, sizeof value);
        return value;
    }
};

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
// The same run, kWidth bins to a vector. The decay of a sample runs over whole vectors (the zeros past
// the bins included), and the moving bins are written back as whole vectors, each one blended into
// the vector just stored: the next sample's loads then find their data whole in the store that
// precedes them, rather than waiting for a single float's store to reach the cache. A pair that moves
// one bin writes it twice.
template <int kWidth>
struct TVector;
template <>
struct TVector<4>
{
    typedef float Float __attribute__((vector_size(16)));
    typedef int Int __attribute__((vector_size(16)));
};
template <>
struct TVector<8>
{
    typedef float Float __attribute__((vector_size(32)));
    typedef int Int __attribute__((vector_size(32)));
};
template <>
struct TVector<16>
{
    typedef float Float __attribute__((vector_size(64)));
    typedef int Int __attribute__((vector_size(64)));
};

template <int kWidth>
void VectorRun(SRun& run)
{
    using VFloat = typename TVector<kWidth>::Float;
    using VInt = typename TVector<kWidth>::Int;

    float* const bins = static_cast<float*>(__builtin_assume_aligned(run.bins, kWidestVector * sizeof(float)));
    const int vectors = (run.binCount + kWidth - 1) / kWidth;
    const VFloat release = run.release + VFloat{};
    const VFloat smallest = kSmallestNormal + VFloat{};
    VInt lanes;
    for (int lane = 0; lane < kWidth; ++lane)
        lanes[lane] = lane;

    auto load = [bins](int index) { return *reinterpret_cast<const VFloat*>(bins + index); };
    auto store = [bins](int index, VFloat value) { *reinterpret_cast<VFloat*>(bins + index) = value; };
    auto write = [&](int bin, float value) {
        const int start = bin & ~(kWidth - 1);
        const VFloat old = load(start);
        store(start, (lanes == bin - start) ? (value + VFloat{}) : old);
    };

    const SMoves moves(run);
    SAveragers averagers(run);
    for (int j = 0; j < run.pairCount; ++j)
    {
        const int firstBin = moves.first[j];
        const int secondBin = moves.second[j];
        const int second = secondBin >= 0 ? secondBin : firstBin;
        const float firstOld = bins[firstBin];
        const float secondOld = bins[second];
        for (int v = 0; v < vectors; ++v)
        {
            const VFloat decayed = load(v * kWidth) * release;
            store(v * kWidth, decayed < smallest ? VFloat{} : decayed);
        }
        const float first = MoveToward(firstOld, moves.firstTarget[j], run.attack, run.release);
        const float other = MoveToward(secondOld, moves.secondTarget[j], run.attack, run.release);
        write(firstBin, first);
        write(second, secondBin >= 0 ? other : first);
        averagers.Update(run, j);
    }
    averagers.Store(run);
}
} // namespace
} // namespace PluginsFilters::BinKernels
