#include "Host/CGeneratedSignal.h"
#include "Host/COutputPrinter.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

using namespace EditorWindowTest;

namespace
{
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The generated signal played through the analyser at its own pace: every 30th of a second the
// audio of that time goes through in blocks of the host's size, and the outputs are read, as the
// host's --window run does. Answers the share of one core the process used meanwhile.
double CoreShareWhilePlaying(Host::CBundleAnalyser& analyser, double seconds)
{
    constexpr int kRate = 30;
    constexpr int kBlock = 512;
    const int framesPerTick = static_cast<int>(Host::CGeneratedSignal::kSampleRate) / kRate;
    Host::CGeneratedSignal signal;
    std::vector<float> interleaved(static_cast<size_t>(framesPerTick * 2));
    std::vector<float> left(static_cast<size_t>(framesPerTick));
    std::vector<float> right(static_cast<size_t>(framesPerTick));
    std::vector<Host::COutputValue> outputs;
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    const Platform::Foundation::TimerId timer = loop.AddTimer(1000000000ull / kRate, [&] {
        const int read = signal.Read(interleaved.data(), framesPerTick);
        if (read <= 0)
            return;
        for (int i = 0; i < read; ++i)
        {
            left[static_cast<size_t>(i)] = interleaved[static_cast<size_t>(2 * i)];
            right[static_cast<size_t>(i)] = interleaved[static_cast<size_t>(2 * i + 1)];
        }
        std::vector<int> frames;
        for (int done = 0; done < read; done += kBlock)
            frames.push_back(std::min(kBlock, read - done));
        analyser.RenderBlocks(left.data(), right.data(), frames.data(), static_cast<int>(frames.size()));
        analyser.ReadOutputs(outputs);
    });
    const double before = ProcessCpuSeconds();
    PumpFor(static_cast<int>(seconds * 1000.0));
    const double used = ProcessCpuSeconds() - before;
    loop.RemoveTimer(timer);
    return used / seconds;
}
} // namespace

// A measurement, not a check: run by hand (it is disabled, as it takes seconds) with
// --gtest_also_run_disabled_tests under scripts/with-xvfb.sh, best on a build without sanitizers.
// The editor shows the factory default skin: the private home names none.
TEST(HostEditorCpuTime, DISABLED_OfTheDefaultSkinWhileTheAudioPlaysAt30Hz)
{
    std::filesystem::remove_all(Home() / ".config" / "Preferences");
    SOpenEditor open;
    std::string error;
    open.analyser = Host::CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, Host::CGeneratedSignal::kSampleRate, error);
    ASSERT_NE(open.analyser, nullptr) << error;
    ASSERT_TRUE(open.analyser->Start(Host::CGeneratedSignal::kSampleRate, error)) << error;
    const double alone = CoreShareWhilePlaying(*open.analyser, 3.0);

    open.editor = Host::CHostEditor::Open(open.analyser->GetInstance(), HostWindowTitle(), error);
    ASSERT_NE(open.editor, nullptr) << error;
    // The first frames and the toolkit's start-up work settle first.
    CoreShareWhilePlaying(*open.analyser, 0.5);
    const double shown = CoreShareWhilePlaying(*open.analyser, 3.0);
    ASSERT_TRUE(open.analyser->Stop(error)) << error;
    std::printf("CPU of one core: the audio alone %.1f %%, with the editor shown %.1f %%, the editor %.1f %%\n",
                alone * 100.0, shown * 100.0, (shown - alone) * 100.0);
    RecordProperty("editor_percent", static_cast<int>((shown - alone) * 100.0));
    open.Close();
}
