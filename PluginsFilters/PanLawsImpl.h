#pragma once

// The bodies of the pan laws' placement, included by PanLaws.cpp and by the BinKernels translation
// units, each built for its own instruction set. Everything here has internal linkage and calls no
// inline library function (builtins only), so that each unit keeps its own copy compiled for its own
// processor. The units are built so that the loops vectorise (no floating-point traps, no errno),
// which changes no result: square roots, divisions and conversions give the same bits at any width,
// and wherever the bin depends on the arc cosine's last bits it is the library's.

#include "PluginsFilters/BinKernels.h"
#include "PluginsFilters/PanLaws.h"

namespace PluginsFilters::PanLaws
{
namespace
{
// The slope of the knee that maps the P-Cosine law's out-of-phase range [1, √2] onto [1, 1.5].
constexpr double kOutOfPhaseKnee = 2.4142135623730945;
// -1/π, taken from the single-precision π.
constexpr double kNegativeInversePi = -0.31830987732601135;

// The bin of a position on [-1.5, 1.5], rounded.
inline int BinOf(float position, double scale, double last)
{
    double index = scale * (static_cast<double>(position) + 1.5) + 0.5;
    index = index >= 0.0 ? index : 0.0;
    index = index <= last ? index : last;
    return static_cast<int>(index);
}

// Every quantity of a law is computed for every pair and the right ones are selected, with divisors
// that cannot be 0 where a quantity goes unused, so that the loops carry no branches.

// The distance of the channels relative to the energy; the out-of-phase range [1, √2] is bent onto
// [1, 1.5] by a knee.
inline void PlacePCosine(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    const int count = pairs.pairCount;
    for (int j = 0; j < count; ++j)
    {
        const float difference = pairs.right[j] - pairs.left[j];
        const bool silent = pairs.energy[j] == 0.0f;
        float distance = __builtin_sqrtf((difference * difference) / (silent ? 1.0f : pairs.energy[j]));
        distance = silent ? 0.0f : distance;
        const float knee = static_cast<float>(static_cast<double>((distance - 1.0f) * 0.5f) * kOutOfPhaseKnee + 1.0);
        distance = distance > 1.0f ? knee : distance;
        const float position = pairs.rightEnergy[j] >= pairs.leftEnergy[j] ? distance : -distance;
        binOfPair[j] = BinOf(position, pairs.scale, pairs.last);
    }
}

// The Cosine law's channel distance: x in [0, 1], the cosine of the pair's angle.
inline float CosineDistance(const BinKernels::SPlacement& pairs, int j)
{
    const float difference = pairs.right[j] - pairs.left[j];
    const bool silent = pairs.energy[j] == 0.0f;
    const float both = pairs.energy[j] + pairs.energy[j];
    float x = __builtin_sqrtf((difference * difference) / (silent ? 1.0f : both));
    x = x > 1.0f ? 1.0f : x;
    return silent ? 0.0f : x;
}

// The bin of the angle acos(x), turned into a position. The bin never falls as the arc falls (for
// the right-hand side; never rises for the left-hand one): every step rounds monotonically.
inline int CosineBin(double arc, bool leftLouder, double scale, double last)
{
    const float angle = static_cast<float>(arc * kNegativeInversePi + 0.5);
    const float side = angle >= 0.25f ? (angle - 0.25f) * 2.0f + 1.0f : 4.0f * angle;
    const float position = leftLouder ? -side : side;
    return BinOf(position, scale, last);
}

// The angle of the pair, turned into a position.
inline void PlaceCosine(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    const int count = pairs.pairCount;
    for (int j = 0; j < count; ++j)
        binOfPair[j] = CosineBin(__builtin_acos(static_cast<double>(CosineDistance(pairs, j))),
                                 pairs.leftEnergy[j] > pairs.rightEnergy[j], pairs.scale, pairs.last);
}

// asin z for |z| <= 1/2 by its series: the 20 terms leave less than 1e-14 out, and the rounding of the
// sum is of the order of 1e-16.
inline double ArcSineSeries(double z)
{
    constexpr int kTerms = 20;
    // c0 = 1, cn = c(n-1)·(2n - 1)² / (2n·(2n + 1)): the coefficients of z^(2n+1).
    struct SCoefficients
    {
        double c[kTerms];
        constexpr SCoefficients() : c{}
        {
            c[0] = 1.0;
            for (int n = 1; n < kTerms; ++n)
                c[n] = c[n - 1] * static_cast<double>((2 * n - 1) * (2 * n - 1)) / static_cast<double>(2 * n * (2 * n + 1));
        }
    };
    static constexpr SCoefficients kSeries;
    const double z2 = z * z;
    double sum = kSeries.c[kTerms - 1];
    // Unrolled, so that the loops over the pairs around it vectorise.
#pragma GCC unroll 20
    for (int n = kTerms - 2; n >= 0; --n)
        sum = sum * z2 + kSeries.c[n];
    return sum * z;
}

// acos x for x in [0, 1] to within 1e-13, without a library call: π/2 - asin x up to 1/2, and
// 2·asin √((1 - x)/2) above, where the argument stays within 1/2 as well.
inline double ArcCosineNear(double x)
{
    constexpr double kHalfPi = 1.5707963267948966;
    const bool low = x <= 0.5;
    const double half = __builtin_sqrt((1.0 - x) * 0.5);
    const double sine = ArcSineSeries(low ? x : half);
    return low ? kHalfPi - sine : sine + sine;
}

// The Cosine law for the vector builds, with the plain law's bins. The library's arc cosine is a call
// per pair that no loop vectorises; the series above, 1e-13 from the library's result (itself within
// an ulp of the true one), gives an interval around the arc, and since the bin is monotonic in the arc,
// equal bins at both ends are the plain law's bin. Pairs whose ends differ, next to a bin's edge (about
// one in 10⁴), take the library's arc cosine as the plain law does.
inline void PlaceCosineBracketed(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    constexpr double kMargin = 1e-11;
    const int count = pairs.pairCount;
    int unsure[BinKernels::kMaxRunPairs];
    for (int j = 0; j < count; ++j)
    {
        const double arc = ArcCosineNear(static_cast<double>(CosineDistance(pairs, j)));
        const bool leftLouder = pairs.leftEnergy[j] > pairs.rightEnergy[j];
        const int below = CosineBin(arc - kMargin, leftLouder, pairs.scale, pairs.last);
        const int above = CosineBin(arc + kMargin, leftLouder, pairs.scale, pairs.last);
        binOfPair[j] = below;
        unsure[j] = below != above;
    }
    for (int j = 0; j < count; ++j)
        if (unsure[j] != 0)
            binOfPair[j] = CosineBin(__builtin_acos(static_cast<double>(CosineDistance(pairs, j))),
                                     pairs.leftEnergy[j] > pairs.rightEnergy[j], pairs.scale, pairs.last);
}

// The difference over the sum in phase, the sum over the difference out of phase; a pair with one
// silent channel sits at the other side, a silent pair at +1.
inline void PlaceLinear(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    const int count = pairs.pairCount;
    for (int j = 0; j < count; ++j)
    {
        const float left = pairs.left[j];
        const float right = pairs.right[j];
        const float product = pairs.product[j];
        const float sum = left + right;
        const float difference = right - left;
        const float inPhase = difference / (product > 0.0f ? sum : 1.0f);
        const float oneSided = left != 0.0f ? -1.0f : 1.0f;
        const float ratio = __builtin_fabsf(sum / (product < 0.0f ? difference : 1.0f));
        const float side = static_cast<float>(static_cast<double>(ratio) * -0.5 + 1.5);
        const float outOfPhase = pairs.leftEnergy[j] > pairs.rightEnergy[j] ? -side : side;
        const float position = product > 0.0f ? inPhase : (product == 0.0f ? oneSided : outOfPhase);
        binOfPair[j] = BinOf(position, pairs.scale, pairs.last);
    }
}
// The bin of each pair under its law (the P-Cosine law for any number that is no other law's); the
// vector builds take the Cosine law without its library call per pair.
template <bool kVectorBuild>
inline void Place(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    switch (pairs.panLaw)
    {
    case kLinear:
        PlaceLinear(pairs, binOfPair);
        break;
    case kCosine:
        if (kVectorBuild)
            PlaceCosineBracketed(pairs, binOfPair);
        else
            PlaceCosine(pairs, binOfPair);
        break;
    default:
        PlacePCosine(pairs, binOfPair);
        break;
    }
}
} // namespace
} // namespace PluginsFilters::PanLaws
