// The histogram's runs built for AVX2 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunAVX2(SRun& run)
{
    VectorRun<8>(run);
}
#endif
} // namespace PluginsFilters::BinKernels
