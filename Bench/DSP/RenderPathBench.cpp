// The whole render road of one analyser at 48 kHz stereo: parameter record, bypass manager,
// streams, analyser and output pacing with its transfers at 50 Hz, block after block; once for the
// bare analyser, once inside a plug-in instance, whose transfers also copy the changed curves for
// the editor. Items are stereo sample frames, so items per second read as samples per second of one
// channel pair; real time is 48000.

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/Math/IFunction.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

// A sum of every curve's values at a few positions, so that taking the curves cannot be skipped.
float CurveChecksum(Orvak::Audio::DSP::IFilter& filter)
{
    const auto& curves = filter.GetOutputCurves();
    float sum = 0.0f;
    for (int i = 0; i < curves.GetCount(); ++i)
    {
        const Orvak::Math::IFunction& curve = curves.GetValue(i);
        sum += curve.Evaluate(-1.0f) + curve.Evaluate(0.0f) + curve.Evaluate(0.37f);
    }
    return sum;
}


using PluginsFilters::BinKernels::EPath;

// Arguments: "Precision" (100 gives 119 bins, 200 gives 239), pan law, block length, and the bins'
// path: 0 the plain per-sample loop, 1 the widest vectors this processor has.
void RenderOver(benchmark::State& state, Orvak::Audio::DSP::CRenderRoad& road, PluginsFilters::CLumetraPro& analyser)
{
    static const OrvakBench::SSignal signal;
    const int block = static_cast<int>(state.range(2));
    road.SetHostValue(PluginsFilters::kInputPrecision, static_cast<float>(state.range(0)));
    road.SetHostValue(PluginsFilters::kInputPanLaw, static_cast<float>(state.range(1)));
    std::vector<float> outLeft(static_cast<size_t>(block));
    std::vector<float> outRight(static_cast<size_t>(block));
    float* outputs[] = {outLeft.data(), outRight.data()};
    float checksum = 0.0f;

    int position = 0;
    for (auto _ : state)
    {
        if (position + block > OrvakBench::kSignalFrames)
            position = 0;
        const float* inputs[] = {signal.left.data() + position, signal.right.data() + position};
        if (road.Render(inputs, 2, outputs, 2, block))
            checksum += CurveChecksum(analyser);
        position += block;
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * block);
    state.counters["bins"] = analyser.GetHistogram().GetBinCount();
    // Seconds of audio per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

void ChoosePath(benchmark::State& state)
{
    const EPath path = state.range(3) == 0 ? EPath::kPlain : PluginsFilters::BinKernels::Widest();
    PluginsFilters::CPositionHistogram::ForceVectorPath(path);
    state.SetLabel(PluginsFilters::BinKernels::Name(path));
}

void RenderPath(benchmark::State& state)
{
    ChoosePath(state);
    PluginsFilters::CLumetraPro analyser;
    Orvak::Audio::DSP::CRenderRoad road(analyser, kRate, 50.0);
    RenderOver(state, road, analyser);
}

// The same road through a plug-in instance: its bypass manager and pacing, and at each transfer the
// copies of the changed curves that the editor reads.
void RenderPathThroughInstance(benchmark::State& state)
{
    ChoosePath(state);
    auto* analyser = new PluginsFilters::CLumetraPro();
    Orvak::Audio::Plugin::CAudioPluginInternals internals(analyser, 50.0, nullptr, nullptr);
    Orvak::Audio::Plugin::CAudioPluginRoadInstance instance(internals);
    Orvak::Audio::DSP::CRenderRoad road(instance, kRate, 50.0);
    RenderOver(state, road, *analyser);
}

} // namespace

BENCHMARK(RenderPath)
    ->ComputeStatistics("min", OrvakBench::Least)
    ->ArgNames({"precision", "law", "block", "vector"})
    ->ArgsProduct({{100, 200}, {0}, {512}, {0, 1}})
    ->ArgsProduct({{100, 200}, {1, 2}, {512}, {0, 1}})
    ->ArgsProduct({{100, 200}, {0}, {64}, {0, 1}});

BENCHMARK(RenderPathThroughInstance)
    ->ComputeStatistics("min", OrvakBench::Least)
    ->ArgNames({"precision", "law", "block", "vector"})
    ->ArgsProduct({{100, 200}, {0}, {512}, {0, 1}});

int main(int argc, char** argv)
{
    return OrvakBench::RunWithPrivateHome(argc, argv);
}
