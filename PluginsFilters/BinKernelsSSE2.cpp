// The histogram's runs and the pan laws' placement built for SSE2 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"
#include "PluginsFilters/PanLawsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunSSE2(SRun& run)
{
    VectorRun<4>(run);
}

void PlaceSSE2(const SPlacement& pairs, int* binOfPair)
{
    PanLaws::Place<true>(pairs, binOfPair);
}
#endif
} // namespace PluginsFilters::BinKernels
