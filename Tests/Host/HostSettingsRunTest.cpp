// The host program run as a user runs it, each run in a settings folder of its own: a plug-in reads
// its global settings once per process, so only a process of its own shows what a settings file does.

#include "Host/HostProcess.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HostTest::SHostRun;

class HostSettingsRun : public ::testing::Test
{
protected:
    std::filesystem::path Root() const { return m_folder.Path(); }

    std::filesystem::path SettingsFolder(const char* module) const
    {
        return Root() / ".config" / "Preferences" / "Velmora Audio" / module;
    }

    void WriteSettings(const char* module, const std::string& text) const
    {
        std::filesystem::create_directories(SettingsFolder(module));
        std::ofstream(SettingsFolder(module) / "global.pref", std::ios::binary | std::ios::trunc) << text;
    }

    // The host program with these arguments, its settings under the test's folder.
    SHostRun Run(std::vector<std::string> args) const { return HostTest::RunHostProcess(Root(), std::move(args)); }
    // The same through the plug-in's internals in the host's process, or through the bundle.
    SHostRun RunOnRoad(bool direct, std::vector<std::string> args) const
    {
        if (direct)
            args.push_back("--direct");
        return Run(std::move(args));
    }

    OrvakTest::CTemporaryFolder m_folder;
};

// The distinct values of the CSV output's column, and the number of rows.
std::set<std::string> ColumnValues(const std::string& csv, int column, int& rows)
{
    std::set<std::string> values;
    std::stringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    rows = 0;
    while (std::getline(lines, line))
    {
        std::stringstream fields(line);
        std::string field;
        for (int i = 0; i <= column && std::getline(fields, field, ','); ++i)
        {
        }
        values.insert(field);
        ++rows;
    }
    return values;
}

// A settings file anyone may edit holds a refresh rate of outputs: one that would stop them, or
// transfer at every sample, must still give moving outputs on both roads.
// A rate a case: each runs both roads.
class AnyRefreshRateInTheSettings : public HostSettingsRun, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(AnyRefreshRateInTheSettings, KeepsTheOutputsMoving)
{
    const std::string settings = "<GlobalSettings><version>3</version><outputRefreshRate>" + std::string(GetParam()) +
                                 "</outputRefreshRate></GlobalSettings>";
    WriteSettings("LumetraPro", settings);
    WriteSettings("velmora-host", settings);
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct ? "--direct" : "through the bundle");
        const SHostRun run = RunOnRoad(direct, {"--csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        int rows = 0;
        const std::set<std::string> positions = ColumnValues(run.out, 1, rows);
        EXPECT_GE(positions.size(), 5u) << "the generated tone moves for six seconds:\n" << run.out;
        EXPECT_GT(rows, 100) << "rows follow the host's rate";
    }
}

INSTANTIATE_TEST_SUITE_P(HostSettingsRun, AnyRefreshRateInTheSettings,
                         ::testing::Values("4.9e-324", "1e-300", "1e-3", "1e300", "nan", "inf"));

// Each road reads its own settings file only: through the bundle the instance reads its bundle's, in
// this process the plug-in's internals read the host's own ("velmora-host", as --help and the README
// name it). The slowest refresh rate there is (one output transfer a second) shows which file a road
// read: it slows the outputs of that road alone. Neither road makes a settings folder when it saves
// nothing.
TEST_F(HostSettingsRun, NeitherRoadMakesASettingsFolderWhenItSavesNothing)
{
    for (const bool direct : {false, true})
    {
        const SHostRun run = RunOnRoad(direct, {"--csv", "--refresh", "5"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(std::filesystem::exists(SettingsFolder("LumetraPro")));
        EXPECT_FALSE(std::filesystem::exists(SettingsFolder("velmora-host")));
    }
}

// The owner of the slow settings a case: each runs both roads.
class EachRoadReadsItsOwnSettingsOnly : public HostSettingsRun, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EachRoadReadsItsOwnSettingsOnly, SlowSettingsSlowTheRoadThatReadsThem)
{
    const std::string owner = GetParam();
    const std::string slow =
        "<GlobalSettings><version>3</version><outputRefreshRate>1</outputRefreshRate></GlobalSettings>";
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE("slow settings of " + owner + (direct ? ", --direct" : ", through the bundle"));
        const bool slowed = direct == (owner == "velmora-host");
        std::filesystem::remove_all(Root() / ".config");
        WriteSettings(owner.c_str(), slow);
        const SHostRun run = RunOnRoad(direct, {"--csv", "--refresh", "50"});
        ASSERT_EQ(run.status, 0) << run.err;
        int rows = 0;
        const std::set<std::string> positions = ColumnValues(run.out, 1, rows);
        EXPECT_GT(rows, 200) << "rows follow the host's rate";
        // Six seconds of a moving tone: at most seven transfers when slowed, nearly one per row else.
        if (slowed)
            EXPECT_LE(positions.size(), 8u) << run.out;
        else
            EXPECT_GE(positions.size(), 50u) << run.out;
        EXPECT_EQ(std::filesystem::exists(SettingsFolder("LumetraPro")), owner == "LumetraPro");
        EXPECT_FALSE(std::filesystem::exists(SettingsFolder("liborvak_host")));
    }
}

INSTANTIATE_TEST_SUITE_P(HostSettingsRun, EachRoadReadsItsOwnSettingsOnly,
                         ::testing::Values("velmora-host", "LumetraPro"));

// The editor opens only when a picture is asked for: the rows are those of the plain run, and the
// picture is the editor's drawing, of the skin the settings name. One that cannot be written is said,
// naming its file, before the rows; with --direct the option is a usage error.
TEST_F(HostSettingsRun, AnEditorPictureKeepsTheRowsOfThePlainRun)
{
    const std::filesystem::path skin = Root() / "skin.xml";
    std::ofstream(skin, std::ios::binary | std::ios::trunc) << "<SKIN></SKIN>";
    WriteSettings("LumetraPro", "<GlobalSettings><version>3</version><skinFile>" + skin.string() +
                                    "</skinFile></GlobalSettings>");
    const SHostRun plain = Run({"--csv", "--refresh", "5"});
    ASSERT_EQ(plain.status, 0) << plain.err;

    const std::filesystem::path picture = Root() / "editor.png";
    const std::filesystem::path early = Root() / "early.png";
    const SHostRun shown =
        Run({"--csv", "--refresh", "5", "--editor-png", picture.string(), "--editor-png", early.string() + "@1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, plain.out) << "the pauses change no row";
    for (const std::filesystem::path& path : {picture, early})
    {
        const std::string png = HostTest::ReadWholeFile(path);
        ASSERT_GT(png.size(), 24u) << path;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(HostTest::SaveLeftovers(path.parent_path()), std::vector<std::string>{})
            << "written beside, then renamed";
    }

    const std::string unwritable = (Root() / "missing" / "editor.png").string();
    const SHostRun failed = Run({"--csv", "--refresh", "5", "--editor-png", unwritable});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "") << "said before the run";
    EXPECT_NE(failed.err.find("'" + unwritable + "'"), std::string::npos) << failed.err;

    const SHostRun direct = Run({"--direct", "--editor-png", picture.string()});
    EXPECT_EQ(direct.status, 2);
    EXPECT_NE(direct.err.find("cannot run with --direct"), std::string::npos) << direct.err;
}

// A settings file past its bound (a megabyte here; one of 60 MB once cost every instance seconds and
// 146 MB) is refused on both roads: the run says so on standard error, naming the file and the bound,
// goes on with the factory settings (its rows at the factory refresh rate, not the file's slow one)
// and leaves the file as it was, the editor's opening included.
TEST_F(HostSettingsRun, AnOversizedSettingsFileIsRefusedSaidAndLeftAsItIs)
{
    const std::string head = "<GlobalSettings><version>3</version><outputRefreshRate>1</outputRefreshRate><!--";
    const std::string tail = "--></GlobalSettings>";
    const std::string oversized = head + std::string((size_t{1} << 20) - head.size() - tail.size(), 'x') + tail;
    WriteSettings("LumetraPro", oversized);
    WriteSettings("velmora-host", oversized);
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct ? "--direct" : "through the bundle");
        const std::filesystem::path file = SettingsFolder(direct ? "velmora-host" : "LumetraPro") / "global.pref";
        std::vector<std::string> args = {"--csv", "--refresh", "50"};
        if (!direct)
            args.insert(args.end(), {"--editor-png", (Root() / "editor.png").string()});
        const SHostRun run = RunOnRoad(direct, args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("velmora-host: the plug-in says: The global settings file '" + file.string() +
                               "' is larger than the 524288 bytes it can hold: it was not read, and the factory "
                               "settings are used. The file is left as it is.\n"),
                  std::string::npos)
            << run.err;
        int rows = 0;
        EXPECT_GE(ColumnValues(run.out, 1, rows).size(), 50u) << "the factory refresh rate:\n" << run.out;
        EXPECT_TRUE(HostTest::ReadWholeFile(file) == oversized) << "left as it was";
    }
}
} // namespace
