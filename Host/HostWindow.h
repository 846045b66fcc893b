#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The host's window system: whether the native interface starts, with which back end, and the main
// thread turning its run loop while the run goes on elsewhere.
namespace Host
{
enum class EWindowMode
{
    // Neither option: the run happens on the calling thread, with no window system.
    None,
    // --window: real windows when a display can be used, otherwise Headless (the reason is said).
    Window,
    // --no-window: the Headless back end.
    NoWindow,
};

// Takes "--window" and "--no-window" out of the arguments after the program name. Both at once
// contradict each other: `error` then says so. Arguments after "--" are left alone.
EWindowMode TakeWindowOption(std::vector<std::string>& args, std::string& error);

// Starts the native interface on the main thread (the caller's) in the mode: --window with real
// windows when a display can be used, otherwise Headless, the reason said on `err` as the host says
// everything.
void StartWindowSystem(EWindowMode mode, std::ostream& err);

// Starts the native interface on the main thread (the caller's) in the mode, runs `run` on a thread
// of its own, and turns the main thread's run loop until `run` has returned; answers its status.
// With EWindowMode::None it only calls `run`.
int RunWithWindowSystem(EWindowMode mode, std::ostream& err, const std::function<int()>& run);

// The whole program for the arguments after its name: the window options taken out, then the run
// in the window system they ask for. With --window, a picture of the editor asked for or a change
// made through the editor, the run goes on this thread with the editor (RunWithEditorWindowSystem);
// otherwise RunWithWindowSystem.
int RunHostProgram(std::vector<std::string> args, std::ostream& out, std::ostream& err);
} // namespace Host
