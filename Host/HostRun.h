#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Host
{
struct CEditorPicture;

// The name the host gives itself in its messages.
inline constexpr const char* kProgram = "velmora-host";

enum EExitCode : int
{
    kExitSuccess = 0,
    // The audio could not be read, or the output not written.
    kExitFailure = 1,
    // A bad command line.
    kExitUsage = 2,
};

// The whole host run for the arguments after the program name: the analyser over an audio file or
// the generated signal, its outputs written to `out` at the refresh rate, messages to `err`.
int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with pictures of the bundle's editor (none: the editor stays closed); the caller has
// started the native interface on this thread.
int RunHost(const std::vector<std::string>& args, const std::vector<CEditorPicture>& pictures, std::ostream& out,
            std::ostream& err);

// Says what is wrong with the command line and where to read how it goes; answers kExitUsage.
int Usage(std::ostream& err, const std::string& error);
// Says what could not be done; answers kExitFailure.
int Failure(std::ostream& err, const std::string& error);
} // namespace Host
