#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"
#include "Host/HostProcess.h"
#include "Host/HostRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

using namespace EditorWindowTest;

namespace
{
// The host program running on the test's display, its output kept in the home.
class CRunningHost
{
public:
    explicit CRunningHost(std::vector<std::string> args)
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable)
            variables.emplace_back(*variable);
        m_pid = HostTest::SpawnHostProcess(std::move(args), std::move(variables), Home() / "running.out",
                                           Home() / "running.err");
    }
    ~CRunningHost()
    {
        if (m_pid == 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    CRunningHost(const CRunningHost&) = delete;
    CRunningHost& operator=(const CRunningHost&) = delete;

    [[nodiscard]] bool Started() const { return m_pid != 0; }
    // The exit status once it has ended within the time; -1 when it has not (or was killed).
    int WaitForExit(std::chrono::milliseconds within)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (m_pid != 0)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    static std::string Out() { return HostTest::ReadWholeFile(Home() / "running.out"); }
    static std::string Err() { return HostTest::ReadWholeFile(Home() / "running.err"); }

private:
    pid_t m_pid = 0;
};

// How long a test waits for what a healthy host does at once: a safety net against a hung run only,
// far beyond what the slowest machine takes.
constexpr std::chrono::seconds kPatience{90};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether the screen shows the editor over the window: the test skin's background, which the host's
// own empty window never shows.
bool ShowsTheEditor(unsigned long window)
{
    const SPixels shown = ReadScreenOver(window);
    return !shown.rgb.empty() && !FindColour(shown, kBackground).Empty();
}

double LastRowTime(const std::string& csv)
{
    std::istringstream lines(csv);
    std::string line;
    double last = -1.0;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        double time = 0.0;
        if (fields >> time)
            last = time;
    }
    return last;
}

// A user's --window run: the host's window and the editor's come up on the display while the audio
// plays at its own pace; closing the host's window closes the editor and ends the run, status 0,
// its rows ending where the audio stopped.
TEST(HostEditorClosing, ClosingTheHostsWindowClosesTheEditorAndEndsTheRun)
{
    // Ten minutes of audio: the window is closed long before its end, however long the host takes
    // to come up.
    constexpr int kAudioSeconds = 600;
    const std::string audio = HostTest::WriteLongTone(Home(), kAudioSeconds);
    ASSERT_FALSE(audio.empty());
    CRunningHost host({"--window", "--csv", audio});
    ASSERT_TRUE(host.Started());
    const std::string hostTitle = HostWindowTitle();
    unsigned long hostWindow = 0;
    ASSERT_TRUE(WaitFor([&] { return (hostWindow = FindViewableWindow(hostTitle)) != 0 && ShowsTheEditor(hostWindow); },
                        kPatience))
        << CRunningHost::Err();
    AskWindowToClose(hostWindow);
    EXPECT_TRUE(WaitForWindowToGo(hostWindow, static_cast<int>(std::chrono::milliseconds(kPatience).count())))
        << "the window stays";
    EXPECT_EQ(host.WaitForExit(kPatience), 0) << CRunningHost::Err();
    const double last = LastRowTime(CRunningHost::Out());
    EXPECT_GT(last, 0.0) << CRunningHost::Out();
    EXPECT_LT(last, kAudioSeconds - 1.0) << "the audio played to its end";
}

// A third of a second of a tone, so that a run's audio ends soon.
constexpr int kShortToneFrames = 16000;

// With --hold the window stays after the audio, the last row printed, the editor still the user's,
// until it is closed: only then is the state written and the run over, status 0, without a word of
// an early close. The preset asked for went in through the real window's editor.
TEST(HostEditorClosing, HoldKeepsTheWindowAfterTheAudioUntilItIsClosed)
{
    const std::string audio = HostTest::WriteShortTone(Home(), kShortToneFrames);
    ASSERT_FALSE(audio.empty());
    const std::filesystem::path state = Home() / "held.state";
    std::filesystem::remove(state);
    CRunningHost host({"--window", "--hold", "--csv", "--preset", "Linear Pan Law", "--state-out", state.string(),
                       audio});
    ASSERT_TRUE(host.Started());
    const std::string hostTitle = HostWindowTitle();
    ASSERT_TRUE(WaitFor([] { return LastRowTime(CRunningHost::Out()) >= kShortToneFrames / 48000.0 - 1e-6; },
                        kPatience))
        << CRunningHost::Err();
    const unsigned long hostWindow = FindViewableWindow(hostTitle);
    ASSERT_NE(hostWindow, 0u) << "the window went with the audio";
    // The user keeps it as long as they like: it outlasts a wait of a hundred turns of the host's held
    // loop, which only the window's going (the run's end takes it too) would cut short.
    constexpr int kHeldMilliseconds = 5000;
    EXPECT_FALSE(WaitForWindowToGo(hostWindow, kHeldMilliseconds)) << "the window went after the audio";
    EXPECT_TRUE(ShowsTheEditor(hostWindow)) << "the editor went after the audio";
    EXPECT_EQ(host.WaitForExit(std::chrono::milliseconds(0)), -1) << "the run ended after the audio";
    EXPECT_FALSE(std::filesystem::exists(state)) << "the state is written once the window is closed";
    AskWindowToClose(hostWindow);
    EXPECT_EQ(host.WaitForExit(kPatience), 0) << CRunningHost::Err();
    EXPECT_EQ(CRunningHost::Err().find("was closed at"), std::string::npos) << CRunningHost::Err();
    EXPECT_NE(HostTest::ReadWholeFile(state).find("<progName>Linear Pan Law</progName>"), std::string::npos);
}

// The editor lies inside the host's window, which moves, stacks and closes it: the program shows no
// window titled as the editor's own, any other window it shows stays out of the taskbar, and asking
// that one to close ends the run as closing the host's window does, status 0 and the state written.
TEST(HostEditorClosing, NoWindowListShowsTheEditorsOwnWindowAndAnyCloseEndsTheRun)
{
    const std::string audio = HostTest::WriteShortTone(Home(), kShortToneFrames);
    ASSERT_FALSE(audio.empty());
    const std::filesystem::path state = Home() / "listed.state";
    std::filesystem::remove(state);
    CRunningHost host({"--window", "--hold", "--csv", "--state-out", state.string(), audio});
    ASSERT_TRUE(host.Started());
    unsigned long hostWindow = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            return LastRowTime(CRunningHost::Out()) >= kShortToneFrames / 48000.0 - 1e-6 &&
                   (hostWindow = FindViewableWindow(HostWindowTitle())) != 0 && ShowsTheEditor(hostWindow);
        },
        kPatience))
        << CRunningHost::Err();
    std::vector<unsigned long> others;
    for (const unsigned long window : ViewableWindows())
    {
        EXPECT_NE(WindowTitle(window), kOurTitle) << "a window list shows the editor's own title";
        if (window != hostWindow)
            others.push_back(window);
    }
    for (const unsigned long window : others)
        EXPECT_TRUE(SkipsTaskbar(window)) << "'" << WindowTitle(window) << "' shows in the taskbar";
    AskWindowToClose(others.empty() ? hostWindow : others.front());
    EXPECT_EQ(host.WaitForExit(kPatience), 0) << CRunningHost::Err();
    EXPECT_EQ(CRunningHost::Err().find("CRITICAL"), std::string::npos) << CRunningHost::Err();
    EXPECT_NE(HostTest::ReadWholeFile(state).find("<progName>"), std::string::npos) << "no state written";
}

// What a host run left once it was ended early under its user (its window closed, or the X server cutting
// it off its display as it does when the user kills the program's window with xkill or the server
// stops): its output just before, and what it ended with.
struct SCutOffRun
{
    int status = -1;
    std::string outBefore;
    std::string out;
    std::string err;
};

// Runs the host with the arguments until its window shows and its output holds what `ready` asks for,
// then ends it through its plug-in window as `end` does, and waits for it to end.
SCutOffRun EndWhenReady(std::vector<std::string> args, const std::function<bool(const std::string&)>& ready,
                        const std::function<void(unsigned long window)>& end)
{
    SCutOffRun run;
    CRunningHost host(std::move(args));
    if (!host.Started())
    {
        ADD_FAILURE() << "the host did not start";
        return run;
    }
    const std::string title = HostWindowTitle();
    unsigned long window = 0;
    if (!WaitFor([&] { return (window = FindViewableWindow(title)) != 0 && ready(CRunningHost::Out()); },
                 kPatience))
    {
        ADD_FAILURE() << "the host's window or its rows did not come: " << CRunningHost::Out() << CRunningHost::Err();
        return run;
    }
    run.outBefore = CRunningHost::Out();
    end(window);
    run.status = host.WaitForExit(kPatience);
    run.out = CRunningHost::Out();
    run.err = CRunningHost::Err();
    return run;
}

// Every row of the CSV whole: a heading, then rows of as many fields as it names, each line ended.
void ExpectWholeRows(const std::string& csv)
{
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.back(), '\n') << "the output ends inside a row: "
                                << csv.substr(csv.size() - std::min<size_t>(csv.size(), 80));
    std::istringstream lines(csv);
    std::string heading;
    std::getline(lines, heading);
    const auto fields = std::count(heading.begin(), heading.end(), ',');
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), fields) << line;
}

int RowCount(const std::string& csv)
{
    return std::max(0, static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1);
}

// A display cut off under a --window run ends it as closing the window does, but says so and fails:
// every row printed before the cut is in the output whole, the last standing where the audio stopped,
// the time said; the state is written with what the run changed. During the audio and during --hold.
TEST(HostEditorClosing, ADisplayCutOffEndsTheRunWithItsRowsAndStateAndSaysSo)
{
    const std::string longTone = HostTest::WriteLongTone(Home(), 600);
    const std::string shortTone = HostTest::WriteShortTone(Home(), kShortToneFrames);
    ASSERT_FALSE(longTone.empty());
    ASSERT_FALSE(shortTone.empty());
    const double shortSeconds = kShortToneFrames / 48000.0;
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;
        std::string audio;
        std::function<bool(const std::string&)> ready;
    };
    const SCase cases[] = {
        // A few rows out, minutes of audio to go: the cut falls in the audio.
        {"in the audio", {}, longTone, [](const std::string& out) { return RowCount(out) >= 5; }},
        // The audio over, its last row out, the window held for the user.
        {"in the hold", {"--hold"}, shortTone,
         [shortSeconds](const std::string& out) { return LastRowTime(out) >= shortSeconds - 1e-6; }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path state = Home() / "cut-off.state";
        std::filesystem::remove(state);
        std::vector<std::string> args{"--window", "--csv", "--preset", "Linear Pan Law", "--state-out", state.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.audio);
        const SCutOffRun run = EndWhenReady(std::move(args), c.ready, CutOffClientOf);
        EXPECT_EQ(run.status, Host::kExitFailure) << run.err;
        ExpectWholeRows(run.out);
        EXPECT_EQ(run.out.compare(0, run.outBefore.size(), run.outBefore), 0) << "rows printed before the cut are lost";
        EXPECT_EQ(run.err.find("-CRITICAL"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("-WARNING"), std::string::npos) << run.err;
        if (c.options.empty())
        {
            // "...: the display went away at 12.345 s of the audio (...); the analysis ends there"
            constexpr const char kWent[] = "the display went away at ";
            const size_t said = run.err.find(kWent);
            const std::string rest = said != std::string::npos ? run.err.substr(said + sizeof kWent - 1) : "";
            EXPECT_NE(rest.find(" s of the audio"), std::string::npos) << run.err;
            EXPECT_NE(rest.find("; the analysis ends there\n"), std::string::npos) << run.err;
            const double last = LastRowTime(run.out);
            EXPECT_NEAR(rest.empty() ? -1.0 : std::atof(rest.c_str()), last, 0.0006) << "the last row stands elsewhere";
            EXPECT_LT(last, 590.0) << "the audio played on";
        }
        else
        {
            EXPECT_NE(run.err.find("the display went away after the end of the audio, at 0.333 s"), std::string::npos)
                << run.err;
            EXPECT_EQ(run.out, run.outBefore) << "rows after the audio";
        }
        EXPECT_NE(HostTest::ReadWholeFile(state).find("<progName>Linear Pan Law</progName>"), std::string::npos)
            << "no state written";
    }
}

// Pictures due once the user closed the window early show the editor as it stood when it was closed, as
// those due once the display went away show it as it stood then: both runs write every picture, at the
// skin's size, the position meter's thumb where the last row puts it, the picture at the end and the one
// timed later in the audio alike. One due before is taken at its time. Closed, the run ends with status
// 0; cut off its display, with 1.
TEST(HostEditorClosing, PicturesDueAfterTheRunEndsEarlyShowTheEditorAsItStoodThen)
{
    const std::string audio = HostTest::WriteLongTone(Home(), 600);
    ASSERT_FALSE(audio.empty());
    struct SCase
    {
        const char* name;
        std::function<void(unsigned long)> end;
        int status;
    };
    const SCase cases[] = {
        {"closed", AskWindowToClose, Host::kExitSuccess},
        {"cut off", CutOffClientOf, Host::kExitFailure},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path early = Home() / "early.png";
        const std::filesystem::path end = Home() / "end.png";
        const std::filesystem::path later = Home() / "later.png";
        for (const auto& picture : {early, end, later})
            std::filesystem::remove(picture);
        // Ended once the rows are past a second: the early picture has been taken by then.
        const SCutOffRun run = EndWhenReady(
            {"--window", "--csv", "--editor-png", early.string() + "@0.5", "--editor-png", end.string(),
             "--editor-png", later.string() + "@500", audio},
            [](const std::string& out) { return LastRowTime(out) > 1.0; }, c.end);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.find("cannot picture the editor"), std::string::npos) << run.err;
        const auto rows = PositionRows(run.out);
        ASSERT_FALSE(rows.empty()) << run.out;
        EXPECT_LT(rows.back().first, 590.0) << "the audio played on";
        for (const auto& picture : {early, end, later})
        {
            SCOPED_TRACE(picture.filename().string());
            const SPixels shown = FromFile(picture);
            ASSERT_EQ(shown.width, kSkinWidth);
            ASSERT_EQ(shown.height, kSkinHeight);
            // Two pixels of the bar's length either way: the thumb stands on whole pixels.
            EXPECT_NEAR(ThumbAlongBar(shown), PositionAlongBar(rows.back().second), 2.0 / 200.0);
        }
        EXPECT_EQ(HostTest::ReadWholeFile(end), HostTest::ReadWholeFile(later))
            << "pictures due after the end show the editor at other times";
    }
}
} // namespace
