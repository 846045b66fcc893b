#pragma once

#include "PluginsFilters/CPositionHistogram.h"

// Where the analyser places sample pairs between left and right: the three pan laws, each over a run
// of pairs at once, giving each pair's bin. All give -1 for a signal in the left channel only, +1 for
// the right only, 0 for equal channels and +1.5 for channels of equal size and opposite sign.
//
// Their source file is built so that the loops vectorise (no floating-point traps, no errno), which
// changes no result; the analyser's reference test holds them to the plain per-sample algorithm.
namespace PluginsFilters::PanLaws
{
// The laws, numbered as the "Pan Law" parameter's values.
enum EPanLaw : int
{
    kPCosine = 0,
    kCosine = 1,
    kLinear = 2
};
inline constexpr int kCount = 3;
// The parameter's value names, in the laws' order.
inline constexpr char kNames[] = "P-Cosine;Cosine;Linear";

// The law of a parameter value: the nearest, ties and NaN going to the lower, held within the laws.
[[nodiscard]] EPanLaw FromParameter(float value);

// `scale` is (bins - 1) / 3 as the analyser computes it, `last` the index of the last bin. Positions
// map to the nearest bin; what overflowed on the way is held within the bins.
void PlacePCosine(const CPositionHistogram::SPairs& pairs, int* binOfPair, double scale, double last);
void PlaceCosine(const CPositionHistogram::SPairs& pairs, int* binOfPair, double scale, double last);
void PlaceLinear(const CPositionHistogram::SPairs& pairs, int* binOfPair, double scale, double last);
} // namespace PluginsFilters::PanLaws
