#pragma once

// Where the analyser places sample pairs between left and right: the three pan laws. All give -1 for a
// signal in the left channel only, +1 for the right only, 0 for equal channels and +1.5 for channels
// of equal size and opposite sign. Their placement of a run of pairs is in PanLawsImpl.h, built once
// per vector path (BinKernels.h); the analyser's reference test holds every build to the plain
// per-sample algorithm.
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

} // namespace PluginsFilters::PanLaws
