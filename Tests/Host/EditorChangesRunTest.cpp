// The changes the command line makes through the editor, from the host program as a user runs it:
// a factory preset or a preset file, the preset's own skin and a parameter of the skin, each against
// what the same change made another way gives. Each run is a process of its own, in settings of the
// test's own: the factory skin is the global skin.

#include "Host/CBundleInstance.h"
#include "Host/HostProcess.h"
#include "Host/HostStateFile.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HostTest::PngSize;
using HostTest::ReadWholeFile;
using HostTest::SHostRun;

class EditorChangesRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Half a second of a tone louder on the left: where it sits depends on the pan law.
        m_audio = (Root() / "tone.wav").string();
        ASSERT_TRUE(HostTest::WriteStereoWav(m_audio, 24000, [](int i, float& left, float& right) {
            left = 0.5f * static_cast<float>(std::sin(0.1 * i));
            right = 0.2f * left;
        }));
    }

    std::filesystem::path Root() const { return m_folder.Path(); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = Root() / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path.string();
    }
    // The host program on the tone, with these arguments before it.
    SHostRun Run(std::vector<std::string> args) const
    {
        args.push_back(m_audio);
        return HostTest::RunHostProcess(Root(), std::move(args));
    }

    // Runs with each (preset file, reason) and expects it refused for that reason.
    void ExpectRefusedPresets(const std::vector<std::pair<std::string, std::string>>& cases) const;
    // Runs with each (file, message) as the skin and expects it refused with that message.
    void ExpectNoSkins(const std::vector<std::pair<std::string, std::string>>& cases) const;
    // Sets "n" of the skin to `value` and expects the editor drawn as the skin written at it draws it.
    void ExpectSetAsWritten(const std::string& skin, const std::string& written, int value) const
    {
        const std::string changed = (Root() / "changed.png").string();
        const std::string built = (Root() / "built.png").string();
        const SHostRun set =
            Run({"--skin", skin, "--skin-param", "n=" + std::to_string(value), "--editor-png", changed});
        ASSERT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.err, "");
        const SHostRun writtenRun = Run({"--skin", written, "--editor-png", built});
        ASSERT_EQ(writtenRun.status, 0) << writtenRun.err;
        EXPECT_TRUE(ReadWholeFile(changed) == ReadWholeFile(built)) << "the skin written at " << value;
    }

    OrvakTest::CTemporaryFolder m_folder;
    std::string m_audio;
};

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// --preset applies a factory preset by its name, or a preset file, as the editor's menu does: the
// rows are those of the parameters it sets, set another way. A file the editor cannot load is refused
// in the editor's words before any row; a name the bank lacks is answered with the bank's names.
TEST_F(EditorChangesRun, AFactoryPresetIsAppliedAsTheEditorsMenuAppliesIt)
{
    const SHostRun plain = Run({"--csv"});
    const SHostRun linear = Run({"--csv", "--param", "Pan Law=Linear"});
    ASSERT_EQ(linear.status, 0) << linear.err;
    ASSERT_NE(linear.out, plain.out) << "the tone sits elsewhere under the Linear pan law";

    const std::string state = (Root() / "preset.state").string();
    const SHostRun named = Run({"--csv", "--preset", "Linear Pan Law", "--state-out", state});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "");
    EXPECT_EQ(named.out, linear.out);
    EXPECT_TRUE(Holds(ReadWholeFile(state), "<progName>Linear Pan Law</progName>"));
}

// A preset file as the editor's Save Preset... writes one: the state document.
TEST_F(EditorChangesRun, APresetFileIsAppliedAsTheEditorsMenuAppliesIt)
{
    const SHostRun linear = Run({"--csv", "--param", "Pan Law=Linear"});
    ASSERT_EQ(linear.status, 0) << linear.err;
    const std::string file = Write("linear.preset",
                                   "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>2</version>"
                                   "<progName>Mine</progName><bypass>0</bypass><inputParams><paramCount>19</paramCount>"
                                   "<param0>100</param0><param1>0</param1><param2>700</param2><param3>0</param3>"
                                   "<param4>0</param4><param5>0</param5><param6>0</param6><param7>0</param7>"
                                   "<param8>0</param8><param9>0</param9><param10>100</param10><param11>0</param11>"
                                   "<param12>0</param12><param13>100</param13><param14>0</param14><param15>0</param15>"
                                   "<param16>100</param16><param17>0</param17><param18>2</param18></inputParams>"
                                   "</Preset>");
    const SHostRun fromFile = Run({"--csv", "--preset", file});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, linear.out);
}

TEST_F(EditorChangesRun, ADamagedPresetFileOrANameTheBankLacksIsRefused)
{
    const std::string damaged = Write("damaged.preset", "<Preset><version>2</version><inputParams>");
    const SHostRun refused = Run({"--csv", "--preset", damaged});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "velmora-host: the preset '" + damaged +
                               "' was refused: Could not load preset file. Invalid preset file. " + damaged +
                               ": it holds no whole XML document.\n");

    const SHostRun misspelt = Run({"--csv", "--preset", "Linear Pan Lw"});
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_EQ(misspelt.out, "");
    EXPECT_EQ(misspelt.err, "velmora-host: the plug-in has no factory preset named 'Linear Pan Lw'; its factory "
                            "presets are 'Default', 'Fine Histogram', 'Fast Release', 'Slow Average' and 'Linear "
                            "Pan Law'; did you mean 'Linear Pan Law'?\nTry 'velmora-host --help'.\n");
}

// A preset file the editor cannot load is refused in the editor's words, which name the file and say
// what is wrong with it; the host's line is the editor's box on one line.
// Each run of a preset file that is refused ends before any row with the editor's words and the reason.
void EditorChangesRun::ExpectRefusedPresets(const std::vector<std::pair<std::string, std::string>>& cases) const
{
    for (const auto& [preset, why] : cases)
    {
        SCOPED_TRACE(preset);
        const SHostRun run = Run({"--csv", "--preset", preset});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "velmora-host: the preset '" + preset +
                               "' was refused: Could not load preset file. Invalid preset file. " + preset + ": " +
                               why + ".\n");
    }
}

TEST_F(EditorChangesRun, ARefusedPresetFileIsSaidWhy)
{
    const std::string folder = (Root() / "presets").string();
    std::filesystem::create_directory(folder);
    const std::string large = (Root() / "large.preset").string();
    std::ofstream(large, std::ios::binary) << "<Preset>";
    std::filesystem::resize_file(large, 512 * 1024 + 1);
    ExpectRefusedPresets({
        {(Root() / "missing.preset").string(), "there is no such file"},
        {(Root() / "missing.xml").string(), "there is no such file"},
        {folder, "it is a folder"},
        {large, "it is larger than the 524288 bytes it can hold"},
    });
}

TEST_F(EditorChangesRun, ARefusedPresetDocumentIsSaidWhy)
{
    ExpectRefusedPresets({
        {Write("notes.preset", "These are notes, not a preset.\n"), "it holds no whole XML document"},
        {Write("other.preset", "<Skin><version>2</version></Skin>"), "its root element is not <Preset>"},
        {Write("empty.preset", "<Preset/>"), "it holds none of the items of a plug-in state"},
        {Write("edited.preset", "<Preset>\n  <version>2</version>\n  <bypass>1</bypas>\n</Preset>\n"),
         "its XML is broken at line 3, column 12: the end tag there, </bypas>, is not the one of the element it "
         "closes"},
        {Write("damaged.xml", "<Preset><version>2</version><inputParams><param4>high</param4></inputParams></Preset>"),
         "the item 'inputParams/param4' is not a number"},
    });
}

// --skin-param sets a parameter the skin keeps in the state before the picture: the factory skin's
// page 1 pictures the History page, as a state naming that page does, and the state written keeps it.
// An id the skin does not keep, or a value its parameter does not take, is a usage error saying what
// it keeps or holds.
TEST_F(EditorChangesRun, ASkinParamSetsTheFactorySkinsPageBeforeThePicture)
{
    const std::string firstState = (Root() / "first.state").string();
    const std::string firstPage = (Root() / "first.png").string();
    const SHostRun first = Run({"--csv", "--editor-png", firstPage, "--state-out", firstState});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string saved = "<name>page</name><value>0</value>";
    std::string patched = ReadWholeFile(firstState);
    ASSERT_TRUE(Holds(patched, saved)) << "the factory skin keeps its page";
    patched.replace(patched.find(saved), saved.size(), "<name>page</name><value>1</value>");
    const std::string history = (Root() / "history.png").string();
    const SHostRun restored = Run({"--csv", "--state-in", Write("history.state", patched), "--editor-png", history});
    ASSERT_EQ(restored.status, 0) << restored.err;

    const std::string picture = (Root() / "page1.png").string();
    const std::string state = (Root() / "page1.state").string();
    const SHostRun run = Run({"--csv", "--skin-param", "page=1", "--editor-png", picture, "--state-out", state});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, first.out);
    EXPECT_TRUE(ReadWholeFile(picture) == ReadWholeFile(history)) << "the History page, as the state naming it shows";
    EXPECT_FALSE(ReadWholeFile(picture) == ReadWholeFile(firstPage));
    EXPECT_TRUE(Holds(ReadWholeFile(state), "<name>page</name><value>1</value>"));
}

TEST_F(EditorChangesRun, ASkinParamTheSkinDoesNotKeepIsAUsageError)
{
    const SHostRun unknown = Run({"--skin-param", "pag=1"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(Holds(unknown.err, "velmora-host: the skin keeps no parameter 'pag' in the state; it keeps 'offset', "
                                   "'page', "))
        << unknown.err;
    EXPECT_TRUE(Holds(unknown.err, "and 'zoom'; did you mean 'page'?\nTry 'velmora-host --help'.\n")) << unknown.err;
}

// A value out of range is answered with the range, and the state is left as it was. A run a case: each
// loads the bundle and the skin.
class SkinParamOutOfRange : public EditorChangesRun,
                            public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

TEST_P(SkinParamOutOfRange, IsAUsageErrorSayingTheRange)
{
    const auto& [setting, message] = GetParam();
    const SHostRun beyond = Run({"--skin-param", setting});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err, std::string("velmora-host: ") + message + "\nTry 'velmora-host --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    EditorChangesRun, SkinParamOutOfRange,
    ::testing::Values(std::make_pair("page=-1", "the skin's 'page' takes 0 to 2, not -1; nothing was set"),
                      std::make_pair("page=9", "the skin's 'page' takes 0 to 2, not 9; nothing was set"),
                      std::make_pair("zoom=0.5", "the skin's 'zoom' takes 1 to 10, not 0.5; nothing was set"),
                      // Numbers past a float's range are past the skin's too.
                      std::make_pair("page=3.5e38", "the skin's 'page' takes 0 to 2, not 3.5e+38; nothing was set"),
                      std::make_pair("page=-3.5e38",
                                     "the skin's 'page' takes 0 to 2, not -3.5e+38; nothing was set"),
                      std::make_pair("zoom=-1e308",
                                     "the skin's 'zoom' takes 1 to 10, not -1e+308; nothing was set")));

// The factory skin's page takes its steps only: one between two is refused on the command line with
// the pages it takes, nothing set and nothing written; a state that holds one (by hand, or from an
// earlier build) shows the nearest page rather than none, and keeps that page when written again. (The
// skin model's own tests round the other values between steps.)
TEST_F(EditorChangesRun, ASkinPageBetweenItsStepsIsRefused)
{
    const std::string refusedState = (Root() / "refused.state").string();
    for (const char* value : {"1.5", "1.0001"})
    {
        SCOPED_TRACE(value);
        const SHostRun run = Run({"--skin-param", std::string("page=") + value, "--state-out", refusedState});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("velmora-host: the skin's 'page' takes 0, 1 or 2, not ") + value +
                               ", a value between its steps; nothing was set\nTry 'velmora-host --help'.\n");
        EXPECT_FALSE(std::filesystem::exists(refusedState));
    }
}

TEST_F(EditorChangesRun, AStateHoldingASkinPageBetweenItsStepsShowsTheNearest)
{
    const std::string lastState = (Root() / "page2.state").string();
    const std::string lastPage = (Root() / "page2.png").string();
    const SHostRun last = Run({"--csv", "--skin-param", "page=2", "--editor-png", lastPage, "--state-out", lastState});
    ASSERT_EQ(last.status, 0) << last.err;

    // The state document with the page at 1.5, in a chunk of its new length.
    const std::string saved = "<name>page</name><value>2</value>";
    constexpr auto kHeader = static_cast<size_t>(kFicPlugInChunkHeaderSize);
    std::vector<Host::CBundleInstance::SChunk> chunks;
    std::string error;
    ASSERT_TRUE(Host::ReadHostStateFile(lastState, chunks, error)) << error;
    for (Host::CBundleInstance::SChunk& chunk : chunks)
    {
        if (chunk.id != Host::CBundleInstance::kStateChunkId || chunk.bytes.size() <= kHeader)
            continue;
        std::string document(reinterpret_cast<const char*>(chunk.bytes.data()) + kHeader);
        ASSERT_TRUE(Holds(document, saved));
        document.replace(document.find(saved), saved.size(), "<name>page</name><value>1.5</value>");
        chunk.bytes.resize(kHeader);
        chunk.bytes.insert(chunk.bytes.end(), document.begin(), document.end());
        chunk.bytes.push_back(0);
        const auto total = static_cast<int32_t>(chunk.bytes.size());
        std::memcpy(chunk.bytes.data(), &total, sizeof total);
    }
    const std::string between = (Root() / "between-in.state").string();
    ASSERT_TRUE(Host::WriteHostStateFile(between, chunks, error)) << error;
    const std::string shown = (Root() / "between.png").string();
    const std::string state = (Root() / "between.state").string();
    const SHostRun run = Run({"--csv", "--state-in", between, "--editor-png", shown, "--state-out", state});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, last.out);
    EXPECT_TRUE(ReadWholeFile(shown) == ReadWholeFile(lastPage)) << "the nearest page, 3D View";
    EXPECT_TRUE(Holds(ReadWholeFile(state), saved));
}

// --skin makes the file the preset's own skin, as "Set Preset Skin..." does: the editor shows it, the
// state keeps it (and opens with it again) and the global settings are left alone. A skin that does
// not load is refused in the editor's words, before any row.
TEST_F(EditorChangesRun, ASkinIsMadeThePresetsOwnAsTheMenuMakesIt)
{
    const std::string skin = Write("small.xml", "<SKIN width=\"320\" height=\"200\" background_color=\"#15181D\" "
                                                "layout_type=\"column\"><PARAM_TEXT param_id=\"dsp.output0\" "
                                                "width=\"80\"/></SKIN>");
    const std::string picture = (Root() / "small.png").string();
    const std::string state = (Root() / "small.state").string();
    const SHostRun run = Run({"--csv", "--skin", skin, "--editor-png", picture, "--state-out", state});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadWholeFile(picture)), std::make_pair(320, 200));
    EXPECT_TRUE(Holds(ReadWholeFile(state), "<useDefault>0</useDefault><skinFile>" + skin + "</skinFile>"));
    const std::filesystem::path global =
        Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro" / "global.pref";
    EXPECT_FALSE(Holds(ReadWholeFile(global), skin)) << "the global skin stays";

    const std::string again = (Root() / "again.png").string();
    const SHostRun reopened = Run({"--csv", "--state-in", state, "--editor-png", again});
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_EQ(PngSize(ReadWholeFile(again)), std::make_pair(320, 200));

    const std::string broken = Write("broken.xml", "<SKIN><TEXT");
    const SHostRun refused = Run({"--csv", "--skin", broken, "--state-out", state});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(Holds(refused.err, "velmora-host: the skin '" + broken +
                                       "' was refused: Could not load skin. Please choose a valid skin file.\n"))
        << refused.err;
}

// What is no file, or no text, is said in the words every file the host reads gets.
void EditorChangesRun::ExpectNoSkins(const std::vector<std::pair<std::string, std::string>>& cases) const
{
    for (const auto& [file, message] : cases)
    {
        const SHostRun notSkin = Run({"--csv", "--skin", file});
        EXPECT_EQ(notSkin.status, 1);
        EXPECT_EQ(notSkin.out, "");
        EXPECT_EQ(notSkin.err, "velmora-host: " + message);
    }
}

TEST_F(EditorChangesRun, WhatIsNoFileIsRefusedAsASkin)
{
    const std::string folder = (Root() / "skins").string();
    std::filesystem::create_directory(folder);
    const std::string pipe = (Root() / "skin-pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ExpectNoSkins({
        {folder, "cannot read the skin '" + folder + "': it is a folder\n"},
        {pipe, "cannot read the skin '" + pipe + "': it is a pipe (FIFO)\n"},
    });
}

TEST_F(EditorChangesRun, WhatIsNoTextIsRefusedAsASkin)
{
    const std::string picture = Write("picture.png", "\x89PNG\r\n\x1a\n");
    ExpectNoSkins({
        {picture, "the skin '" + picture + "' is no skin file: it is not XML text\n"},
        {m_audio, "the skin '" + m_audio + "' is no skin file: it is not XML text\n"},
        {Write("empty.xml", ""), "the skin '" + (Root() / "empty.xml").string() + "' is no skin file: it is empty\n"},
    });
}

namespace
{
// A skin whose collection's count feeds itself: each item's link sets "n" from the count, and "n" sets
// the count. The loop goes round to the end of the range of "n", a few items past the value set.
constexpr const char* kCountLoopSkin =
    R"(<SKIN width="240" height="120" layout_type="column"><PARAM id="n" min="0" max="16" default="1" )"
    R"(persistent="true"/><COLLECTION id="c" count="1"><PARAM_LINK from="c.count" to="n" formula="x+1"/>)"
    R"(<TEXT value="x" width="10" height="10"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
constexpr const char* kOtherSkin = R"(<SKIN width="100" height="50"><TEXT value="other" width="60" height="20"/></SKIN>)";

// The state document of a host's state file, as the editor's Save Preset... writes it.
std::string StateDocument(const std::string& stateFile)
{
    constexpr auto kHeader = static_cast<size_t>(kFicPlugInChunkHeaderSize);
    std::vector<Host::CBundleInstance::SChunk> chunks;
    std::string error;
    if (!Host::ReadHostStateFile(stateFile, chunks, error))
        return {};
    for (const Host::CBundleInstance::SChunk& chunk : chunks)
        if (chunk.id == Host::CBundleInstance::kStateChunkId && chunk.bytes.size() > kHeader)
            return {reinterpret_cast<const char*>(chunk.bytes.data()) + kHeader,
                    strnlen(reinterpret_cast<const char*>(chunk.bytes.data()) + kHeader, chunk.bytes.size() - kHeader)};
    return {};
}
} // namespace

// The skin of a count that feeds itself, saved with a value of its own, then shown from that state and
// from a preset made of it, and replaced there by itself or another skin: each run ends with its rows,
// the rows of the same audio and parameters. (Each run is pictured: the editor then runs on the audio's
// clock, and every run finds the skin at the same point of its displays' refreshes.)
TEST_F(EditorChangesRun, ASkinWhoseCountFeedsItselfIsShownAgainAndReplaced)
{
    const std::string loop = Write("loop.xml", kCountLoopSkin);
    const std::string other = Write("other.xml", kOtherSkin);
    const std::string picture = (Root() / "editor.png").string();
    const std::string state = (Root() / "loop.state").string();
    const SHostRun saved =
        Run({"--csv", "--skin", loop, "--skin-param", "n=5", "--editor-png", picture, "--state-out", state});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string preset = Write("loop.preset", StateDocument(state));
    ASSERT_TRUE(Holds(ReadWholeFile(preset), "<skinFile>" + loop + "</skinFile>"));

    const std::vector<std::vector<std::string>> runs = {
        {"--state-in", state, "--skin", other, "--editor-png", picture},
        {"--state-in", state, "--skin", loop, "--editor-png", picture},
        {"--preset", preset, "--skin", other, "--editor-png", picture},
    };
    for (const std::vector<std::string>& args : runs)
    {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2] + " " + args[3]);
        std::vector<std::string> all = {"--csv"};
        all.insert(all.end(), args.begin(), args.end());
        const SHostRun run = Run(all);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, saved.out);
    }
}

// The same skin as the global skin: shown with a value of its own and saved, then replaced.
TEST_F(EditorChangesRun, AGlobalSkinWhoseCountFeedsItselfIsShownAndReplaced)
{
    const std::string loop = Write("loop.xml", kCountLoopSkin);
    const std::string other = Write("other.xml", kOtherSkin);
    const std::filesystem::path settings = Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
        << "<GlobalSettings><version>3</version><skinFile>" << loop << "</skinFile></GlobalSettings>";
    const std::string picture = (Root() / "editor.png").string();
    const std::string state = (Root() / "loop.state").string();
    const SHostRun saved = Run({"--csv", "--skin-param", "n=5", "--editor-png", picture, "--state-out", state});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const SHostRun replaced = Run({"--csv", "--state-in", state, "--skin", other, "--editor-png", picture});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.err, "");
    EXPECT_EQ(replaced.out, saved.out);
}

namespace
{
// Items that set the count driving them: each item's link sets "n" (0 to `max`) from the count through
// `formula`, and "n" sets the count. The count and the default of "n" are `v`.
std::string ItemsSetTheirCountSkin(const char* formula, int max, int v)
{
    return std::string(R"(<SKIN layout_type="row" background_color="#FFFFFF"><PARAM id="n" min="0" max=")") +
           std::to_string(max) + R"(" default=")" + std::to_string(v) + R"(" persistent="true"/><COLLECTION id="c" count=")" +
           std::to_string(v) + R"("><PARAM_LINK from="c.count" to="n" formula=")" + formula +
           R"("/><TEXT value="x" width="10" height="10"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
}
// The same where a bound stops the loop: the count of "c" (at most 3) sets "n" (0 to 20) through
// `formula` in each of its items, and "n" sets the count; the count and the default of "n" are `v`.
std::string BoundLoopSkin(const char* formula, int v)
{
    return std::string(R"(<SKIN layout_type="row" background_color="#FFFFFF"><PARAM id="n" min="0" max="20" default=")") +
           std::to_string(v) + R"(" persistent="true"/><COLLECTION id="c" count=")" + std::to_string(v) +
           R"(" max_count="3"><PARAM_LINK from="c.count" to="n" formula=")" + formula +
           R"("/><TEXT value="x" width="10" height="10"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
}
} // namespace

// A skin parameter that the skin's items set again as it settles takes every value of its written range:
// the editor then shows what the skin written at that value shows. A value outside the range is refused
// naming the range the skin writes, not the one its items leave the parameter.
TEST_F(EditorChangesRun, ASkinParamItsItemsSetAgainTakesItsWrittenRange)
{
    const struct
    {
        const char* formula;
        int max;
        int value;
        int beyond;
    } cases[] = {{"1-x", 8, 4, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const std::string skin = Write("items.xml", ItemsSetTheirCountSkin(c.formula, c.max, 1));
        const std::string written = Write("written.xml", ItemsSetTheirCountSkin(c.formula, c.max, c.value));
        ExpectSetAsWritten(skin, written, c.value);

        const SHostRun beyond = Run({"--skin", skin, "--skin-param", "n=" + std::to_string(c.beyond)});
        EXPECT_EQ(beyond.status, 2);
        EXPECT_EQ(beyond.err, "velmora-host: the skin's 'n' takes 0 to " + std::to_string(c.max) + ", not " +
                                  std::to_string(c.beyond) + "; nothing was set\nTry 'velmora-host --help'.\n");
    }
}

// Where a bound stops the loop of the items that set the parameter, every value of its written range is
// taken all the same (the editor then shows what the skin written at that value shows), and one outside
// it is refused naming the written range.
TEST_F(EditorChangesRun, ASkinParamABoundStopsTheLoopOfTakesItsWrittenRange)
{
    const struct
    {
        const char* formula;
        int opened;
        int value;
    } cases[] = {{"x", 3, 19}, {"x+1", 0, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const std::string skin = Write("bound.xml", BoundLoopSkin(c.formula, c.opened));
        const std::string written = Write("written.xml", BoundLoopSkin(c.formula, c.value));
        ExpectSetAsWritten(skin, written, c.value);

        const SHostRun beyond = Run({"--skin", skin, "--skin-param", "n=25"});
        EXPECT_EQ(beyond.status, 2);
        EXPECT_EQ(beyond.err, "velmora-host: the skin's 'n' takes 0 to 20, not 25; nothing was set\nTry "
                              "'velmora-host --help'.\n");
    }
}

// A value kept in one item of a collection, whose items' values all follow a master value through a link
// of each item, takes any value of its range: the master's link writes it only as the master changes.
// The editor then shows what the same skin without the master's link, its items' values written at the
// master's, shows with that value, and the state saved holds it.
TEST_F(EditorChangesRun, ASkinParamOfOneItemStandsBesideALinkFromAMasterValue)
{
    const auto skinOf = [](bool master) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="m" min="0" max="1")"
                           R"( default="0.5" persistent="true"/><COLLECTION id="c" count="3" item_name="ci">)"
                           R"(<PARAM id="$ci$.v" min="0" max="1" default=")") +
               (master ? "0.2" : "0.5") +
               R"(" persistent="true"/><PARAM_TEXT param_id="$ci$.v" content="{value}" value_format=".2")"
               R"( width="30" height="12"/>)" +
               (master ? R"(<PARAM_LINK from="m" to="$ci$.v"/>)" : "") + "</COLLECTION></SKIN>";
    };
    const std::string withMaster = Write("master.xml", skinOf(true));
    const std::string without = Write("without.xml", skinOf(false));
    const std::string picture = (Root() / "master.png").string();
    const std::string state = (Root() / "master.state").string();
    const SHostRun set = Run({"--skin", withMaster, "--skin-param", "c[1].v=0.9", "--editor-png", picture,
                              "--state-out", state});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_TRUE(Holds(ReadWholeFile(state), "<name>c[1].v</name><value>0.8999999"));
    const std::string plain = (Root() / "without.png").string();
    const SHostRun plainRun = Run({"--skin", without, "--skin-param", "c[1].v=0.9", "--editor-png", plain});
    ASSERT_EQ(plainRun.status, 0) << plainRun.err;
    EXPECT_TRUE(ReadWholeFile(picture) == ReadWholeFile(plain));
}

// A value within its range is taken beside a connection in items that writes it too: the items of "c"
// link "p" into the count of "d" and connect "q" with that count. Set in turn, each value stands, and
// the editor shows what the skin written at the values shows.
TEST_F(EditorChangesRun, ASkinParamInItsRangeIsTakenBesideAConnectionInItems)
{
    const auto skinAt = [](const char* p, const char* q, const char* n) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="p" min="0" max="6")"
                           R"( default=")") +
               p + R"(" persistent="true"/><PARAM id="q" min="0" max="4" default=")" + q +
               R"(" persistent="true"/><PARAM id="n" min="0" max="8" default=")" + n +
               R"(" persistent="true"/><COLLECTION id="c" count="1" item_name="ci"><TEXT value="c" width="10")"
               R"( height="10"/><PARAM_LINK from="p" to="d.count"/><PARAM_CONNECTION id1="q" id2="d.count"/>)"
               R"(</COLLECTION><COLLECTION id="d" count="0" item_name="di"><TEXT value="d" width="10")"
               R"( height="10"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    const std::string picture = (Root() / "set.png").string();
    const SHostRun set = Run({"--skin", Write("items.xml", skinAt("1", "2", "1")), "--skin-param", "p=0",
                              "--skin-param", "n=4", "--skin-param", "q=0", "--editor-png", picture});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    const std::string written = (Root() / "written.png").string();
    const SHostRun writtenRun = Run({"--skin", Write("written.xml", skinAt("0", "0", "4")), "--editor-png", written});
    ASSERT_EQ(writtenRun.status, 0) << writtenRun.err;
    EXPECT_TRUE(ReadWholeFile(picture) == ReadWholeFile(written));
}

// Values set one after the other beside a connection whose count a loop moves: "r" (0 to 8) is
// connected to the count of "d", which "p" writes too (x/2), and the item of "c" writes "r" from that
// count (8-x). Each value stands as set, with no refusal, and the editor shows what the skin written at
// the values shows. A value the skin's links turn round (a ring of links between "r" and "k" that takes
// a low value high) is refused as not taken as it is, with no range: the range the probes find is
// crossed.
TEST_F(EditorChangesRun, ASkinParamBesideAConnectionToACountALoopMovesIsTaken)
{
    const auto skinAt = [](int p, int r) {
        return R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="p" min="0" max="8" default=")" +
               std::to_string(p) + R"(" persistent="true"/><PARAM id="r" min="0" max="8" default=")" +
               std::to_string(r) +
               R"(" persistent="true"/><PARAM_CONNECTION id1="r" id2="d.count"/><ROW><COLLECTION id="c" count="1")"
               R"( item_name="ci"><TEXT value="c" width="10" height="10"/><PARAM_LINK from="d.count" to="r")"
               R"( formula="8-x"/></COLLECTION></ROW><ROW><COLLECTION id="d" count="1" item_name="di"><TEXT value="d")"
               R"( width="10" height="10"/></COLLECTION></ROW><PARAM_LINK from="p" to="d.count" formula="x/2"/></SKIN>)";
    };
    const std::string skin = Write("connected.xml", skinAt(3, 1));
    for (const int r : {3, 0})
    {
        SCOPED_TRACE("r=" + std::to_string(r));
        const std::string picture = (Root() / "set.png").string();
        const std::string state = (Root() / "set.state").string();
        const SHostRun set = Run({"--skin", skin, "--skin-param", "p=0", "--skin-param", "r=" + std::to_string(r),
                                  "--editor-png", picture, "--state-out", state});
        // (Where the skin cuts the loop, it says so: the skin written at the values says it too.)
        ASSERT_EQ(set.status, 0) << set.err;
        EXPECT_TRUE(Holds(ReadWholeFile(state), "<name>r</name><value>" + std::to_string(r) + "</value>"));
        const std::string written = (Root() / "written.png").string();
        const SHostRun writtenRun = Run({"--skin", Write("written.xml", skinAt(0, r)), "--editor-png", written});
        ASSERT_EQ(writtenRun.status, 0) << writtenRun.err;
        EXPECT_TRUE(ReadWholeFile(picture) == ReadWholeFile(written));
    }

    const std::string ring =
        Write("ring.xml", R"(<SKIN width="60" height="20"><PARAM id="k" min="0" max="8" default="2" persistent="true"/>)"
                          R"(<PARAM id="r" min="0" max="8" default="6" persistent="true"/><PARAM_LINK from="r" to="k")"
                          R"( formula="8-x"/><PARAM_LINK from="k" to="r"/></SKIN>)");
    const SHostRun turned = Run({"--skin", ring, "--skin-param", "r=3"});
    EXPECT_EQ(turned.status, 2);
    EXPECT_EQ(turned.err, "velmora-host: the skin's 'r' does not take 3 as it is (it would hold 5); nothing was "
                          "set\nTry 'velmora-host --help'.\n");
}
