#include "Host/EditorRun.h"

#include "Host/AnalysisRun.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Host/CRunOutputs.h"
#include "Host/EditorCommands.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Host/IAudioSource.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/ClockedLoops.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/SystemPaths.h"
#include "Platform/Foundation/Thread.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace Host
{
namespace
{
namespace AppKit = Platform::AppKit;
namespace Foundation = Platform::Foundation;

// How long the clock waits for a loop to run its due timers before it gives up waiting: far
// longer than any tick takes.
constexpr uint64_t kLoopWaitNs = 10'000'000'000;

// How long the main loop turns, while the window is held open after the audio, before the host
// answers what the instance sent meanwhile: far shorter than a user's gesture.
constexpr uint64_t kHoldTurnNs = 50'000'000;

// The editor's windows draw what changed at most once per refresh of the outputs (the rows' rate),
// and at least this often, so that a slow row rate still leaves the editor's own displays moving.
constexpr double kLeastDisplayRefreshHz = 10.0;

CAudioTimeClock* g_installed = nullptr;

Foundation::CPosixRunLoop& MainLoop()
{
    // The main thread's loop is always one of ours.
    return static_cast<Foundation::CPosixRunLoop&>(Foundation::CThread::Main()->RunLoop());
}

// The plug-in's words when its editor could load no skin at all, its factory skin included: the
// editor then shows only why.
constexpr const char* kNoSkinAtAll = "Could not load factory default skin.";

// Whether the editor said, in a box since the first `since` boxes of the run, that it has no skin.
bool ShowsNoSkin(size_t since)
{
    const std::vector<AppKit::SAlertRequest>& boxes = AppKit::Driver::Alerts();
    for (size_t i = since; i < boxes.size(); ++i)
    {
        if (boxes[i].style == AppKit::NSCriticalAlertStyle && boxes[i].informative.rfind(kNoSkinAtAll, 0) == 0)
            return true;
    }
    return false;
}

// Whether the editor is still there for its user: its window open on a display that has not gone.
bool IsShown(const CHostEditor& editor)
{
    return editor.IsOpen() && !AppKit::HasLostDisplay();
}

// The editor stays for its user, its windows served, until the host's window is closed (or the display
// goes); what the instance tells the host meanwhile (a control the user moved) is answered as it comes.
void HoldUntilClosed(const CHostEditor& editor, CBundleAnalyser& analyser, Foundation::CPosixRunLoop& loop)
{
    while (IsShown(editor))
    {
        loop.RunUntil([&editor] { return !IsShown(editor); }, kHoldTurnNs);
        analyser.GetEngine().AnswerPendingTokens();
    }
}

// How often the windows were drawn since the counts `before`, over the time since `since` on the
// run's clock (the audio's, off screen).
void WriteDisplayStats(const AppKit::SDisplayCounts& before, uint64_t since, std::ostream& err)
{
    const AppKit::SDisplayCounts now = AppKit::Driver::AllDisplayCounts();
    const auto passes = static_cast<unsigned long long>(now.passes - before.passes);
    const auto pixels = static_cast<unsigned long long>(now.pixelsDrawn - before.pixelsDrawn);
    const double seconds = static_cast<double>(Foundation::MonotonicNanoseconds() - since) / 1e9;
    char line[160];
    std::snprintf(line, sizeof line, "display: %llu passes, %llu pixels in %.2f s (%.1f passes/s)\n", passes, pixels,
                  seconds, seconds > 0.0 ? static_cast<double>(passes) / seconds : 0.0);
    err << line;
}
} // namespace

CAudioTimeClock::CAudioTimeClock()
    : m_clock(Foundation::MonotonicNanoseconds()), m_start(m_clock.NowNanoseconds())
{
    Foundation::SetClockSource(&m_clock);
    g_installed = this;
}

CAudioTimeClock::~CAudioTimeClock()
{
    Foundation::SetClockSource(nullptr);
    g_installed = nullptr;
}

void CAudioTimeClock::MoveTo(int64_t frames, double sampleRate)
{
    const double ns = std::round(static_cast<double>(frames) * 1e9 / sampleRate);
    const uint64_t target = m_start + (ns > 0.0 ? static_cast<uint64_t>(ns) : 0);
    if (target <= m_clock.NowNanoseconds())
        return;
    m_clock.Set(target);
    if (!m_fallenBehind)
        m_fallenBehind = !Foundation::RunTimersDueEverywhere(kLoopWaitNs);
}

CAudioTimeClock* CAudioTimeClock::Installed()
{
    return g_installed;
}

bool IsEditorWanted(const std::vector<CEditorPicture>& pictures)
{
    return !pictures.empty() || AppKit::RunningBackend() == AppKit::EBackendKind::Gtk;
}

int RunAnalysisWithEditor(CBundleAnalyser& analyser, IAudioSource& source, const CHostOptions& options,
                          const std::vector<CEditorPicture>& pictures, CRunOutputs& outputs, std::ostream& out,
                          std::ostream& err)
{
    std::string error;
    // Every picture's file is checked before anything runs, as the state's is: a failure said at the
    // end would cost the whole run.
    for (const CEditorPicture& picture : pictures)
    {
        if (!CheckWritable(picture.path, "the editor picture", error))
            return Failure(err, error);
    }
    // A host restores the instance's state before its editor opens; what the command line changes
    // through the editor comes after it.
    CHostOptions rest = options;
    if (!options.stateIn.empty())
    {
        if (!analyser.ReadState(options.stateIn, error))
            return Failure(err, error);
        rest.stateIn.clear();
    }
    const AppKit::SDisplayCounts countsAtOpen = AppKit::Driver::AllDisplayCounts();
    const uint64_t openedAt = Foundation::MonotonicNanoseconds();
    const char* product = PluginsFilters::GetProductInfo().GetName();
    const size_t boxesBefore = AppKit::Driver::Alerts().size();
    std::unique_ptr<CHostEditor> editor = CHostEditor::Open(analyser.GetInstance(), product != nullptr ? product : "",
                                                            error);
    if (editor == nullptr)
        return Failure(err, error);
    // An editor without a skin can be neither pictured nor used as asked: the run ends before the
    // audio, as for a skin that does not load, with what the plug-in said of its install above.
    if (ShowsNoSkin(boxesBefore))
    {
        editor.reset();
        AppKit::Driver::Pump();
        return Failure(err, "the plug-in's editor could load no skin, not even its factory skin: its installation "
                            "is damaged");
    }
    analyser.GetEngine().SetViewResizedAnswer([&editor] { editor->OnViewResized(); });
    const auto closeEditor = [&] {
        AppKit::Driver::SetDisplayInterval(0);
        analyser.GetEngine().SetViewResizedAnswer(nullptr);
        editor.reset();
        // What the closed editor left queued for this thread runs now, as a host's loop goes on turning
        // after a window closes: an update posted to one of its displays frees itself once it has run.
        AppKit::Driver::Pump();
    };
    const int changed = ApplyEditorOptions(*editor, analyser, options, err, error);
    if (changed != kExitSuccess)
    {
        closeEditor();
        return changed == kExitUsage ? Usage(err, error) : Failure(err, error);
    }
    // A skin set through the editor may have grown it past the host's window, as one shown at the
    // open would have been refused there: the run ends before the audio, as it would have then.
    if (!editor->GetSizeRefusal().empty())
    {
        error = editor->GetSizeRefusal();
        closeEditor();
        return Failure(err, error);
    }
    const bool onScreen = AppKit::RunningBackend() == AppKit::EBackendKind::Gtk;
    // Opened only to make the changes: the audio runs as it would without an editor.
    if (pictures.empty() && !onScreen)
    {
        closeEditor();
        return RunAnalysis(analyser, source, rest, out, err, nullptr, &outputs);
    }
    // The user may close the window before a picture is due: the audio ends there, and the pictures
    // still due show the editor as it stood then, as they do when the display goes away.
    if (onScreen && !pictures.empty())
        editor->KeepPictureAtClose();

    AppKit::Driver::SetDisplayInterval(
        static_cast<uint64_t>(std::llround(1e9 / std::max(rest.refreshRate, kLeastDisplayRefreshHz))));
    CAudioTimeClock* const clock = CAudioTimeClock::Installed();
    const double sampleRate = source.GetSampleRate();
    Foundation::CPosixRunLoop& loop = MainLoop();

    // Each picture is taken when the audio reaches its time, once every timer of the editor has
    // ticked since the block that got there, and written after the rows and the state. With --hold
    // the window then stays, after the pictures at the end, until the user closes it.
    std::vector<std::vector<unsigned char>> taken(pictures.size());
    // Why a picture could not be taken, when the editor said why.
    std::vector<std::string> untaken(pictures.size());
    CRunPauses pauses;
    for (const CEditorPicture& picture : pictures)
        pauses.times.push_back(picture.atEnd ? std::numeric_limits<double>::infinity() : picture.seconds);
    if (options.hold && onScreen)
        pauses.times.push_back(std::numeric_limits<double>::infinity());
    int64_t closedAt = -1;
    int64_t reached = 0;
    // The display going is said once, when the host finds it gone: before what the run then does
    // without it (the state written, or why not).
    bool lostSaid = false;
    const auto sayIfLost = [&](bool inAudio) {
        if (lostSaid || !onScreen || !AppKit::HasLostDisplay())
            return;
        lostSaid = true;
        err << kProgram << ": the display went away " << (inAudio ? "at " : "after the end of the audio, at ")
            << SecondsText(reached, sampleRate) << (inAudio ? " of the audio" : "")
            << " (its X server closed the connection)" << (inAudio ? "; the analysis ends there" : "") << "\n";
    };
    uint64_t blockMark = loop.MarkTicks();
    pauses.pause = [&](size_t index) {
        if (index < pictures.size())
        {
            taken[index] = editor->TakePicture(blockMark, clock != nullptr);
            untaken[index] = editor->GetSizeRefusal();
        }
        else
        {
            HoldUntilClosed(*editor, analyser, loop);
            sayIfLost(false);
        }
    };

    using Wall = std::chrono::steady_clock;
    std::optional<Wall::time_point> playing;
    // On a display the audio plays at its own pace: the blocks go to the audio thread a row's worth
    // at a time, and the end of each such run waits for its time, the windows served meanwhile. The
    // wait runs while the audio thread renders the run, so that the loop wakes once a run, when its
    // time comes, and finds the run done. The editor's timers tick at their own pace, not in step
    // with the runs: a timer that wakes the loop within half a block of a run's time hands the run
    // over in the same wake, early or late, instead of the loop waking twice. Every run keeps its
    // own time, so that nothing drifts.
    const double blockSeconds = static_cast<double>(std::max(rest.blockSize, 1)) / sampleRate;
    const auto leeway = std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(blockSeconds / 2.0));
    const auto playUntil = [&](int64_t frames) {
        const auto at = std::chrono::duration_cast<Wall::duration>(
            std::chrono::duration<double>(static_cast<double>(frames) / sampleRate));
        if (!playing)
            playing = Wall::now() - at;
        const Wall::time_point due = *playing + at;
        bool turned = false;
        while (IsShown(*editor) && !loop.HasEnded())
        {
            const Wall::duration left = due - Wall::now();
            if (left <= Wall::duration::zero() || (turned && left <= leeway))
                return;
            auto waitNs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count());
            const uint64_t timerNs = loop.GetReadyState().nsToNextTimer;
            const auto leewayNs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(leeway).count());
            if (timerNs > waitNs && timerNs - waitNs <= leewayNs)
                waitNs = timerNs;
            loop.RunOnce(waitNs);
            turned = true;
        }
    };
    int64_t waited = -1;
    pauses.blockDone = [&](int64_t frames) {
        blockMark = loop.MarkTicks();
        reached = frames;
        if (clock != nullptr)
            clock->MoveTo(frames, sampleRate);
        if (!onScreen)
            return true;
        // A block whose time was waited for while it rendered is not waited for again: it may
        // have been handed over early, in the wake of a timer.
        if (waited != frames)
            playUntil(frames);
        if (AppKit::HasLostDisplay())
            sayIfLost(true);
        else if (editor->IsOpen())
            return true;
        else
            closedAt = frames;
        return false;
    };
    if (onScreen)
    {
        // The audio goes to its thread a row at a time: the editor's displays take their values at
        // their own refresh, so meeting the thread at every block would only wake the loop more.
        pauses.runsToRows = true;
        pauses.blockRunning = [&](int64_t frames) {
            playUntil(frames);
            waited = frames;
        };
    }
    int status = RunAnalysis(analyser, source, rest, out, err, &pauses, &outputs);
    if (closedAt >= 0)
        err << kProgram << ": the window was closed at " << SecondsText(closedAt, sampleRate)
            << " of the audio; the analysis ends there\n";
    sayIfLost(false);
    // A picture timed past where the audio ended shows the editor there, as a control change timed
    // there is not sent: both are said.
    for (const CEditorPicture& picture : pictures)
    {
        if (!picture.atEnd && picture.seconds * sampleRate > static_cast<double>(reached))
        {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", picture.seconds);
            err << kProgram << ": warning: --editor-png " << Quoted(picture.path + "@" + seconds)
                << " is timed after the end of the audio (" << SecondsText(reached, sampleRate)
                << "); it pictures the editor there\n";
        }
    }
    if (clock != nullptr && clock->HasFallenBehind())
        err << kProgram << ": warning: the editor's timers fell behind the audio; its pictures may differ from "
               "run to run\n";
    if (status == kExitSuccess)
    {
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            if (taken[i].empty())
                error = "cannot picture the editor for " + Quoted(pictures[i].path) + ": " +
                        (untaken[i].empty() ? "it has no window on screen" : untaken[i]);
            if (taken[i].empty() || !outputs.WritePicture(i, taken[i], error))
            {
                err << kProgram << ": " << error << "\n";
                status = kExitFailure;
            }
        }
    }
    if (options.displayStats)
        WriteDisplayStats(countsAtOpen, openedAt, err);
    closeEditor();
    // The rows up to there are out and the state is written (or said not to be), but the run did not
    // end as its user meant it to.
    return lostSaid ? kExitFailure : status;
}

void UseHostFonts()
{
    const char* named = std::getenv("FONTCONFIG_FILE");
    if (named != nullptr && *named != '\0')
        return;
    std::string program;
    if (!Foundation::GetExecutablePath(program))
        return;
    const std::filesystem::path fonts = std::filesystem::path(program).parent_path() / "fonts.conf";
    std::error_code failure;
    if (std::filesystem::is_regular_file(fonts, failure))
        setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
}

int RunWithEditorWindowSystem(EWindowMode mode, bool pictures, std::ostream& err, const std::function<int()>& run)
{
    // Lives past the run: the bundle, its threads and the editor go before the real clock is back.
    // An editor off screen, pictured or only opened to be changed, runs on it too: what a change
    // leaves for the displays' next refresh (a count held for it) then comes at the same point of
    // every run, whatever the machine's speed, and so do the values read back and the state saved.
    std::optional<CAudioTimeClock> clock;
    const bool window = mode == EWindowMode::Window;
    if (!window)
    {
        if (pictures)
            UseHostFonts();
        clock.emplace();
    }
    StartWindowSystem(mode, err);
    if (window && AppKit::RunningBackend() != AppKit::EBackendKind::Gtk)
    {
        if (pictures)
            UseHostFonts();
        clock.emplace();
    }
    return run();
}
} // namespace Host
