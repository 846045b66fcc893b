#include "Platform/AppKitGtk/GtkPump.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <glib.h>

#include <chrono>

namespace GtkTest
{
void Pump()
{
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    // Bounded: a call that posts itself forever ends the test instead of hanging it.
    for (int turn = 0; turn < 10000; ++turn)
    {
        const bool glib = g_main_context_iteration(nullptr, FALSE) != FALSE;
        const bool ours = loop.RunOnce(0);
        if (!glib && !ours)
            return;
    }
}

bool PumpUntil(const std::function<bool()>& condition)
{
    // A safety net for a condition that never comes (a window never shown, a drawing that differs):
    // far longer than a machine busy with other work takes to map and draw a window, and short enough
    // for a test to say what it waited for before its own timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Waits in GLib for the next event, or 10 ms.
        loop.RunOnce(10000000ull);
        Pump();
    }
    return true;
}
} // namespace GtkTest
