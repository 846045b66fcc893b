// The histogram's runs built for SSE2 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunSSE2(SRun& run)
{
    VectorRun<4>(run);
}
#endif
} // namespace PluginsFilters::BinKernels
