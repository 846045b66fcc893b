#include "Host/HostCommandLine.h"

#include "Host/EditorOptions.h"
#include "Host/HostFileKinds.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Host/HostWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace Host
{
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
    args.erase(kept, end);
    if (window && noWindow)
        error = "--window and --no-window contradict each other: give one of them";
    return mode;
}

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

namespace
{
// A file the run reads or writes, as the command line names it.
struct SRunFile
{
    // The option that names it ("the audio file" for the audio).
    std::string option;
    std::string path;
    // Which file it is: the device and file number of one that is there, else where a save would put it.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string target;
};

SRunFile RunFile(std::string option, const std::string& path)
{
    SRunFile file;
    file.option = std::move(option);
    file.path = path;
    struct stat info{};
    file.exists = ::stat(path.c_str(), &info) == 0;
    if (file.exists)
        file.device = info.st_dev, file.inode = info.st_ino;
    else
        file.target = Platform::Runtime::ResolveSaveTarget(path.c_str());
    return file;
}

bool IsSameFile(const SRunFile& a, const SRunFile& b)
{
    if (a.exists || b.exists)
        return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
    return !a.target.empty() && a.target == b.target;
}

// Whether an output may replace the regular file there: one of its own kind (a state of either road,
// a PNG picture) or an empty one. A file of any other kind was never written by such an output, and
// is most likely an input named where the output's file was forgotten ("--state-out song.wav").
// A file that cannot be read is left to the save's own checks.
bool MayReplace(const std::string& path, bool state)
{
    std::string head;
    std::string reason;
    if (!ReadFileStart(path, head, reason))
        return true;
    const EFileKind kind = KindOfFileStart(head);
    if (kind == EFileKind::Empty)
        return true;
    return state ? kind == EFileKind::BundleState || kind == EFileKind::DirectState : kind == EFileKind::Png;
}
} // namespace

bool CheckRunFiles(const CHostOptions& options, const std::vector<CEditorPicture>& pictures, std::string& error)
{
    std::vector<SRunFile> inputs;
    if (!options.audioFile.empty())
        inputs.push_back(RunFile("the audio file", options.audioFile));
    if (!options.stateIn.empty())
        inputs.push_back(RunFile("--state-in", options.stateIn));
    if (!options.preset.empty())
        inputs.push_back(RunFile("--preset", options.preset));
    if (!options.skin.empty())
        inputs.push_back(RunFile("--skin", options.skin));
    std::vector<SRunFile> outputs;
    if (!options.stateOut.empty())
        outputs.push_back(RunFile("--state-out", options.stateOut));
    for (const CEditorPicture& picture : pictures)
        outputs.push_back(RunFile("--editor-png", picture.path));

    for (size_t i = 0; i < outputs.size(); ++i)
    {
        const SRunFile& output = outputs[i];
        const bool state = output.option == "--state-out";
        const std::string cannot =
            std::string("cannot write ") + (state ? "the state to " : "the editor picture ") + Quoted(output.path) + ": ";
        for (const SRunFile& input : inputs)
        {
            // One that is not there is not read: the run ends before any writing. Reading a state and
            // writing it back is the round trip a state is for.
            if (input.exists && IsSameFile(output, input) && !(state && input.option == "--state-in"))
            {
                error = cannot + output.option + " names the same file as " + input.option + " " +
                        Quoted(input.path) + ", which the run reads: name another file";
                return false;
            }
        }
        for (size_t j = 0; j < i; ++j)
        {
            if (IsSameFile(output, outputs[j]))
            {
                error = cannot + output.option + " names the same file as " + outputs[j].option + " " +
                        Quoted(outputs[j].path) + ", which the run writes too: name another file";
                return false;
            }
        }
        if (output.exists && !MayReplace(output.path, state))
        {
            error = cannot + "the file there is no " + (state ? "state" : "PNG picture") +
                    " and would be lost: name another file, or remove that one first";
            return false;
        }
    }
    return true;
}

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
