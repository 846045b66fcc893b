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
// of a pair's product is as good as random). A pair that moves one bin moves it as both its first and
// its second, toward the same target, so that the vector paths need no branch on the kind of move.
struct SMoves
{
    int first[kMaxRunPairs];
    int second[kMaxRunPairs];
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
            second[j] = bin ^ ((bin ^ high) & apart);
            firstTarget[j] = Select(apart, run.leftEnergy[j], run.energy[j]);
            secondTarget[j] = Select(apart, run.rightEnergy[j], run.energy[j]);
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
// Four lanes for the vector paths' scalar work: the two moved bins of a sample side by side, and the
// three averagers side by side. The flush is a comparison mask and a bitwise and, which keeps the work
// in vector registers (the scalar form's comparison goes through the integer unit and back), and the
// lanes give the scalar operations' bits.
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

template <typename TTo, typename TFrom>
inline TTo Bits(TFrom value)
{
    static_assert(sizeof(TTo) == sizeof(TFrom), "a reinterpretation keeps the size");
    TTo to;
    __builtin_memcpy(&to, &value, sizeof to);
    return to;
}

// Flush for four lanes: zero and denormals become +0, NaN and infinities pass.
inline F4 FlushLanes(F4 value)
{
    const I4 bits = Bits<I4>(value);
    const I4 tiny = Bits<F4>(bits & 0x7fffffff) < kSmallestNormal;
    return Bits<F4>(bits & ~tiny);
}

// The same run, kWidth bins to a vector. The decay of a sample runs over whole vectors (the zeros past
// the bins included), and the moving bins are written back as whole vectors, each one blended into
// the vector just stored: the next sample's loads then find their data whole in the store that
// precedes them, rather than waiting for a single float's store to reach the cache. A pair that moves
// one bin writes it twice.
//
// kLazy leaves out every flush inside the run and flushes what the run stores at its end, which gives
// the plain bits where LazyRunHolds says so.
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

template <int kWidth, bool kLazy>
void VectorRunBody(SRun& run)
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
    auto decay = [&](VFloat value) {
        const VFloat decayed = value * release;
        if constexpr (kLazy)
            return decayed;
        else
            return decayed < smallest ? VFloat{} : decayed;
    };

    auto write = [&](int bin, float value) {
        const int start = bin & ~(kWidth - 1);
        store(start, (lanes == bin - start) ? (value + VFloat{}) : load(start));
    };

    const F4 attack = run.attack + F4{};
    const F4 releaseLanes = run.release + F4{};
    const SMoves moves(run);
    F4 average{run.averages[0], run.averages[1], run.averages[2], 0.0f};
    const F4 averageCoefficient{run.averageCoefficients[0], run.averageCoefficients[1], run.averageCoefficients[2],
                                0.0f};
    for (int j = 0; j < run.pairCount; ++j)
    {
        const int firstBin = moves.first[j];
        const int secondBin = moves.second[j];
        const F4 old{bins[firstBin], bins[secondBin], 0.0f, 0.0f};
        for (int v = 0; v < vectors; ++v)
            store(v * kWidth, decay(load(v * kWidth)));
        const F4 target{moves.firstTarget[j], moves.secondTarget[j], 0.0f, 0.0f};
        const F4 coefficient = target > old ? attack : releaseLanes;
        const F4 moved = (old - target) * coefficient + target;
        const F4 x{run.product[j], run.leftEnergy[j], run.rightEnergy[j], 0.0f};
        const F4 averaged = (average - x) * averageCoefficient + x;
        if constexpr (kLazy)
        {
            write(firstBin, moved[0]);
            write(secondBin, moved[1]);
            average = averaged;
        }
        else
        {
            const F4 flushed = FlushLanes(moved);
            write(firstBin, flushed[0]);
            write(secondBin, flushed[1]);
            average = FlushLanes(averaged);
        }
    }
    if constexpr (kLazy)
    {
        // Bins are never negative: a float below the smallest normal one has bits below its bits.
        const VInt smallestBits = Bits<VInt>(smallest);
        for (int v = 0; v < vectors; ++v)
        {
            const VInt bits = Bits<VInt>(load(v * kWidth));
            store(v * kWidth, Bits<VFloat>(bits & ~(bits < smallestBits)));
        }
        const I4 bits = Bits<I4>(average);
        const I4 tiny = (bits & 0x7fffffff) < Bits<I4>(kSmallestNormal + F4{});
        average = Bits<F4>(bits & ~tiny);
    }
    for (int k = 0; k < 3; ++k)
        run.averages[k] = average[k];
}

// The lazy run, kWidth bins to a vector. A sample's moving bins are worked out on the whole vectors
// that hold them, read before the decay and written after it, each vector's other lanes decayed in the
// same pass: the vectors go through memory only whole, so that every load finds its data whole in one
// earlier store, and a moved bin reaches the next sample after one store and load rather than through
// a single float's store and the vector's reload. When both moving bins lie in one vector, both writes
// of it are the same.
template <int kWidth>
void LazyVectorRunBody(SRun& run)
{
    using VFloat = typename TVector<kWidth>::Float;
    using VInt = typename TVector<kWidth>::Int;

    float* const bins = static_cast<float*>(__builtin_assume_aligned(run.bins, kWidestVector * sizeof(float)));
    const int vectors = (run.binCount + kWidth - 1) / kWidth;
    const VFloat release = run.release + VFloat{};
    const VFloat attack = run.attack + VFloat{};
    VInt lanes;
    for (int lane = 0; lane < kWidth; ++lane)
        lanes[lane] = lane;

    auto load = [bins](int index) { return *reinterpret_cast<const VFloat*>(bins + index); };
    auto store = [bins](int index, VFloat value) { *reinterpret_cast<VFloat*>(bins + index) = value; };

    const SMoves moves(run);
    F4 average{run.averages[0], run.averages[1], run.averages[2], 0.0f};
    const F4 averageCoefficient{run.averageCoefficients[0], run.averageCoefficients[1], run.averageCoefficients[2],
                                0.0f};
    for (int j = 0; j < run.pairCount; ++j)
    {
        const int first = moves.first[j];
        const int second = moves.second[j];
        const VFloat firstTarget = moves.firstTarget[j] + VFloat{};
        const VFloat secondTarget = moves.secondTarget[j] + VFloat{};
        auto moveIn = [&](int start, VFloat old) {
            const VInt bin = lanes + start;
            const VInt isFirst = bin == first;
            const VFloat target = isFirst ? firstTarget : secondTarget;
            const VFloat coefficient = target > old ? attack : release;
            const VFloat moved = (old - target) * coefficient + target;
            return (isFirst | (bin == second)) ? moved : old * release;
        };
        const int firstStart = first & ~(kWidth - 1);
        const int secondStart = second & ~(kWidth - 1);
        const VFloat firstVector = moveIn(firstStart, load(firstStart));
        const VFloat secondVector = moveIn(secondStart, load(secondStart));
        for (int v = 0; v < vectors; ++v)
            store(v * kWidth, load(v * kWidth) * release);
        store(firstStart, firstVector);
        store(secondStart, secondVector);

        const F4 x{run.product[j], run.leftEnergy[j], run.rightEnergy[j], 0.0f};
        average = (average - x) * averageCoefficient + x;
    }

    // Bins are never negative: a float below the smallest normal one has bits below its bits.
    const VInt smallestBits = Bits<VInt>(kSmallestNormal + VFloat{});
    for (int v = 0; v < vectors; ++v)
    {
        const VInt bits = Bits<VInt>(load(v * kWidth));
        store(v * kWidth, Bits<VFloat>(bits & ~(bits < smallestBits)));
    }
    average = FlushLanes(average);
    for (int k = 0; k < 3; ++k)
        run.averages[k] = average[k];
}

// Whether a run may leave its flushes out and give the plain loop's bits. Bins and averagers come in
// flushed; inside the run a value that the plain loop would flush may stay a denormal (or 0) and go on
// being used, and it must then give what the plain loop's 0 gives. The bins' decay keeps it a denormal
// or 0. Each move and averager step is (value - x)·c + x, and with x (the energies and the product)
// 0 or at least 2^-96 in size:
// - with x = 0 the step is value·c + 0, a denormal or 0 again, and x > value is false either way;
// - otherwise x > value compares alike, value - x rounds to -x, and the rest follows from -x alone.
// Operands that the plain loop itself holds are never denormals then: value - x is 0 or at least
// 2^-120 in size (Sterbenz where value and x lie within a factor 2 of each other, both multiples of
// 2^-120; at least half of x elsewhere), and a denormal (value - x)·c is below half a unit in the last
// place of x, so that adding x gives x. Infinities and NaN pass alike. The coefficients must not be
// denormals, or the processor's state below would read them as 0.
//
// The state makes the processor read denormal operands as zero, which the reasoning above allows (a
// denormal operand is one the plain loop has flushed) and which spares it the slow handling of the
// denormals a decaying bin goes through.
inline bool LazyRunHolds(const SRun& run)
{
    // Sizes compared by their bits: 0 < |x| < limit is (|x|'s bits - 1) below (limit's bits - 1),
    // unsigned, in a loop without branches.
    auto sizeBits = [](float x) {
        unsigned bits;
        __builtin_memcpy(&bits, &x, sizeof bits);
        return (bits & 0x7fffffffu) - 1u;
    };
    constexpr unsigned kBelowNormal = 0x00800000u - 1u;
    constexpr unsigned kBelowTarget = ((127u - 96u) << 23) - 1u; // 2^-96
    unsigned missed = 0;
    for (const float c : run.averageCoefficients)
        missed |= static_cast<unsigned>(sizeBits(c) < kBelowNormal);
    missed |= static_cast<unsigned>(sizeBits(run.attack) < kBelowNormal);
    missed |= static_cast<unsigned>(sizeBits(run.release) < kBelowNormal);
    for (int j = 0; j < run.pairCount; ++j)
        missed |= static_cast<unsigned>(sizeBits(run.energy[j]) < kBelowTarget) |
                  static_cast<unsigned>(sizeBits(run.leftEnergy[j]) < kBelowTarget) |
                  static_cast<unsigned>(sizeBits(run.rightEnergy[j]) < kBelowTarget) |
                  static_cast<unsigned>(sizeBits(run.product[j]) < kBelowTarget);
    return missed == 0;
}

// The processor's floating-point state during a lazy run: every exception masked, rounding to nearest,
// denormal operands read as zero, denormal results kept (never flushed to zero, which would round
// differently near the smallest normal float).
constexpr unsigned kLazyRunState = 0x1F80u | 0x0040u;

// Four lanes to a vector make working the moves on whole vectors dearer than on the two bins alone.
template <int kWidth>
__attribute__((noinline)) void LazyVectorRun(SRun& run)
{
    if constexpr (kWidth <= 4)
        VectorRunBody<kWidth, true>(run);
    else
        LazyVectorRunBody<kWidth>(run);
}

// Runs kLazy where that gives the plain bits, in the lazy state, with the caller's floating-point state
// given back; kLazy must not be inlined, so that none of its operations can be moved outside the
// changed state. Other runs go to kExact.
template <void (*kLazy)(SRun&), void (*kExact)(SRun&)>
void RunLazyWherePossible(SRun& run)
{
    if (LazyRunHolds(run))
    {
        const unsigned callerState = __builtin_ia32_stmxcsr();
        __builtin_ia32_ldmxcsr(kLazyRunState);
        kLazy(run);
        __builtin_ia32_ldmxcsr(callerState);
    }
    else
    {
        kExact(run);
    }
}

template <int kWidth>
void VectorRun(SRun& run)
{
    RunLazyWherePossible<LazyVectorRun<kWidth>, VectorRunBody<kWidth, false>>(run);
}
} // namespace
} // namespace PluginsFilters::BinKernels
