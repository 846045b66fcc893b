#include "Host/HostWindow.h"

#include "Host/EditorRun.h"
#include "Host/HostCommandLine.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <ostream>
#include <thread>

namespace Host
{
int RunHostProgram(std::vector<std::string> args, std::ostream& out, std::ostream& err)
{
    std::string error;
    const EWindowMode mode = TakeWindowOption(args, error);
    if (!error.empty())
        return Usage(err, error);
    std::vector<CEditorPicture> pictures;
    if (!TakeEditorOptions(args, pictures, error))
        return Usage(err, error);
    CHostOptions options;
    if (!ParseHostCommandLine(args, options, error) ||
        (!options.help && !CheckWindowOptions(options, mode, !pictures.empty(), error)))
        return Usage(err, error);
    // With windows on a display the editor opens, pictured or not, and so it does to be changed.
    if (!pictures.empty() || mode == EWindowMode::Window || options.ChangesEditor())
        return RunWithEditorWindowSystem(mode, !pictures.empty(), err,
                                         [&] { return RunHost(args, pictures, out, err); });
    return RunWithWindowSystem(mode, err, [&] { return RunHost(args, out, err); });
}

void StartWindowSystem(EWindowMode mode, std::ostream& err)
{
    namespace AppKit = Platform::AppKit;
    std::string why;
    AppKit::Start(mode == EWindowMode::Window ? AppKit::EBackendKind::Auto : AppKit::EBackendKind::Headless, why);
    if (!why.empty())
        err << kProgram << ": no window can be opened (" << why << "): running without a display\n";
}

int RunWithWindowSystem(EWindowMode mode, std::ostream& err, const std::function<int()>& run)
{
    if (mode == EWindowMode::None)
        return run();
    StartWindowSystem(mode, err);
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
