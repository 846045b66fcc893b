/*
 * Supplies a repeatable noise signal, a temporary home folder and the benchmark run itself. The
 * run creates the folder before the library is initialised and removes it on return, after the
 * caller's closing hook. Least reduces repeated timings to their minimum.
 */
#include "Support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace OrvakBench
{
SSignal::SSignal() : left(kSignalFrames), right(kSignalFrames)
{
    uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < kSignalFrames; ++i)
    {
        const float common = next();
        left[static_cast<size_t>(i)] = 0.6f * common + 0.4f * next();
        right[static_cast<size_t>(i)] = 0.6f * common + 0.4f * next();
    }
}

CPrivateHome::CPrivateHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // On failure m_home stays empty, so the environment is unchanged and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    m_home = pattern;
    setenv("HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
}

CPrivateHome::~CPrivateHome()
{
    std::error_code ignored;
    if (!m_home.empty())
        std::filesystem::remove_all(m_home, ignored);
}

int RunWithPrivateHome(int argc, char** argv, const std::function<void()>& beforeExit)
{
    const CPrivateHome home;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit)
        beforeExit();
    benchmark::Shutdown();
    return 0;
}

double Least(const std::vector<double>& values)
{
    // Needs at least one value, since the result is dereferenced.
    return *std::min_element(values.begin(), values.end());
}
} // namespace OrvakBench
