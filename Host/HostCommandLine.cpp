/*
 * Sorts a command line into a run, the help, a usage error or a file failure, and words the
 * message for the last two. ReadCommandLine passes one argument list through the window, editor
 * and host parsers in turn, then checks how the parsed options combine, and looks at the files
 * last. The first problem found ends the work, so `error` holds a single message. Usage and
 * Failure print such a message and give the matching exit status.
 */
#include "Host/HostCommandLine.h"

#include "Host/CRunOutputs.h"
#include "Host/EditorOptions.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Host/HostWindow.h"

#include <algorithm>
#include <ostream>

namespace Host
{
// Only arguments before "--" are looked at, so a file named like an option can follow it:
// "--window a.wav -- --window" leaves "a.wav -- --window". Repeating one option is harmless;
// giving both sets `error`, whatever their order.
EWindowMode TakeWindowOption(std::vector<std::string>& args, std::string& error)
{
    EWindowMode mode = EWindowMode::None;
    bool window = false;
    bool noWindow = false;
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto kept = std::remove_if(args.begin(), end, [&](const std::string& argument) {
        if (argument == "--window")
            mode = EWindowMode::Window, window = true;
        else if (argument == "--no-window")
            mode = EWindowMode::NoWindow, noWindow = true;
        else
            return false;
        return true;
    });
    // Erasing up to `end`, not to the end of the list, keeps "--" and all after it for the later
    // parsers.
    args.erase(kept, end);
    if (window && noWindow)
        error = "--window and --no-window contradict each other: give one of them";
    return mode;
}

// Returns the exit status as well as printing, so a caller can end with the call itself. Unlike
// Failure, it points to --help.
int Usage(std::ostream& err, const std::string& error)
{
    err << kProgram << ": " << error << "\nTry '" << kProgram << " --help'.\n";
    return kExitUsage;
}

int Failure(std::ostream& err, const std::string& error)
{
    err << kProgram << ": " << error << "\n";
    return kExitFailure;
}

// The tests form one chain, so the first that applies gives the message: --validate with both an
// audio file and --direct is told about the audio file.
bool CheckOptionCombination(const CHostOptions& options, std::string& error)
{
    if (options.validate && !options.audioFile.empty())
        error = "--validate checks the bundle with audio of its own; it reads no audio file, not " +
                Quoted(options.audioFile);
    else if (options.seedGiven && !options.validate)
        error = "--seed sets the validator's random seed; it needs --validate";
    else if (options.validate && options.direct)
        error = "--validate checks a bundle; it cannot run with --direct";
    else if (options.direct && !options.controlChanges.empty())
        error = "--cc needs the bundle: the analyser takes MIDI through its instance's MIDI input";
    else
        return true;
    return false;
}

bool CheckEditorPictures(const CHostOptions& options, bool pictures, std::string& error)
{
    // The first option of those that change the editor, as the messages name it.
    const char* change = !options.preset.empty() ? "--preset" : !options.skin.empty() ? "--skin" : "--skin-param";
    // `change` falls back to --skin-param even when no such option was given; that does no harm,
    // as it is used only in the branches where ChangesEditor() holds.
    if (pictures && options.direct)
        error = "--editor-png pictures the bundle's editor; it cannot run with --direct";
    else if (pictures && options.validate)
        error = "--editor-png pictures an analysis; it cannot run with --validate";
    else if (options.ChangesEditor() && options.direct)
        error = std::string(change) + " is applied through the bundle's editor; it cannot run with --direct";
    else if (options.ChangesEditor() && options.validate)
        error = std::string(change) + " sets up an analysis; it cannot run with --validate";
    else if (options.displayStats && (options.direct || options.validate))
        error = std::string("--display-stats counts the drawing of the bundle's editor over an analysis; it cannot "
                            "run with ") + (options.direct ? "--direct" : "--validate");
    else
        return true;
    return false;
}

// --hold needs a window on a display, while --display-stats is also content with a picture, whose
// editor is drawn without one.
bool CheckWindowOptions(const CHostOptions& options, EWindowMode mode, bool pictures, std::string& error)
{
    if (options.hold && mode != EWindowMode::Window)
        error = "--hold keeps the editor's window open after the audio; it needs --window";
    else if (options.displayStats && mode != EWindowMode::Window && !pictures)
        error = "--display-stats says how often the editor's windows were drawn; it needs --window or --editor-png";
    else
        return true;
    return false;
}

bool CheckRunFiles(const CHostOptions& options, const std::vector<CEditorPicture>& pictures, std::string& error)
{
    return CRunOutputs(options, pictures, nullptr).CheckNamedFiles(error);
}

// `error` must come in empty: TakeWindowOption reports only through it, so text left there would
// read as a usage error.
ECommandLine ReadCommandLine(std::vector<std::string> args, std::string& error)
{
    const EWindowMode mode = TakeWindowOption(args, error);
    if (!error.empty())
        return ECommandLine::UsageError;
    std::vector<CEditorPicture> pictures;
    if (!TakeEditorOptions(args, pictures, error))
        return ECommandLine::UsageError;
    CHostOptions options;
    if (!ParseHostCommandLine(args, options, error))
        return ECommandLine::UsageError;
    // Help is answered before the combinations and files are checked, so --help together with
    // --hold still prints the help. Errors met while parsing come first, though.
    if (options.help)
        return ECommandLine::Help;
    if (!CheckOptionCombination(options, error) || !CheckEditorPictures(options, !pictures.empty(), error) ||
        !CheckWindowOptions(options, mode, !pictures.empty(), error))
        return ECommandLine::UsageError;
    // A state file that the run's road could not read (none there, or more than it takes) is refused
    // here, in the run's words, before the run's libraries load; one that may be a state is read and
    // judged by the run.
    if (!options.stateIn.empty())
    {
        // The file is only opened and measured here, and closed at the end of this block. The
        // limit depends on the road: a 1 MB state passes for the bundle (16 MB) but is refused
        // with --direct (512 KB).
        CRegularFileReader file;
        std::string reason;
        if (!file.Open(options.stateIn.c_str(), options.direct ? kMaxDirectStateFileBytes : kMaxStateFileBytes,
                       reason))
        {
            error = "cannot read the state '" + options.stateIn + "': " + FileReasonInWords(reason);
            return ECommandLine::Failure;
        }
    }
    if (!CheckRunFiles(options, pictures, error))
        return ECommandLine::Failure;
    return ECommandLine::Run;
}
} // namespace Host
