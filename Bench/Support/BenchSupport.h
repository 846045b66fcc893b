#pragma once

// What the benchmarks share: their stereo test signal, a private settings folder for the plug-in
// instances they make, and the least-of-repetitions statistic.

#include <filesystem>
#include <functional>
#include <vector>

namespace OrvakBench
{
constexpr int kSignalFrames = 48000;

// One second of a partly correlated stereo noise, so that every bin and both channels stay busy.
struct SSignal
{
    std::vector<float> left;
    std::vector<float> right;

    SSignal();
};

// An instance reads and creates its settings folder: a private one, never the user's, while this
// lives.
class CPrivateHome
{
public:
    CPrivateHome();
    ~CPrivateHome();
    CPrivateHome(const CPrivateHome&) = delete;
    CPrivateHome& operator=(const CPrivateHome&) = delete;

private:
    std::filesystem::path m_home;
};

// Runs the benchmarks the command line chose, with a private settings folder; the program's status.
// `beforeExit` closes what the benchmarks kept open, while that folder is still there.
int RunWithPrivateHome(int argc, char** argv, const std::function<void()>& beforeExit = {});

// On a shared machine other work only ever adds time: the least of the repetitions
// (--benchmark_repetitions) is the figure to compare; its rates are those of the slowest.
double Least(const std::vector<double>& values);
} // namespace OrvakBench
