/*
 * Chooses which build of the histogram kernels the process uses. Supports asks the processor,
 * while RunOf and PlaceOf turn a path into its functions; Find and FindPlace join the two and
 * answer null for a path that cannot run. Current settles the shared path in g_path on first use,
 * and Force may replace it.
 */
#include "PluginsFilters/BinKernelsImpl.h"

#include <atomic>

namespace PluginsFilters::BinKernels
{
namespace
{
// Whether the processor (and the system, for the wider registers' state) runs a path. Asked at the
// first run rather than in a load-time resolver, which would run before sanitizers' run times start.
bool Supports(EPath path)
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    switch (path)
    {
    case EPath::kPlain:
    // SSE2 belongs to the x86-64 baseline, so there is nothing to ask.
    case EPath::kSSE2:
        return true;
    case EPath::kAVX2:
        return __builtin_cpu_supports("avx2") != 0;
    case EPath::kAVX512:
        return __builtin_cpu_supports("avx512f") != 0;
    }
    return false;
#else
    return path == EPath::kPlain;
#endif
}

// The path in use; -1 until the first run asks.
std::atomic<int> g_path{-1};
} // namespace

void RunPlain(SRun& run)
{
    PlainRun(run);
}

namespace
{
FRun RunOf(EPath path)
{
    switch (path)
    {
    case EPath::kPlain:
        return RunPlain;
#if defined(__x86_64__) && defined(__GNUC__)
    case EPath::kSSE2:
        return RunSSE2;
    case EPath::kAVX2:
        return RunAVX2;
    case EPath::kAVX512:
        return RunAVX512;
#endif
    default:
        return nullptr;
    }
}

FPlace PlaceOf(EPath path)
{
    switch (path)
    {
    case EPath::kPlain:
        return PlacePlain;
#if defined(__x86_64__) && defined(__GNUC__)
    case EPath::kSSE2:
        return PlaceSSE2;
    case EPath::kAVX2:
        return PlaceAVX2;
    case EPath::kAVX512:
        return PlaceAVX512;
#endif
    default:
        return nullptr;
    }
}
} // namespace

FRun Find(EPath path)
{
    return Supports(path) ? RunOf(path) : nullptr;
}

FPlace FindPlace(EPath path)
{
    return Supports(path) ? PlaceOf(path) : nullptr;
}

FPlace CurrentPlace()
{
    return PlaceOf(Current());
}

EPath Widest()
{
    // Tries the widest first: with AVX2 but no AVX-512, path 3 gives null and path 2 is the
    // answer. Plain needs no test.
    for (int path = kPathCount - 1; path > 0; --path)
        if (Find(static_cast<EPath>(path)) != nullptr)
            return static_cast<EPath>(path);
    return EPath::kPlain;
}

EPath Current()
{
    // Relaxed order is enough because the number stands alone and publishes no other data.
    int path = g_path.load(std::memory_order_relaxed);
    if (path < 0)
    {
        // Every thread that gets here computes the same answer.
        path = static_cast<int>(Widest());
        int unset = -1;
        // Stores just over -1, so a path forced in the meantime survives, and the load below picks
        // it up.
        g_path.compare_exchange_strong(unset, path, std::memory_order_relaxed);
        path = g_path.load(std::memory_order_relaxed);
    }
    return static_cast<EPath>(path);
}

FRun CurrentRun()
{
    return RunOf(Current());
}

FRun RunFor(int pairCount)
{
    // Three pairs take the plain loop, four the current path.
    return pairCount < kPlainUnderPairs ? RunPlain : CurrentRun();
}

FPlace PlaceFor(int pairCount)
{
    return pairCount < kPlainUnderPairs ? PlacePlain : CurrentPlace();
}

bool Force(EPath path)
{
    // Refusing a missing path here keeps g_path on one that has functions, so CurrentRun and
    // CurrentPlace do not answer null.
    if (Find(path) == nullptr)
        return false;
    g_path.store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

const char* Name(EPath path)
{
    switch (path)
    {
    case EPath::kPlain:
        return "plain";
    case EPath::kSSE2:
        return "SSE2";
    case EPath::kAVX2:
        return "AVX2";
    case EPath::kAVX512:
        return "AVX-512";
    }
    return "?";
}
} // namespace PluginsFilters::BinKernels
