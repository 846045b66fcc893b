// The program's start: --help, a bad command line and a state file that cannot be read are answered by
// the program alone, without the host's module and the libraries under it (the analyser, the
// platform's graphics, the audio file reader, the XML reader); a run loads the module, and no module of
// the platform that only a window, OpenGL or a picture needs. What the loader opened is read from its own
// report (LD_DEBUG=files).

#include "Host/CDirectAnalyser.h"
#include "Host/CParameterTable.h"
#include "Host/HostHelp.h"
#include "Host/HostProcess.h"
#include "Host/HostRun.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Host::kExitFailure;
using Host::kExitSuccess;
using Host::kExitUsage;

// The libraries that a run needs and an answer from the command line alone must not load.
constexpr const char* kRunLibraries[] = {"liborvak_host", "liborvak_platform", "libcairo", "libpango",
                                         "libgdk_pixbuf", "libglib", "libsndfile", "libxerces", "libgtk"};
// What only a window, OpenGL or a picture in a format besides PNG needs: a plain run, the bundle's
// included, loads none of it.
constexpr const char* kOnDemandLibraries[] = {"libgdk_pixbuf", "libgtk",        "libgdk-",
                                              "libEGL",        "libOpenGL",     "libGLU",
                                              "libGLdispatch", "liborvak_platform_"};

struct SStartCase
{
    std::vector<std::string> args;
    int status;
    // What stderr holds; empty: nothing.
    std::string message;
    // Whether the host's module is loaded.
    bool run;
};

// The help as the host writes it from the analyser's rows in this process.
std::string HelpOfThisProcess()
{
    Host::CDirectAnalyser analyser(50.0);
    const Host::CParameterTable table(analyser.GetInternals().GetInputParamsInfo());
    std::ostringstream help;
    Host::WriteHostHelp(help, table);
    return help.str();
}

// The files the loader opened, by the names it was asked for, from its report in `folder`.
std::string LoadedFiles(const std::filesystem::path& folder)
{
    std::string files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().filename().string().rfind("loads.", 0) != 0)
            continue;
        std::istringstream report(HostTest::ReadWholeFile(entry.path()));
        for (std::string line; std::getline(report, line);)
        {
            const size_t at = line.find("file=");
            if (at != std::string::npos)
                files += line.substr(at + 5, line.find(' ', at) - at - 5) + " ";
        }
    }
    return files;
}
} // namespace

TEST(HostStart, HelpAndBadCommandLinesLoadNothingOfTheRun)
{
    const SStartCase cases[] = {
        {{"--help"}, kExitSuccess, "", false},
        {{"-h", "--csv"}, kExitSuccess, "", false},
        {{"--blok", "64"}, kExitUsage, "unknown option '--blok'; did you mean '--block'?\nTry 'velmora-host --help'.\n",
         false},
        {{"--window", "--help", "--no-window"}, kExitUsage, "--window and --no-window contradict each other", false},
        {{"--block", "0"}, kExitUsage, "--block takes a whole number of frames from 1 to 65536, not '0'", false},
        {{"--validate", "a.wav"}, kExitUsage, "--validate checks the bundle with audio of its own", false},
        {{"--seed", "7"}, kExitUsage, "--seed sets the validator's random seed; it needs --validate", false},
        {{"--direct", "--cc", "1,7,100"}, kExitUsage, "--cc needs the bundle", false},
        {{"--hold", "--csv"}, kExitUsage, "--hold keeps the editor's window open after the audio; it needs --window",
         false},
        {{"--direct", "--skin-param", "page=1"}, kExitUsage,
         "--skin-param is applied through the bundle's editor; it cannot run with --direct", false},
        // A state no road could read is refused as the run refuses it, before the run loads.
        {{"--state-in", "/dev/zero"}, kExitFailure, "velmora-host: cannot read the state '/dev/zero': ", false},
        {{"--direct", "--state-in", "/"}, kExitFailure, "velmora-host: cannot read the state '/': it is a folder\n",
         false},
        // Runs: the module is loaded, and says what is wrong in the host's own words.
        {{"--csv", "missing.wav"}, kExitFailure, "velmora-host: cannot read audio file 'missing.wav'", true},
        {{"--csv", "--refresh", "5"}, kExitSuccess, "", true},
    };
    const std::string help = HelpOfThisProcess();
    for (const SStartCase& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const OrvakTest::CTemporaryFolder home;
        const std::filesystem::path folder(home.Path());
        const HostTest::SHostRun run = HostTest::RunHostProcess(
            folder, c.args, {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (folder / "loads").string()});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.message.empty())
        {
            EXPECT_EQ(run.err, "");
        }
        else
        {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        // The help printed is the one the host's code writes today: made at build time, it is never stale.
        if (c.status == kExitSuccess && !c.run)
        {
            EXPECT_EQ(run.out, help);
        }
        const std::string loaded = LoadedFiles(folder);
        ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << "the loader's report is read: " << loaded;
        EXPECT_EQ(loaded.find("liborvak_host") != std::string::npos, c.run) << loaded;
        EXPECT_EQ(loaded.find("LumetraPro") != std::string::npos, c.run && c.status == kExitSuccess) << loaded;
        for (const char* library : kOnDemandLibraries)
            EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in " << loaded;
        if (c.run)
            continue;
        for (const char* library : kRunLibraries)
            EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in " << loaded;
    }
}

// Every option the help gives, the README describes too: a user who reads one finds it in the other.
TEST(HostStart, TheReadmeDescribesEveryOptionOfTheHelp)
{
    const std::string readme = HostTest::ReadWholeFile(std::filesystem::path(ORVAK_SOURCE_ROOT) / "README.md");
    ASSERT_FALSE(readme.empty());
    std::istringstream help(HelpOfThisProcess());
    int options = 0;
    for (std::string line; std::getline(help, line);)
    {
        const std::regex option("^  (-h, )?(--[a-z-]+)");
        std::smatch match;
        if (!std::regex_search(line, match, option))
            continue;
        ++options;
        const std::regex named(match[2].str() + "([^a-z-]|$)");
        EXPECT_TRUE(std::regex_search(readme, named)) << match[2] << " is not in the README";
    }
    EXPECT_GT(options, 15);
}

// The help reads on a terminal as it is printed: no line runs past the width the others keep to. Its
// exit statuses name every failure that ends a run with 1, as the README does.
TEST(HostStart, TheHelpIsWrappedAndNamesEveryFailureStatus)
{
    constexpr size_t kWidth = 100;
    const std::string help = HelpOfThisProcess();
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), kWidth) << line;

    const size_t statuses = help.find("\nExit status:\n");
    ASSERT_NE(statuses, std::string::npos) << help;
    const size_t failure = help.find("\n  1  ", statuses);
    const size_t usage = help.find("\n  2  ", statuses);
    ASSERT_NE(failure, std::string::npos);
    ASSERT_NE(usage, std::string::npos);
    ASSERT_LT(failure, usage);
    const std::string failures = help.substr(failure, usage - failure);
    for (const char* what : {"the bundle", "the audio", "the state", "a preset", "a skin", "picture", "--validate"})
        EXPECT_NE(failures.find(what), std::string::npos) << what << " is not among the failures: " << failures;
}
