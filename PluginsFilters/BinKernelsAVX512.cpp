// The histogram's runs built for AVX512 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
void RunAVX512(SRun& run)
{
    PlainRun(run);
}
#endif
} // namespace PluginsFilters::BinKernels
