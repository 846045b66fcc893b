// The histogram's runs and the pan laws' placement built for AVX-512 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"
#include "PluginsFilters/PanLawsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunAVX512(SRun& run)
{
    VectorRun<16>(run);
}

void PlaceAVX512(const SPlacement& pairs, int* binOfPair)
{
    PanLaws::Place<true>(pairs, binOfPair);
}
#endif
} // namespace PluginsFilters::BinKernels
