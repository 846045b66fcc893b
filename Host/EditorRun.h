#pragma once

#include "Host/EditorOptions.h"
#include "Host/HostWindow.h"
#include "Platform/Foundation/MonotonicClock.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

namespace Host
{
class CBundleAnalyser;
class CRunOutputs;
class IAudioSource;
struct CHostOptions;

// The process's clock made to follow the audio while this lives, so that a run without a display
// draws the same editor on every machine: it stands still until told the audio's position, then
// every loop runs the timers due by then before the audio goes on. The real clock is back once it
// is gone. Main thread only; one at a time.
class CAudioTimeClock
{
public:
    CAudioTimeClock();
    ~CAudioTimeClock();
    CAudioTimeClock(const CAudioTimeClock&) = delete;
    CAudioTimeClock& operator=(const CAudioTimeClock&) = delete;

    // Moves the clock to the time of `frames` at the rate (never back), then waits until every loop
    // has run the timers due by then: the other threads' first, then this thread's own.
    void MoveTo(int64_t frames, double sampleRate);
    // Whether a loop once failed to run its due timers in time; the clock then no longer waits.
    [[nodiscard]] bool HasFallenBehind() const { return m_fallenBehind; }

    // The clock installed now; null for the real one.
    [[nodiscard]] static CAudioTimeClock* Installed();

private:
    Platform::Foundation::CManualClock m_clock;
    const uint64_t m_start;
    bool m_fallenBehind = false;
};

// Whether a run opens the editor: a picture is asked for, or the windows are on a display.
[[nodiscard]] bool IsEditorWanted(const std::vector<CEditorPicture>& pictures);

// The analysis through the bundle with the instance's editor open in a plug-in window of the host's,
// the editor resized when the instance says so; after the rows and the state, each picture written
// through the run's outputs (the state's and the pictures'). A picture that cannot be written is
// said, naming its file, and the status is then a failure.
// On a display the audio plays at its own pace, the window served meanwhile, and closing the
// host's window ends the audio there; without one the clock follows the audio (CAudioTimeClock).
// A display that goes away (its X server closes the connection) ends the audio where it is found
// gone, or the hold after it: that is said, the rows so far and the state are written as at a close,
// and the status is a failure.
int RunAnalysisWithEditor(CBundleAnalyser& analyser, IAudioSource& source, const CHostOptions& options,
                          const std::vector<CEditorPicture>& pictures, CRunOutputs& outputs, std::ostream& out,
                          std::ostream& err);

// Starts the native interface in the mode (Headless unless --window asks for a display) and runs
// `run` on this thread, the one that started it, as the editor and every call to the instance must.
// A run whose editor is without a display gets the audio's clock for its whole length, and the host's
// own fonts when it pictures the editor.
int RunWithEditorWindowSystem(EWindowMode mode, bool pictures, std::ostream& err, const std::function<int()>& run);

// Names the host's own font configuration (fonts.conf beside the program) in FONTCONFIG_FILE,
// unless the user named one. Before any font is read.
void UseHostFonts();
} // namespace Host
