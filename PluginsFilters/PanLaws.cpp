/*
 * Turns a parameter value into one of the three pan laws, and places runs of pairs in bins using
 * the library's arc cosine for the Cosine law.
 */
#include "PluginsFilters/PanLaws.h"

#include "PluginsFilters/PanLawsImpl.h"

namespace PluginsFilters::PanLaws
{
EPanLaw FromParameter(float value)
{
    int law = kPCosine;
    // The thresholds are 0.5 and 1.5: a value of 1.5 passes the first but not the second, so it
    // stays at 1.
    for (int next = law + 1; next < kCount; ++next)
        if (value > static_cast<float>(next) - 0.5f)
            law = next;
    return static_cast<EPanLaw>(law);
}
} // namespace PluginsFilters::PanLaws

namespace PluginsFilters::BinKernels
{
void PlacePlain(const SPlacement& pairs, int* binOfPair)
{
    PanLaws::Place<false>(pairs, binOfPair);
}
} // namespace PluginsFilters::BinKernels
