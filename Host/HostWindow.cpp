#include "Host/HostWindow.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

namespace Host
{
EWindowMode TakeWindowOption(std::vector<std::string>& args)
{
    EWindowMode mode = EWindowMode::None;
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto kept = std::remove_if(args.begin(), end, [&mode](const std::string& argument) {
        if (argument == "--window")
            mode = EWindowMode::Window;
        else if (argument == "--no-window")
            mode = EWindowMode::NoWindow;
        else
            return false;
        return true;
    });
    args.erase(kept, end);
    return mode;
}

int RunWithWindowSystem(EWindowMode mode, const std::function<int()>& run)
{
    if (mode == EWindowMode::None)
        return run();
    namespace AppKit = Platform::AppKit;
    // Auto says on stderr why it falls back to Headless.
    AppKit::Start(mode == EWindowMode::Window ? AppKit::EBackendKind::Auto : AppKit::EBackendKind::Headless);
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    int status = 0;
    bool done = false;
    // The run (the audio and its outputs) goes on a thread of its own; the main thread serves the
    // windows meanwhile, and hears of the end through its own loop.
    std::thread worker([&] {
        status = run();
        loop.Post([&done] { done = true; });
    });
    loop.RunUntil([&done] { return done; }, UINT64_MAX);
    worker.join();
    return status;
}
} // namespace Host
