// The product's editor with the factory default skin, through the bundle as the host opens it, headless:
// a full redraw of the editor at its size, and one tick of its timers that brings every display to new
// outputs. The goal is a refresh at 30 Hz within 5 % of one core: a tick and its drawing in under
// 1.67 ms (30 of them take 30 times the figure of a second).

#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace Driver = Platform::AppKit::Driver;
using Platform::Runtime::Object;
using Platform::Runtime::Selector;
using Platform::Runtime::Send;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// A refresh of the skin's timers, a little longer than the product's 30 Hz.
constexpr auto kRefresh = std::chrono::milliseconds(35);

const OrvakBench::SSignal& Signal()
{
    static const OrvakBench::SSignal signal;
    return signal;
}

// The bundle opens once a process: one instance and its editor for every benchmark.
struct SEditor
{
    std::unique_ptr<Host::CBundleAnalyser> analyser;
    std::unique_ptr<Host::CHostEditor> editor;
    Object* window = nullptr;
    std::string error;
    int position = 0;

    SEditor()
    {
        Platform::AppKit::Start(Platform::AppKit::EBackendKind::Headless);
        analyser = Host::CBundleAnalyser::Open(ORVAK_BENCH_BUNDLE, kRate, error);
        if (analyser == nullptr || !analyser->Start(kRate, error))
            return;
        editor = Host::CHostEditor::Open(analyser->GetInstance(), "LumetraPro", error);
        if (editor == nullptr)
            return;
        analyser->GetEngine().SetViewResizedAnswer([this] { editor->OnViewResized(); });
        // Every timer ticks once, on the audio's clock: the first picture with outputs, without waiting.
        auto& loop =
            static_cast<Platform::Foundation::CPosixRunLoop&>(Platform::Foundation::CThread::Main()->RunLoop());
        (void)editor->TakePicture(loop.MarkTicks(), true);
        window = editor->FindEditorWindow();
        if (window == nullptr)
            error = "the editor has no window";
    }
    ~SEditor()
    {
        if (analyser != nullptr)
            analyser->GetEngine().SetViewResizedAnswer(nullptr);
        editor.reset();
        // What the closed editor left queued runs now, as a host's loop goes on after a window closes.
        Driver::Pump();
        analyser.reset();
    }

    // The signal's next blocks, as many as one refresh of the displays holds.
    void RenderOneRefresh()
    {
        const int frames = static_cast<int>(kRate * std::chrono::duration<double>(kRefresh).count());
        for (int done = 0; done < frames; done += kBlock)
        {
            if (position + kBlock > OrvakBench::kSignalFrames)
                position = 0;
            analyser->RenderBlock(Signal().left.data() + position, Signal().right.data() + position, kBlock);
            position += kBlock;
            analyser->GetEngine().AnswerPendingTokens();
        }
    }
};

// Made by the first benchmark that asks; closed by main, while the platform and the private settings
// folder are still there: the exit handlers run after the text and font objects are gone.
std::unique_ptr<SEditor>& EditorSlot()
{
    static std::unique_ptr<SEditor> editor;
    return editor;
}

SEditor& Editor()
{
    std::unique_ptr<SEditor>& editor = EditorSlot();
    if (editor == nullptr)
        editor = std::make_unique<SEditor>();
    return *editor;
}

// Everything the editor shows drawn again: its content view marked whole, then one display pass.
void FullRedraw(benchmark::State& state)
{
    SEditor& editor = Editor();
    if (editor.window == nullptr)
    {
        state.SkipWithError(editor.error.c_str());
        return;
    }
    static const Selector contentView = Selector::Register("contentView");
    static const Selector setNeedsDisplay = Selector::Register("setNeedsDisplay:");
    Object* content = Send<Object*>(editor.window, contentView);
    for (auto _ : state)
    {
        Send<void>(content, setNeedsDisplay, static_cast<signed char>(1));
        Driver::DisplayAll();
    }
    state.counters["pixels"] = editor.editor->GetWidth() * editor.editor->GetHeight();
}

// New outputs from the audio (not timed), then the turn of the main loop in which the skin's timers
// tick: each display takes its new value and what changed is drawn.
void TimerTickWithNewOutputs(benchmark::State& state)
{
    SEditor& editor = Editor();
    if (editor.window == nullptr)
    {
        state.SkipWithError(editor.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        editor.RenderOneRefresh();
        std::this_thread::sleep_for(kRefresh);
        state.ResumeTiming();
        Driver::Pump();
    }
}
} // namespace

BENCHMARK(FullRedraw)->ComputeStatistics("min", OrvakBench::Least)->Unit(benchmark::kMillisecond);
BENCHMARK(TimerTickWithNewOutputs)->ComputeStatistics("min", OrvakBench::Least)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return OrvakBench::RunWithPrivateHome(argc, argv, [] { EditorSlot().reset(); });
}
