// The files a run reads and writes, from the host program as a user runs it: nothing the run reads is
// written over, however its outputs are spelled, whoever reads it and whatever is linked at an
// output's path meanwhile, and no option that takes one file takes a second.
// The program refuses before it loads the run's libraries; the run itself (the host's module, called
// here in this process where no picture is asked for) refuses alike.

#include "Host/HostProcess.h"
#include "Host/HostRun.h"
#include "Host/HostWindow.h"
#include "Support/PngFile.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HostTest::ReadWholeFile;
using HostTest::SHostRun;

class RunFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(Files());
        m_audio = HostTest::WriteShortTone(Files(), 4800);
        ASSERT_FALSE(m_audio.empty());
        std::filesystem::create_symlink(m_audio, Files() / "link.wav");
        std::filesystem::create_symlink(Files() / "target.png", Files() / "dangling.png");
        std::filesystem::create_directory(Files() / "sub");
        std::ofstream(Files() / "skin.xml") << "<SKIN width=\"320\" height=\"200\"/>";
        const SHostRun saved = HostTest::RunHostProcess(Root(), {"--state-out", Place("@/k.state"), m_audio});
        ASSERT_EQ(saved.status, 0) << saved.err;
    }

    std::filesystem::path Root() const { return m_folder.Path(); }
    std::filesystem::path Files() const { return Root() / "files"; }
    // "@/" stands for the folder of the run's files.
    std::string Place(std::string text) const
    {
        for (size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at))
            text.replace(at, 1, Files().string());
        return text;
    }
    std::vector<std::string> Placed(const std::vector<std::string>& args) const
    {
        std::vector<std::string> placed;
        for (const std::string& arg : args)
            placed.push_back(Place(arg));
        return placed;
    }
    // Every regular file of the run's folder and its bytes.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Files()))
        {
            if (entry.is_regular_file() && !entry.is_symlink())
                contents[entry.path().string()] = ReadWholeFile(entry.path());
        }
        return contents;
    }

    OrvakTest::CTemporaryFolder m_folder{"velmora-run-files"};
    std::string m_audio;
};

struct SRefusedRun
{
    std::vector<std::string> args;
    int status;
    // What stderr says, "@/" standing for the run's folder.
    std::string message;
};

SHostRun RunProgramHere(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = Host::RunHostProgram(std::move(args), out, err);
    return {status, out.str(), err.str()};
}
} // namespace

// An output that is one of the run's inputs, or another of its outputs, ends the run before any row,
// both options and the file named, every file as it was: by the same path, a link, another spelling,
// or a link that leads where another output goes. So does an output in the place of a file that is
// plainly none of its kind: the audio file named where the state's name was forgotten, above all.
TEST_F(RunFiles, AnOutputThatIsAnInputOrAnotherOutputEndsTheRunBeforeAnyRow)
{
    const std::string tone = "@/short-tone.wav";
    const std::string same = ": --state-out names the same file as ";
    const SRefusedRun cases[] = {
        {{"--state-out", tone, tone}, 1, "cannot write the state to '" + tone + "'" + same + "the audio file '" + tone},
        {{"--direct", "--state-out", tone, tone}, 1, same + "the audio file '" + tone + "', which the run reads"},
        {{"--editor-png", tone, tone}, 1,
         "cannot write the editor picture '" + tone + "': --editor-png names the same file as the audio file"},
        {{"--editor-png", tone + "@0.05", tone}, 1, "--editor-png names the same file as the audio file"},
        {{"--state-out", "@/link.wav", tone}, 1, "cannot write the state to '@/link.wav'" + same + "the audio file '" + tone},
        {{"--state-out", "@/sub/../short-tone.wav", tone}, 1, same + "the audio file"},
        {{"--state-in", "@/k.state", "--editor-png", "@/k.state", tone}, 1,
         "'@/k.state': --editor-png names the same file as --state-in '@/k.state', which the run reads"},
        {{"--preset", "@/k.state", "--state-out", "@/./k.state", tone}, 1, same + "--preset '@/k.state'"},
        {{"--skin", "@/skin.xml", "--editor-png", "@/skin.xml", tone}, 1,
         "--editor-png names the same file as --skin '@/skin.xml'"},
        {{"--state-out", "@/new", "--editor-png", "@/new", tone}, 1,
         "cannot write the editor picture '@/new': --editor-png names the same file as --state-out '@/new', which "
         "the run writes too"},
        {{"--state-out", "@/dangling.png", "--editor-png", "@/sub/../target.png", tone}, 1,
         "--editor-png names the same file as --state-out '@/dangling.png'"},
        {{"--editor-png", "@/p.png@0.05", "--editor-png", "@/p.png", tone}, 1,
         "--editor-png names the same file as --editor-png '@/p.png'"},
        // The state's or the picture's name forgotten: the audio file is taken for it, and the generated
        // tone analysed.
        {{"--csv", "--state-out", tone}, 1,
         "cannot write the state to '" + tone + "': the file there is no state and would be lost"},
        {{"--csv", "--direct", "--state-out", tone}, 1, "the file there is no state and would be lost"},
        {{"--csv", "--editor-png", tone}, 1, "the file there is no PNG picture and would be lost"},
        {{"--csv", "--state-out", "@/skin.xml"}, 1, "the file there is no state"},
        // One file for an option that takes one: a second is a bad command line.
        {{"--state-out", "@/a.state", "--state-out", "@/b.state", tone}, 2,
         "--state-out is given twice, '@/a.state' and '@/b.state'; it takes one"},
        {{"--state-in", "@/k.state", "--state-in=@/k.state", tone}, 2, "--state-in is given twice"},
        {{"--skin", "@/skin.xml", "--skin", "@/skin.xml", tone}, 2, "--skin is given twice"},
        {{"--preset", "Default", "--preset", "@/k.state", tone}, 2, "--preset is given twice"},
        {{"--block", "256", "--block=512", tone}, 2, "--block is given twice, '256' and '512'"},
        {{"--display-stats", tone}, 2,
         "--display-stats says how often the editor's windows were drawn; it needs --window or --editor-png"},
        {{"--window", "--direct", "--display-stats", tone}, 2,
         "--display-stats counts the drawing of the bundle's editor over an analysis; it cannot run with --direct"},
        {{"--window", "--validate", "--display-stats"}, 2, "it cannot run with --validate"},
        // A time mistyped is no part of the picture's name.
        {{"--editor-png", "@/shot.png@1s", tone}, 2,
         "--editor-png takes FILE[@SECONDS]: a file name and a time in seconds from 0; not '@/shot.png@1s'"},
    };
    const std::map<std::string, std::string> before = Contents();
    for (const SRefusedRun& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const SHostRun program = HostTest::RunHostProcess(Root(), Placed(c.args));
        EXPECT_EQ(program.status, c.status);
        EXPECT_EQ(program.out, "");
        EXPECT_NE(program.err.find(Place(c.message)), std::string::npos) << program.err;
        EXPECT_TRUE(Contents() == before) << "a file changed";
        // A picture or a window would start the window system in this process, which the other tests here
        // run without.
        if (std::find(c.args.begin(), c.args.end(), "--editor-png") != c.args.end() ||
            std::find(c.args.begin(), c.args.end(), "--window") != c.args.end())
            continue;
        const SHostRun module = RunProgramHere(Placed(c.args));
        EXPECT_EQ(module.status, c.status);
        EXPECT_EQ(module.out, "");
        EXPECT_NE(module.err.find(Place(c.message)), std::string::npos) << module.err;
        EXPECT_TRUE(Contents() == before) << "a file changed";
    }
}

// Reading a state and writing it back to the same file is a state's round trip, however the file is
// spelled; an empty file, a state and a picture are replaced by their kind.
TEST_F(RunFiles, AStateReadAndWrittenBackToItsFileStands)
{
    const std::string state = Place("@/k.state");
    const std::string before = ReadWholeFile(state);
    const SHostRun run =
        HostTest::RunHostProcess(Root(), {"--csv", "--state-in", state, "--state-out", Place("@/./k.state"), m_audio});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Time,Position"), std::string::npos);
    EXPECT_TRUE(ReadWholeFile(state) == before) << "the same state, written again";

    std::ofstream(Place("@/empty.state")).close();
    const SHostRun again = HostTest::RunHostProcess(
        Root(), {"--csv", "--state-out", Place("@/empty.state"), "--editor-png", Place("@/p.png"), m_audio});
    ASSERT_EQ(again.status, 0) << again.err;
    const SHostRun over = HostTest::RunHostProcess(
        Root(), {"--csv", "--state-out", Place("@/empty.state"), "--editor-png", Place("@/p.png"), m_audio});
    ASSERT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(ReadWholeFile(Place("@/empty.state")).compare(0, 8, "VLRHST01"), 0);
    EXPECT_NE(HostTest::PngSize(ReadWholeFile(Place("@/p.png"))).first, 0);
}

// A file the run reads is none of its outputs though no option names it: a picture of the skin's (of
// the --skin, or of the global skin that the settings name) or any other file the skin names, read as
// the editor opens. The run ends before its first row, naming the output and the file read, every
// file as it was.
TEST_F(RunFiles, AFileTheRunReadsThatNoOptionNamesEndsTheRunBeforeAnyRow)
{
    // The skins show a picture of the editor from an earlier run.
    const SHostRun first = HostTest::RunHostProcess(Root(), {"--csv", "--editor-png", Place("@/p.png"), m_audio});
    ASSERT_EQ(first.status, 0) << first.err;
    std::ofstream(Files() / "shows.xml") << "<SKIN width=\"320\" height=\"200\"><IMAGE image=\"p.png\"/></SKIN>";
    std::ofstream(Files() / "empty.state").close();
    std::ofstream(Files() / "names.xml") << "<SKIN width=\"320\" height=\"200\"><IMAGE image=\"empty.state\"/></SKIN>";
    const std::filesystem::path settings = Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        // The global skin the settings name; none when empty.
        std::string globalSkin;
        std::string message;
    } cases[] = {
        {"the skin's picture", {"--skin", "@/shows.xml", "--editor-png", "@/p.png"}, "",
         "cannot write the editor picture '@/p.png': --editor-png names the same file as '@/p.png', which the run "
         "reads: name another file"},
        {"the global skin's picture", {"--editor-png", "@/p.png@0.1"}, "@/shows.xml",
         "cannot write the editor picture '@/p.png': --editor-png names the same file as '@/p.png', which the run "
         "reads"},
        {"a file the skin names, as the state", {"--skin", "@/names.xml", "--state-out", "@/empty.state"}, "",
         "cannot write the state to '@/empty.state': --state-out names the same file as '@/empty.state', which the "
         "run reads"},
    };
    const std::map<std::string, std::string> before = Contents();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Root() / ".config");
        if (!c.globalSkin.empty())
        {
            std::filesystem::create_directories(settings);
            std::ofstream(settings / "global.pref") << "<GlobalSettings><version>3</version><skinFile>"
                                                    << Place(c.globalSkin) << "</skinFile></GlobalSettings>";
        }
        std::vector<std::string> args = Placed(c.args);
        args.insert(args.begin(), "--csv");
        args.push_back(m_audio);
        const SHostRun run = HostTest::RunHostProcess(Root(), args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "no row";
        EXPECT_NE(run.err.find(Place(c.message)), std::string::npos) << run.err;
        EXPECT_TRUE(Contents() == before) << "a file changed";
    }
}

// A file that the skin names is the skin's, whether or not this run draws it: a picture shown only by
// the items of a collection whose count is 0 here (a later run with a higher count shows it), named
// however the output spells it, or not made yet. The run ends before its first row, naming the output,
// the file and the skin, every file as it was and none made. A name that an item's variable completes
// names no file until the item is built, and stays free.
TEST_F(RunFiles, AFileTheSkinNamesThatThisRunDoesNotDrawIsNoOutput)
{
    const SHostRun first = HostTest::RunHostProcess(Root(), {"--csv", "--editor-png", Place("@/dot.png"), m_audio});
    ASSERT_EQ(first.status, 0) << first.err;
    std::filesystem::create_symlink("dot.png", Files() / "dot-link.png");
    std::ofstream(Files() / "cs.xml")
        << R"(<SKIN width="320" height="200"><PARAM id="n" min="0" max="4" default="0" persistent="true"/>
           <COLLECTION id="k" count="0"><IMAGE image="dot.png"/><IMAGE image="sub/new.png"/>
             <IMAGE image="$item_id$.png"/><BUTTON image="dot.png" image_hover="hover.png"/></COLLECTION>
           <PARAM_LINK from="n" to="k.count"/></SKIN>)";
    const std::string named = "', which '@/cs.xml' names as one of its files: name another file";
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--editor-png", "@/dot.png"},
         "cannot write the editor picture '@/dot.png': --editor-png names the same file as '@/dot.png" + named},
        {{"--editor-png", "@/sub/../dot-link.png@0.05"},
         "cannot write the editor picture '@/sub/../dot-link.png': --editor-png names the same file as '@/dot.png" +
             named},
        {{"--editor-png", "@/sub/new.png"}, "--editor-png names the same file as '@/sub/new.png" + named},
        {{"--state-out", "@/hover.png"},
         "cannot write the state to '@/hover.png': --state-out names the same file as '@/hover.png" + named},
    };
    const std::map<std::string, std::string> before = Contents();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = Placed(c.args);
        args.insert(args.begin(), {"--csv", "--skin", Place("@/cs.xml")});
        args.push_back(m_audio);
        const SHostRun run = HostTest::RunHostProcess(Root(), args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "no row";
        EXPECT_NE(run.err.find(Place(c.message)), std::string::npos) << run.err;
        EXPECT_TRUE(Contents() == before) << "a file changed or was made";
    }
    const SHostRun item = HostTest::RunHostProcess(
        Root(), {"--csv", "--skin", Place("@/cs.xml"), "--editor-png", Place("@/k[0].png"), m_audio});
    EXPECT_EQ(item.status, 0) << item.err;
    EXPECT_NE(HostTest::PngSize(ReadWholeFile(Place("@/k[0].png"))).first, 0);
}

// The files that a skin may read by any road are its own: a REPEAT's body names its pictures whatever
// its count, none included, and a picture names the files that the loader reads in its stead when they
// are there, its masks or a state's picture beside it (made by the run, the next run of the skin would
// take the editor's picture for one of them). Such an output ends the run before its first row, naming
// it, the file and the skin, every file as it was and none made. A case a test: each runs the host
// twice.
struct SSkinFileCase
{
    const char* skin;
    const char* output;
    // The path the skin named, "@/" standing for the run's folder.
    const char* named;
};

void PrintTo(const SSkinFileCase& c, std::ostream* out)
{
    *out << c.skin << " " << c.output;
}

class SkinFileOutput : public RunFiles, public ::testing::WithParamInterface<SSkinFileCase>
{
};

TEST_P(SkinFileOutput, EndsTheRunBeforeItsFirstRow)
{
    std::vector<uint8_t> red;
    for (int i = 0; i < 16; ++i)
        red.insert(red.end(), {255, 0, 0});
    ASSERT_TRUE(OrvakTest::WritePng((Files() / "dot.png").string(), 4, 4, red, 3));
    ASSERT_TRUE(OrvakTest::WritePng((Files() / "knob.png").string(), 4, 4, red, 3));
    std::ofstream(Files() / "repeat.xml")
        << R"(<SKIN width="100" height="50"><REPEAT count="0"><IMAGE image="dot.png"/></REPEAT></SKIN>)";
    std::ofstream(Files() / "image.xml")
        << R"(<SKIN width="200" height="100"><IMAGE image="dot.png" width="200" height="100" stretch="true"/></SKIN>)";
    std::ofstream(Files() / "knob.xml") << R"(<SKIN width="200" height="100"><PARAM id="p" min="0" max="1" default="0"/>
           <IMAGE_PARAM_KNOB param_id="p" image="knob.png" images_count="1"/></SKIN>)";
    const std::map<std::string, std::string> before = Contents();
    const SSkinFileCase& c = GetParam();
    const SHostRun run =
        HostTest::RunHostProcess(Root(), {"--csv", "--skin", Place(c.skin), "--editor-png", Place(c.output), m_audio});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "no row";
    const std::string message = "cannot write the editor picture '" + Place(c.output) +
                                "': --editor-png names the same file as '" + Place(c.named) + "', which '" +
                                Place(c.skin) + "' names as one of its files: name another file";
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_TRUE(Contents() == before) << "a file changed or was made";
}

INSTANTIATE_TEST_SUITE_P(RunFiles, SkinFileOutput,
                         ::testing::Values(SSkinFileCase{"@/repeat.xml", "@/dot.png", "@/dot.png"},
                                           SSkinFileCase{"@/image.xml", "@/dot_mask.png", "@/dot_mask.png"},
                                           SSkinFileCase{"@/image.xml", "@/sub/../dot_mouse_mask.png",
                                                         "@/dot_mouse_mask.png"},
                                           SSkinFileCase{"@/knob.xml", "@/knob_hover.png", "@/knob_hover.png"}));

// A system cursor is no file, though its name is spelled as a file's beside the skin: the run writes
// an output of that name.
TEST_F(RunFiles, ASystemCursorNamesNoFileThatCouldBeNoOutput)
{
    std::ofstream(Files() / "cursor.xml")
        << R"(<SKIN width="100" height="50"><IMAGE cursor="system::hand" width="10" height="10"/></SKIN>)";
    const SHostRun run = HostTest::RunHostProcess(
        Root(), {"--csv", "--skin", Place("@/cursor.xml"), "--editor-png", Place("@/system::hand"), m_audio});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(HostTest::PngSize(ReadWholeFile(Place("@/system::hand"))).first, 0);
}

// --state-out replaces what its road writes, or an empty file, and nothing else: through the bundle a
// preset (the XML "Preset" document that the editor's Save Preset and --direct write) is the user's
// and stays as it was, as with --direct does a state of the bundle's; each road replaces its own.
TEST_F(RunFiles, AStateOutReplacesOnlyAStateOfItsRoadOrAnEmptyFile)
{
    const SHostRun preset =
        HostTest::RunHostProcess(Root(), {"--csv", "--direct", "--state-out", Place("@/mine.preset"), m_audio});
    ASSERT_EQ(preset.status, 0) << preset.err;
    const std::string kept =
        "the file there is no state and would be lost: name another file, or remove that one first";
    const struct
    {
        std::vector<std::string> args;
        // What the file holds after the run: the old bytes when refused.
        const char* start;
        bool refused;
    } cases[] = {
        {{"--state-out", "@/mine.preset"}, "<?xml", true},
        {{"--direct", "--state-out", "@/k.state"}, "VLRHST01", true},
        {{"--state-out", "@/k.state"}, "VLRHST01", false},
        {{"--direct", "--state-out", "@/mine.preset"}, "<?xml", false},
        {{"--direct", "--state-out", "@/empty"}, "<?xml", false},
        {{"--state-out", "@/empty"}, "VLRHST01", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::string file = Place(c.args.back());
        std::vector<std::string> args = Placed(c.args);
        args.insert(args.begin(), "--csv");
        args.push_back(m_audio);
        for (const bool here : {false, true})
        {
            if (c.args.back() == "@/empty")
                std::ofstream(file, std::ios::trunc).close();
            const std::string before = ReadWholeFile(file);
            const SHostRun run = here ? RunProgramHere(args) : HostTest::RunHostProcess(Root(), args);
            EXPECT_EQ(run.status, c.refused ? 1 : 0) << run.err;
            if (c.refused)
            {
                EXPECT_EQ(run.out, "");
                EXPECT_NE(run.err.find("cannot write the state to '" + file + "': " + kept), std::string::npos)
                    << run.err;
                EXPECT_TRUE(ReadWholeFile(file) == before) << "the file changed";
            }
            EXPECT_EQ(ReadWholeFile(file).compare(0, std::strlen(c.start), c.start), 0);
        }
    }
    EXPECT_NE(ReadWholeFile(Place("@/mine.preset")).find("<Preset>"), std::string::npos);
}

// The check holds until the write: a symbolic link made at the --state-out path while the run goes,
// leading to the audio file it reads, is found at the write and refused, said, the audio file whole.
// The run is held at a known point: its rows go to a pipe that holds far less than them, which the
// test reads from only once the link is made, after the first row; the state is written after the
// last row.
TEST_F(RunFiles, ALinkToAnInputMadeAtTheStatePathDuringTheRunIsRefusedAtTheWrite)
{
    const std::filesystem::path audio = Files() / "long.wav";
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct ? "--direct" : "through the bundle");
        ASSERT_TRUE(HostTest::WriteStereoWav(audio, 144000, [](int i, float& left, float& right) {
            left = 0.5f * static_cast<float>(std::sin(0.01 * i));
            right = 0.25f * left;
        }));
        const std::string whole = ReadWholeFile(audio);
        const std::filesystem::path state = Files() / "race.state";
        std::filesystem::remove(state);
        const std::filesystem::path rows = Root() / "rows";
        std::filesystem::remove(rows);
        ASSERT_EQ(mkfifo(rows.c_str(), 0600), 0);
        // Open before the program, which then opens its end without waiting; the pipe as small as the
        // system lets it be.
        const int reader = ::open(rows.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        (void)fcntl(reader, F_SETPIPE_SZ, 4096);
        std::vector<std::string> args{"--csv", "--refresh", "1000", "--block", "32", "--state-out", state.string(),
                                      audio.string()};
        if (direct)
            args.insert(args.begin(), "--direct");
        const pid_t host = HostTest::SpawnHostProcess(args, HostTest::HostEnvironment(Root()), rows, Root() / "err");
        ASSERT_NE(host, 0);
        ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
        std::string out;
        char buffer[4096];
        ssize_t got = 0;
        bool linked = false;
        while ((got = ::read(reader, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        {
            out.append(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0)));
            if (!linked && std::count(out.begin(), out.end(), '\n') >= 2)
            {
                std::filesystem::create_symlink(audio, state);
                linked = true;
            }
        }
        ::close(reader);
        int status = 0;
        ASSERT_EQ(waitpid(host, &status, 0), host);
        const std::string err = ReadWholeFile(Root() / "err");
        EXPECT_TRUE(linked);
        EXPECT_GT(out.size(), size_t{100000}) << "the rows are far more than the pipe holds";
        EXPECT_NE(out.find("\n3.000000,"), std::string::npos) << "every row is out";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
        EXPECT_NE(err.find("cannot write the state to '" + state.string() +
                           "': --state-out now names the same file as the audio file '" + audio.string() +
                           "', which the run reads: name another file"),
                  std::string::npos)
            << err;
        EXPECT_TRUE(ReadWholeFile(audio) == whole) << "the audio file changed";
        EXPECT_TRUE(std::filesystem::is_symlink(state));
        EXPECT_EQ(HostTest::SaveLeftovers(Files()), std::vector<std::string>{});
    }
}
