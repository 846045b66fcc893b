#pragma once

#include <string>
#include <vector>

// What the command line alone decides, before anything a run needs is loaded: the help and a bad
// command line are answered by the program without the analyser, the bundle's libraries or the
// audio file reader.
namespace Host
{
struct CEditorPicture;
struct CHostOptions;
enum class EWindowMode;

enum class ECommandLine
{
    // A run: the host's libraries are needed.
    Run,
    // --help (or -h): the help is printed and nothing else happens.
    Help,
    // A bad command line: `error` says what is wrong.
    UsageError,
    // A file the command line names cannot be read (a state that is a folder, a device, a pipe or too
    // large): `error` says which and why, as the run would.
    Failure,
};

// The arguments after the program name, window options included.
[[nodiscard]] ECommandLine ReadCommandLine(std::vector<std::string> args, std::string& error);

// Options that contradict each other, whatever the bundle: false with the message.
[[nodiscard]] bool CheckOptionCombination(const CHostOptions& options, std::string& error);

// Pictures of the editor, and the changes made through it, need the bundle's editor and an analysis:
// false with the message otherwise.
[[nodiscard]] bool CheckEditorPictures(const CHostOptions& options, bool pictures, std::string& error);

// Options that need the window that --window opens, or an editor pictured: false with the message when
// neither was asked for.
[[nodiscard]] bool CheckWindowOptions(const CHostOptions& options, EWindowMode mode, bool pictures,
                                      std::string& error);

// The files the run reads and writes, before anything is read (CRunOutputs::CheckNamedFiles): false
// with a message naming the file and both options when an output is a file the command line names for
// reading or another output, or a file plainly of another kind than its own.
[[nodiscard]] bool CheckRunFiles(const CHostOptions& options, const std::vector<CEditorPicture>& pictures,
                                 std::string& error);
} // namespace Host
