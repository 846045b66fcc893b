// One block from the host through the product's bundle to the analyser (the engine's slots, the
// render callback, the instance's parameter record, bypass manager, pacing and output controls),
// beside the analyser alone on its render road; 48 kHz stereo, 119 bins, blocks of 32, 512 and 4096
// frames. Items are stereo frames; real time is 48000 a second.

#include "Host/CAudioThread.h"
#include "Host/CBundleAnalyser.h"
#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
const OrvakBench::SSignal& Signal()
{
    static const OrvakBench::SSignal signal;
    return signal;
}

void Report(benchmark::State& state, int block)
{
    state.SetItemsProcessed(state.iterations() * block);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

// Blocks through a render road, the host's stereo outputs beside it.
void RenderRoadBlocks(benchmark::State& state, Orvak::Audio::DSP::CRenderRoad& road)
{
    const int block = static_cast<int>(state.range(0));
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    float* outputs[] = {outLeft.data(), outRight.data()};
    int position = 0;
    for (auto _ : state)
    {
        if (position + block > OrvakBench::kSignalFrames)
            position = 0;
        const float* inputs[] = {Signal().left.data() + position, Signal().right.data() + position};
        benchmark::DoNotOptimize(road.Render(inputs, 2, outputs, 2, block));
        position += block;
    }
    Report(state, block);
}

// The analyser alone on its render road: output pacing at the product's 50 Hz, no audio outputs.
void AnalyserAlone(benchmark::State& state)
{
    PluginsFilters::CLumetraPro analyser;
    Orvak::Audio::DSP::CRenderRoad road(analyser, kRate, 50.0);
    RenderRoadBlocks(state, road);
}

// The analyser inside the plug-in's internals in this process, as --direct runs it: the instance's
// pacing and its copies of the changed curves for the editor, without the bundle's adapter.
void AnalyserInInstance(benchmark::State& state)
{
    auto* analyser = new PluginsFilters::CLumetraPro();
    Orvak::Audio::Plugin::CAudioPluginInternals internals(analyser, 50.0, nullptr, nullptr);
    Orvak::Audio::Plugin::CAudioPluginRoadInstance instance(internals);
    Orvak::Audio::DSP::CRenderRoad road(instance, kRate, 50.0);
    RenderRoadBlocks(state, road);
}

std::unique_ptr<Host::CBundleAnalyser> OpenBundle(benchmark::State& state)
{
    std::string error;
    std::unique_ptr<Host::CBundleAnalyser> bundle = Host::CBundleAnalyser::Open(ORVAK_BENCH_BUNDLE, kRate, error);
    if (bundle == nullptr)
        state.SkipWithError(error.c_str());
    return bundle;
}

// The host's block through the bundle, the render callback called where the host stands.
void HostThroughBundle(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const std::unique_ptr<Host::CBundleAnalyser> bundle = OpenBundle(state);
    if (bundle == nullptr)
        return;
    Host::CBundleInstance& instance = bundle->GetInstance();
    int position = 0;
    for (auto _ : state)
    {
        if (position + block > OrvakBench::kSignalFrames)
            position = 0;
        instance.PrepareBlock(Signal().left.data() + position, Signal().right.data() + position, block);
        instance.Render();
        position += block;
    }
    benchmark::DoNotOptimize(instance.GetOutput(0)[0]);
    Report(state, block);
}

// The same, each block handed to the host's audio thread and waited for, as the host runs it.
void HostThroughBundleOnAudioThread(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const std::unique_ptr<Host::CBundleAnalyser> bundle = OpenBundle(state);
    if (bundle == nullptr)
        return;
    Host::CBundleInstance& instance = bundle->GetInstance();
    Host::CAudioThread audio;
    int position = 0;
    for (auto _ : state)
    {
        if (position + block > OrvakBench::kSignalFrames)
            position = 0;
        instance.PrepareBlock(Signal().left.data() + position, Signal().right.data() + position, block);
        audio.Run(&Host::CBundleInstance::RenderJob, &instance);
        position += block;
    }
    Report(state, block);
}

} // namespace

BENCHMARK(AnalyserAlone)->ComputeStatistics("min", OrvakBench::Least)->ArgName("block")->Arg(32)->Arg(512)->Arg(4096);
BENCHMARK(AnalyserInInstance)->ComputeStatistics("min", OrvakBench::Least)->ArgName("block")->Arg(32)->Arg(512)->Arg(4096);
BENCHMARK(HostThroughBundle)->ComputeStatistics("min", OrvakBench::Least)->ArgName("block")->Arg(32)->Arg(512)->Arg(4096);
BENCHMARK(HostThroughBundleOnAudioThread)
    ->ComputeStatistics("min", OrvakBench::Least)
    ->ArgName("block")
    ->Arg(32)
    ->Arg(512)
    ->Arg(4096)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return OrvakBench::RunWithPrivateHome(argc, argv);
}
