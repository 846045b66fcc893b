#include "GtkTestSupport.h"
#include "PictureScene.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

using namespace GtkTest;
using namespace Platform::Runtime;

namespace
{
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The share of one core the process used while the main loop turned for `seconds`.
double CoreShareWhileTurning(double seconds)
{
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    const double before = ProcessCpuSeconds();
    loop.RunUntil([] { return false; }, static_cast<uint64_t>(seconds * 1e9));
    return (ProcessCpuSeconds() - before) / seconds;
}

using GtkCpuTime = CGtkTest;
} // namespace

// A measurement, not a check: run by hand (it is disabled, as it takes seconds) with
// --gtest_also_run_disabled_tests, best on a build without sanitizers.
TEST_F(GtkCpuTime, DISABLED_OfAnIdleWindowAndOfOneRedrawnAt30Hz)
{
    Object* window = BuildPictureWindow();
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    // The first frames and the toolkit's start-up work settle first.
    CoreShareWhileTurning(1.0);
    const double idle = CoreShareWhileTurning(3.0);

    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    Object* content = Send<Object*>(window, S("contentView"));
    int frames = 0;
    const Platform::Foundation::TimerId timer = loop.AddTimer(1000000000ull / 30, [content, &frames] {
        Send<void>(content, S("setNeedsDisplay:"), static_cast<signed char>(1));
        ++frames;
    });
    const double redrawn = CoreShareWhileTurning(3.0);
    loop.RemoveTimer(timer);
    std::printf("CPU of one core: idle window %.2f %%, redrawn at 30 Hz %.2f %% (%d frames in 3 s)\n", idle * 100.0,
                redrawn * 100.0, frames);
    RecordProperty("idle_percent", static_cast<int>(idle * 10000.0));
    RecordProperty("redrawn_percent", static_cast<int>(redrawn * 10000.0));
    Release(window);
}
