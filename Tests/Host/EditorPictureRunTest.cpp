// The editor's picture from the host program as a user runs it, without a display: in settings of the
// test's own that name a small skin, each run a process of its own.

#include "Host/HostProcess.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HostTest::PngSize;
using HostTest::ReadWholeFile;
using HostTest::SHostRun;

constexpr int kSkinWidth = 320;
constexpr int kSkinHeight = 200;

class EditorPictureRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteSkin("", "<PARAM_TEXT param_id=\"dsp.output0\" width=\"80\"/>"
                      "<PARAM_TEXT param_id=\"dsp.output6\" width=\"80\"/>"
                      "<CURVE_GRAPH curve_id=\"history.position\" color=\"#F2A541\" graph_style=\"curve\" "
                      "width=\"300\" height=\"60\"/>");
        const std::filesystem::path settings = Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
            << "<GlobalSettings><version>3</version><skinFile>" << (Root() / "skin.xml").string()
            << "</skinFile></GlobalSettings>";
    }

    // The skin the settings name: the skin's size and colours, the attributes given, then the content.
    void WriteSkin(const std::string& attributes, const std::string& content) const
    {
        std::ofstream(Root() / "skin.xml", std::ios::binary | std::ios::trunc)
            << "<SKIN width=\"" << kSkinWidth << "\" height=\"" << kSkinHeight
            << "\" background_color=\"#15181D\" text_color=\"#C9D1D9\" layout_type=\"column\" margin=\"10\" "
            << attributes << ">" << content << "</SKIN>";
    }

    std::filesystem::path Root() const { return m_folder.Path(); }

    SHostRun Run(std::vector<std::string> args, const std::vector<std::string>& environment = {}) const
    {
        return HostTest::RunHostProcess(Root(), std::move(args), environment);
    }

    OrvakTest::CTemporaryFolder m_folder;
};
} // namespace

// The picture does not depend on the machine's speed or load: two runs give the same bytes, at the
// skin's size, for a time within the audio and for its end. The host's own fonts give what the
// tests' DejaVu configuration gives; FONTCONFIG_FILE set empty counts as not set.
TEST_F(EditorPictureRun, PicturesWithoutADisplayAreTheSameOnEveryRun)
{
    const SHostRun plain = Run({"--csv"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> pictures[3];
    const std::vector<std::string> fonts[3] = {{}, {}, {"FONTCONFIG_FILE="}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        const std::filesystem::path early = Root() / ("early" + std::to_string(i) + ".png");
        const std::filesystem::path last = Root() / ("last" + std::to_string(i) + ".png");
        const SHostRun run = Run({"--csv", "--editor-png", early.string() + "@1", "--editor-png", last.string()},
                                 fonts[i]);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, plain.out);
        EXPECT_EQ(run.err, "");
        pictures[i] = {ReadWholeFile(early), ReadWholeFile(last)};
        for (const std::string& png : pictures[i])
            EXPECT_EQ(PngSize(png), std::make_pair(kSkinWidth, kSkinHeight));
    }
    EXPECT_NE(pictures[0][0], pictures[0][1]) << "a second in and the end show other values";
    EXPECT_TRUE(pictures[1] == pictures[0]) << "two runs, the same bytes";
    EXPECT_TRUE(pictures[2] == pictures[0]) << "the host's own fonts are the tests' DejaVu faces";
}

// A skin that refreshes on a timer of its own thread, with a 3D view of the analyser's history,
// pictures the same bytes on every run too: its ticks follow the audio's clock as the window's own
// timer does, and come after the plug-in's model has made what they show.
TEST_F(EditorPictureRun, PicturesOfASkinRefreshedOnItsOwnThreadAreTheSameOnEveryRun)
{
    WriteSkin("refresh_priority=\"normal\"",
              "<PARAM_TEXT param_id=\"dsp.output0\" width=\"80\"/>"
              "<VIEW_3D width=\"300\" height=\"150\" transform.rx=\"-30\" transform.ry=\"20\" transform.tz=\"-3\">"
              "<COLOR_SURFACE_3D surface_id=\"history.instant\" low_color=\"#22384A\" high_color=\"#7FD3F5\"/>"
              "<XY_CURVES_3D x_curve_id=\"history.position\" y_curve_id=\"history.correlation\" color=\"#F2A541\"/>"
              "</VIEW_3D>");
    const char* const times[] = {"@0.5", "@1", "@2", ""};
    std::vector<std::string> pictures[3];
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::vector<std::string> args = {"--csv"};
        for (const char* time : times)
        {
            args.emplace_back("--editor-png");
            args.push_back((Root() / ("picture" + std::to_string(i) + time + ".png")).string() + time);
        }
        const SHostRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* time : times)
            pictures[i].push_back(ReadWholeFile(Root() / ("picture" + std::to_string(i) + time + ".png")));
    }
    EXPECT_NE(pictures[0][0], pictures[0][3]) << "the view follows the audio";
    for (size_t t = 0; t < std::size(times); ++t)
    {
        EXPECT_TRUE(pictures[1][t] == pictures[0][t]) << "run 1 at " << times[t];
        EXPECT_TRUE(pictures[2][t] == pictures[0][t]) << "run 2 at " << times[t];
    }
}

// A picture that cannot be written is said before the run starts, as a state that cannot be, naming
// its file and why, with status 1: no row, and an existing state left as it was.
TEST_F(EditorPictureRun, APictureThatCannotBeWrittenIsSaidBeforeTheRun)
{
    std::ofstream(Root() / "file", std::ios::binary) << "not a folder";
    std::filesystem::create_directories(Root() / "folder.png");
    const std::string state = (Root() / "velmora.state").string();
    // A state of the bundle's kind (its mark opens it), which a run through the bundle may replace.
    const std::string earlier = "VLRHST01, an earlier state";
    std::ofstream(state, std::ios::binary) << earlier;
    const struct
    {
        std::string picture;
        std::string why;
    } cases[] = {
        {(Root() / "missing" / "editor.png").string(), "there is no folder '" + (Root() / "missing").string() + "'"},
        {(Root() / "file" / "editor.png").string(), "there is no folder '" + (Root() / "file").string() + "'"},
        {(Root() / "folder.png").string() + "@1", "it is a folder"},
        // A folder whose modes let root make a file where its file system makes none.
        {"/proc/editor.png", geteuid() == 0 ? "no file can be made in its folder (" + std::string(std::strerror(ENOENT)) + ")"
                                            : std::string("the folder '/proc' is not writable")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        const SHostRun run = Run({"--csv", "--state-out", state, "--editor-png", c.picture});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        const std::string file = c.picture.substr(0, c.picture.rfind(".png") + 4);
        EXPECT_EQ(run.err, "velmora-host: cannot write the editor picture '" + file + "': " + c.why + "\n");
        EXPECT_EQ(ReadWholeFile(state), earlier);
        EXPECT_EQ(HostTest::SaveLeftovers(Root()), std::vector<std::string>{});
    }
}

// A file cut short ends the audio early: the picture timed past that point is taken at its end, and
// the run ends as the plain run of that file does, but for a warning of the time past the end.
TEST_F(EditorPictureRun, AFileCutShortStillEndsWithItsPicture)
{
    const std::string path = (Root() / "cut.wav").string();
    ASSERT_TRUE(HostTest::WriteStereoWav(path, 96000, [](int i, float& left, float&) {
        left = 0.5f * static_cast<float>(std::sin(0.02 * i));
    }));
    // Half a second of the two.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 8u * 72000u);

    const SHostRun plain = Run({"--csv", path});
    const std::filesystem::path picture = Root() / "cut.png";
    const SHostRun run = Run({"--csv", "--editor-png", picture.string() + "@1.5", path});
    EXPECT_EQ(run.status, plain.status);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err + "velmora-host: warning: --editor-png '" + picture.string() +
                           "@1.5' is timed after the end of the audio (0.500 s); it pictures the editor there\n");
    EXPECT_NE(run.err.find("is cut short"), std::string::npos) << run.err;
    EXPECT_EQ(PngSize(ReadWholeFile(picture)), std::make_pair(kSkinWidth, kSkinHeight));
}

// --display-stats says how often the editor's windows were drawn, off screen over the audio's own
// clock: the generated signal's six seconds exactly. The skin's displays take new values 20 times
// a second, but with rows 10 times a second the editor draws at most that often: the opening's
// passes and at most 60 after it, each drawing some of the skin. Without the option nothing of
// the kind is said, and the rows are the same either way.
TEST_F(EditorPictureRun, DisplayStatsCountAtMostOnePassPerRowOverTheAudiosClock)
{
    const std::filesystem::path picture = Root() / "stats.png";
    const SHostRun quiet = Run({"--csv", "--refresh", "10", "--editor-png", picture.string()});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("display:"), std::string::npos) << quiet.err;
    const SHostRun run = Run({"--csv", "--refresh", "10", "--display-stats", "--editor-png", picture.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, quiet.out);
    std::smatch found;
    const std::regex line(R"((^|\n)display: (\d+) passes, (\d+) pixels in ([0-9.]+) s \(([0-9.]+) passes/s\)\n)");
    ASSERT_TRUE(std::regex_search(run.err, found, line)) << run.err;
    const double passes = std::stod(found[2]);
    const double pixels = std::stod(found[3]);
    EXPECT_EQ(found[4], "6.00");
    EXPECT_GE(passes, 2.0);
    EXPECT_LE(passes, 10.0 * 6.0 + 4.0);
    EXPECT_GE(pixels, passes);
    EXPECT_LE(pixels, passes * kSkinWidth * kSkinHeight);
    EXPECT_NEAR(std::stod(found[5]), passes / 6.0, 0.051);
}

// Rows seldom do not make the editor seldom: it draws what changed at least 10 times a second
// whatever the rows' refresh. With one row a second, the skin's displays, which take new values 20
// times a second, are drawn about 60 times over the audio's six seconds, not 6.
TEST_F(EditorPictureRun, TheEditorDrawsAtLeastTenTimesASecondWithRowsOnceASecond)
{
    const std::filesystem::path picture = Root() / "seldom.png";
    const SHostRun run = Run({"--csv", "--refresh", "1", "--display-stats", "--editor-png", picture.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch found;
    const std::regex line(R"((^|\n)display: (\d+) passes, \d+ pixels in ([0-9.]+) s)");
    ASSERT_TRUE(std::regex_search(run.err, found, line)) << run.err;
    EXPECT_EQ(found[3], "6.00");
    const double passes = std::stod(found[2]);
    EXPECT_GE(passes, 5.0 * 6.0) << run.err;
    EXPECT_LE(passes, 10.0 * 6.0 + 4.0) << run.err;
}

// --window where no display can be used falls back to the picture without one, and says so in the
// user's words.
TEST_F(EditorPictureRun, WindowWithoutADisplayGivesThePictureWithoutOne)
{
    const std::filesystem::path headless = Root() / "headless.png";
    const std::filesystem::path fallback = Root() / "fallback.png";
    const SHostRun plain = Run({"--csv", "--editor-png", headless.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const SHostRun run = Run({"--csv", "--window", "--editor-png", fallback.string()}, {"DISPLAY=:65000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, "velmora-host: no window can be opened (cannot open display :65000): running without a display\n");
    for (const char* word : {"AppKit", "Headless", "Gtk"})
        EXPECT_EQ(run.err.find(word), std::string::npos) << run.err;
    EXPECT_TRUE(ReadWholeFile(fallback) == ReadWholeFile(headless));

    // Without DISPLAY, and without a picture, in the same voice.
    const SHostRun unset = Run({"--csv", "--window"}, {"DISPLAY="});
    ASSERT_EQ(unset.status, 0) << unset.err;
    EXPECT_EQ(unset.out, plain.out);
    EXPECT_EQ(unset.err, "velmora-host: no window can be opened (DISPLAY is not set): running without a display\n");
}

// The host's window opens at (80, 80) in 16-bit coordinates: an editor that fits is pictured at its
// size, a larger one is refused with its size and the limit, without a wrap. A side the plug-in
// reports as the coordinates' end (its own limit) may stand for a longer one, and says so.
TEST_F(EditorPictureRun, AnEditorLargerThanTheHostsWindowIsRefusedWithItsSize)
{
    const struct
    {
        int width;
        int height;
        const char* message;
    } cases[] = {
        {32687, 40, nullptr},
        {32688, 40, "the plug-in's editor is 32688 by 40 pixels, larger than the host's window can show "
                    "(32687 by 32687 at most)"},
        {40, 32688, "the plug-in's editor is 40 by 32688 pixels"},
        {40000, 40, "the plug-in's editor is 32767 or more by 40 pixels"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        std::ofstream(Root() / "skin.xml", std::ios::binary | std::ios::trunc)
            << "<SKIN width=\"" << c.width << "\" height=\"" << c.height << "\" background_color=\"#15181D\"/>";
        const std::filesystem::path picture = Root() / "large.png";
        std::filesystem::remove(picture);
        const SHostRun run = Run({"--csv", "--editor-png", picture.string()});
        if (c.message == nullptr)
        {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(PngSize(ReadWholeFile(picture)), std::make_pair(c.width, c.height));
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(picture));
    }
}

// An editor that grows past the host's window after it opened is refused in the same words, with its
// size and the limit: one that a skin set through the editor makes too large ends the run before the
// audio, as it would have at the open, and one that a count following the audio makes too large for a
// while cannot be pictured then, which the run says after its rows (status 1); a picture taken once it
// fits again is written. The window keeps the size it could show.
TEST_F(EditorPictureRun, AnEditorGrownPastTheHostsWindowIsRefusedWithItsSize)
{
    const std::string limit = " pixels, larger than the host's window can show (32687 by 32687 at most)";
    std::ofstream(Root() / "rows.xml")
        << R"(<SKIN width="-1" height="-1"><TABLE><TABLE_ROW height="1000000"><TEXT value="x"/></TABLE_ROW>
              <TABLE_ROW height="1000000"><TEXT value="y"/></TABLE_ROW></TABLE></SKIN>)";
    const std::filesystem::path rows = Root() / "rows.png";
    const SHostRun set = Run({"--csv", "--skin", (Root() / "rows.xml").string(), "--editor-png", rows.string()});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.out, "") << "no row";
    // As wide as its texts, as tall as the window's coordinates go.
    const size_t size = set.err.find(" by 32767 or more" + limit);
    ASSERT_NE(size, std::string::npos) << set.err;
    EXPECT_EQ(set.err.rfind("velmora-host: the plug-in's editor is ", size), 0U) << set.err;
    EXPECT_FALSE(std::filesystem::exists(rows));

    // The correlation reads 0 until the first block, 1 while the tone is in phase, and falls as it goes
    // out of phase: the count goes from none to two items taller together than the window, then down.
    std::ofstream(Root() / "grows.xml")
        << R"(<SKIN width="-1" height="-1" layout_type="column"><PARAM id="n" min="0" max="4" default="0"/>
              <COLLECTION id="k" count="0"><TEXT value="x" width="20" height="20000"/></COLLECTION>
              <PARAM_LINK from="dsp.output6" to="n" formula="x*2"/><PARAM_LINK from="n" to="k.count"/></SKIN>)";
    const std::filesystem::path grown = Root() / "grown.png";
    const std::filesystem::path end = Root() / "end.png";
    const SHostRun run = Run({"--csv", "--skin", (Root() / "grows.xml").string(), "--editor-png",
                              grown.string() + "@0.5", "--editor-png", end.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out, "") << "the rows stand";
    EXPECT_NE(run.err.find("cannot picture the editor for '" + grown.string() + "': the plug-in's editor is 20 by "
                           "32767 or more" + limit),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(grown));
    const std::pair<int, int> fits = PngSize(ReadWholeFile(end));
    EXPECT_EQ(fits.first, 20);
    EXPECT_LE(fits.second, 32687);
}
