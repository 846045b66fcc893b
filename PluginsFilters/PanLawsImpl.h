#pragma once

// The bodies of the pan laws' placement, included by PanLaws.cpp and by the BinKernels translation
// units, each built for its own instruction set. Everything here has internal linkage and calls no
// inline library function (builtins only), so that each unit keeps its own copy compiled for its own
// processor. The units are built so that the loops vectorise (no floating-point traps, no errno),
// which changes no result: square roots, divisions and conversions give the same bits at any width,
// and the arc cosine stays a call to the library's.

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

// The angle of the pair, turned into a position.
inline void PlaceCosine(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    const int count = pairs.pairCount;
    for (int j = 0; j < count; ++j)
    {
        const float difference = pairs.right[j] - pairs.left[j];
        const bool silent = pairs.energy[j] == 0.0f;
        const float both = pairs.energy[j] + pairs.energy[j];
        float x = __builtin_sqrtf((difference * difference) / (silent ? 1.0f : both));
        x = x > 1.0f ? 1.0f : x;
        x = silent ? 0.0f : x;
        const float angle = static_cast<float>(__builtin_acos(static_cast<double>(x)) * kNegativeInversePi + 0.5);
        const float side = angle >= 0.25f ? (angle - 0.25f) * 2.0f + 1.0f : 4.0f * angle;
        const float position = pairs.leftEnergy[j] > pairs.rightEnergy[j] ? -side : side;
        binOfPair[j] = BinOf(position, pairs.scale, pairs.last);
    }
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
// The bin of each pair under its law (the P-Cosine law for any number that is no other law's).
inline void Place(const BinKernels::SPlacement& pairs, int* binOfPair)
{
    switch (pairs.panLaw)
    {
    case kLinear:
        PlaceLinear(pairs, binOfPair);
        break;
    case kCosine:
        PlaceCosine(pairs, binOfPair);
        break;
    default:
        PlacePCosine(pairs, binOfPair);
        break;
    }
}
} // namespace
} // namespace PluginsFilters::PanLaws
