// The histogram's runs built for AVX-512 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunAVX512(SRun& run)
{
    VectorRun<16>(run);
}
#endif
} // namespace PluginsFilters::BinKernels
