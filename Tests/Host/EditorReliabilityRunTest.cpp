// What a user of the host program learns when the editor's files fail: every box the plug-in shows
// reaches standard error, the editor falls back to a skin that loads, and the files the user keeps are
// not rewritten behind their back. Each run is a process of its own, in settings of the test's own.

#include "Host/HostProcess.h"
#include "Host/HostStateFile.h"
#include "Support/PngFile.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HostTest::ReadWholeFile;
using HostTest::SHostRun;

constexpr uint32_t kVelmChunk = 0x76656C6D; // 'velm'
constexpr size_t kChunkHeaderSize = 56;
// The small skin's background, and what the editor's window shows where no skin draws (an empty editor).
constexpr uint32_t kSkinBackground = 0xFF15181D;
constexpr uint32_t kEmptyWindow = 0xFFEDEDED;

const char* const kSkinParsingError = "the plug-in's error box \"Skin Parsing Error\": There were errors while "
                                      "parsing the skin:\n- error: ";
const char* const kChooseValidSkin =
    "the plug-in's error box \"Error\": Could not load skin. Please choose a valid skin file.\n";
const char* const kLoadingGlobalSkin = "the plug-in's information box \"Information\": Loading global skin.\n";

class EditorReliabilityRun : public ::testing::Test
{
protected:
    std::filesystem::path Root() const { return m_folder.Path(); }

    std::filesystem::path SettingsFile() const
    {
        return Root() / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro" / "global.pref";
    }

    void WriteSettings(const std::string& text) const
    {
        std::filesystem::create_directories(SettingsFile().parent_path());
        std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc) << text;
    }

    static std::string SettingsNaming(const std::filesystem::path& skin, int version = 3)
    {
        return "<GlobalSettings><version>" + std::to_string(version) + "</version><skinFile>" + skin.string() +
               "</skinFile></GlobalSettings>";
    }

    // A small skin that loads, drawn in its background colour.
    std::filesystem::path SmallSkin() const
    {
        const std::filesystem::path skin = Root() / "small.xml";
        std::ofstream(skin, std::ios::binary | std::ios::trunc)
            << R"(<SKIN width="120" height="80" background_color="#15181D"></SKIN>)";
        return skin;
    }

    std::filesystem::path BrokenSkin() const
    {
        const std::filesystem::path skin = Root() / "broken.xml";
        std::ofstream(skin, std::ios::binary | std::ios::trunc) << "<SKIN><PARAM id=";
        return skin;
    }

    // The host program on a short tone (the runs' pictures are those of its end), with these arguments.
    SHostRun Run(std::vector<std::string> args) const
    {
        const std::string tone = HostTest::WriteShortTone(Root());
        EXPECT_FALSE(tone.empty());
        args.push_back(tone);
        return HostTest::RunHostProcess(Root(), std::move(args));
    }

    // A bundle of the product's module and a copy of its data folder, to damage.
    std::filesystem::path BundleCopy() const
    {
        const std::filesystem::path bundle = Root() / "bundle";
        std::filesystem::create_directories(bundle);
        std::filesystem::create_symlink(std::filesystem::path(ORVAK_TEST_PRODUCT_BUNDLE) / "LumetraPro.so",
                                        bundle / "LumetraPro.so");
        std::filesystem::copy(std::filesystem::path(ORVAK_TEST_PRODUCT_BUNDLE) / "LumetraPro data",
                              bundle / "LumetraPro data", std::filesystem::copy_options::recursive);
        return bundle;
    }

    // The colour at a point of the editor's picture; 0 when there is no picture.
    static uint32_t PictureAt(const std::filesystem::path& png, int x, int y)
    {
        const std::string bytes = ReadWholeFile(png);
        return OrvakTest::DecodePng(std::vector<unsigned char>(bytes.begin(), bytes.end())).At(x, y);
    }

    // The saved state with its document's first `from` replaced by `to`.
    std::filesystem::path StateWith(const std::filesystem::path& saved, const std::string& from,
                                    const std::string& to) const
    {
        std::vector<Host::CBundleInstance::SChunk> chunks;
        std::string error;
        EXPECT_TRUE(Host::ReadHostStateFile(saved.string(), chunks, error)) << error;
        for (Host::CBundleInstance::SChunk& chunk : chunks)
        {
            if (chunk.id != kVelmChunk || chunk.bytes.size() <= kChunkHeaderSize)
                continue;
            std::string document(reinterpret_cast<const char*>(chunk.bytes.data() + kChunkHeaderSize));
            const size_t at = document.find(from);
            EXPECT_NE(at, std::string::npos) << document;
            if (at != std::string::npos)
                document.replace(at, from.size(), to);
            chunk.bytes.resize(kChunkHeaderSize);
            chunk.bytes.insert(chunk.bytes.end(), document.begin(), document.end());
            chunk.bytes.push_back(0);
            const auto total = static_cast<int32_t>(chunk.bytes.size());
            std::memcpy(chunk.bytes.data(), &total, sizeof total);
        }
        const std::filesystem::path path = Root() / "changed.state";
        EXPECT_TRUE(Host::WriteHostStateFile(path.string(), chunks, error)) << error;
        return path;
    }

    OrvakTest::CTemporaryFolder m_folder;
};

// `text` holds the parts in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts)
    {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        at += part.size();
    }
    return true;
}
} // namespace

// A state made where another skin was installed: the box, the panel (cancelled without a user), then the
// global skin drawn, never an empty editor; the state saved afterwards still names its own skin.
TEST_F(EditorReliabilityRun, AStateNamingAMissingSkinShowsTheGlobalSkinAfterTheBox)
{
    WriteSettings(SettingsNaming(SmallSkin()));
    const std::filesystem::path saved = Root() / "saved.state";
    const SHostRun save = Run({"--csv", "--state-out", saved.string()});
    ASSERT_EQ(save.status, 0) << save.err;
    const std::string gone = (Root() / "elsewhere" / "gone.xml").string();
    const std::string ownSkin = "<useDefault>0</useDefault><skinFile>" + gone + "</skinFile>";
    const std::filesystem::path state = StateWith(saved, "<useDefault>1</useDefault>", ownSkin);

    const std::filesystem::path picture = Root() / "editor.png";
    const std::filesystem::path after = Root() / "after.state";
    const SHostRun run =
        Run({"--csv", "--state-in", state.string(), "--state-out", after.string(), "--editor-png", picture.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(InOrder(run.err, {kSkinParsingError, gone, kChooseValidSkin, kLoadingGlobalSkin})) << run.err;
    EXPECT_EQ(PictureAt(picture, 10, 10), kSkinBackground) << "the global skin, drawn";
    std::vector<Host::CBundleInstance::SChunk> chunks;
    std::string error;
    ASSERT_TRUE(Host::ReadHostStateFile(after.string(), chunks, error)) << error;
    bool kept = false;
    for (const Host::CBundleInstance::SChunk& chunk : chunks)
        kept = kept || std::string(chunk.bytes.begin(), chunk.bytes.end()).find(ownSkin) != std::string::npos;
    EXPECT_TRUE(kept) << "the state's own choice is saved back";
}

// A global skin that does not parse: the report's box says why before "Could not load skin", and the
// factory skin is drawn. The factory skin becomes the global skin in the settings, unless the file is of
// a later version: that one stays as it is.
TEST_F(EditorReliabilityRun, AGlobalSkinWithAParseErrorIsExplainedInItsBox)
{
    const std::filesystem::path broken = BrokenSkin();
    for (const int version : {3, 99})
    {
        SCOPED_TRACE(version);
        const std::string settings = SettingsNaming(broken, version);
        WriteSettings(settings);
        const std::filesystem::path picture = Root() / "editor.png";
        const SHostRun run = Run({"--csv", "--editor-png", picture.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(InOrder(run.err, {kSkinParsingError, kChooseValidSkin})) << run.err;
        EXPECT_EQ(run.err.find("box \"Error\": Could not load factory default skin"), std::string::npos) << run.err;
        const uint32_t drawn = PictureAt(picture, 10, 10);
        EXPECT_NE(drawn, 0u) << "a picture";
        EXPECT_NE(drawn, kEmptyWindow) << "the factory skin drawn";
        const std::string after = ReadWholeFile(SettingsFile());
        if (version == 3)
            EXPECT_NE(after.find("<skinFile>Skins/default.xml</skinFile>"), std::string::npos) << after;
        else
            EXPECT_EQ(after, settings) << "a later version's file is never written over";
    }
}

// The bundle's model file damaged, or a link that leads round in a loop: the install is damaged, which
// every run says on standard error, naming the file and why, once. The analysis needs no model and
// runs whole; the editor, whose factory skin needs the model's objects, can show no skin, so a run
// that asks for it ends before the audio with status 1, after the editor's own words.
TEST_F(EditorReliabilityRun, ADamagedModelFileIsSaidInEveryRunAndEndsARunThatNeedsTheEditor)
{
    const std::filesystem::path bundle = BundleCopy();
    const std::filesystem::path model = bundle / "LumetraPro data" / "Model" / "model.model";
    const SHostRun plain = Run({"--csv", "--bundle", std::string(ORVAK_TEST_PRODUCT_BUNDLE)});
    const std::filesystem::path picture = Root() / "editor.png";
    const std::string said = "velmora-host: the plug-in says: The installation is damaged: its model file '" +
                             model.string() + "' could not be loaded (";
    const std::string noSkin = "velmora-host: the plug-in's editor could load no skin, not even its factory skin: "
                               "its installation is damaged\n";
    const auto cutShort = [&] { std::ofstream(model, std::ios::binary | std::ios::trunc) << "<MODEL><PARAM id="; };
    const struct
    {
        const char* damage;
        std::function<void()> make;
        const char* reason;
        bool withEditor;
    } cases[] = {
        {"cut short", cutShort, "Fatal error", false},
        {"cut short", cutShort, "Fatal error", true},
        {"a link in a loop",
         [&] {
             std::filesystem::remove(model);
             std::filesystem::create_symlink(model, model);
         },
         "Too many levels of symbolic links", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.damage) + (c.withEditor ? ", with the editor" : ", without the editor"));
        c.make();
        std::vector<std::string> args = {"--csv", "--bundle", bundle.string()};
        if (c.withEditor)
            args.insert(args.end(), {"--editor-png", picture.string()});
        const SHostRun run = Run(args);
        const size_t at = run.err.find(said);
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason, at), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << "said once: " << run.err;
        if (!c.withEditor)
        {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, plain.out) << "the analysis needs no model";
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "") << "nothing before the audio";
        EXPECT_FALSE(std::filesystem::exists(picture));
        EXPECT_TRUE(InOrder(run.err, {said, kSkinParsingError,
                                      "the plug-in's error box \"Error\": Could not load factory default skin. Please "
                                      "reinstall the software.\n",
                                      noSkin}))
            << run.err;
    }
}

// A model file of the install that asks for more than a model may hold is cut, and the cut is said on
// standard error as a skin's is, with or without the editor, which still shows its factory skin; so
// is a skin's own cut when the skin is set from the command line.
TEST_F(EditorReliabilityRun, ModelCutsAreSaidWithOrWithoutTheEditor)
{
    const std::filesystem::path bundle = BundleCopy();
    const std::filesystem::path model = bundle / "LumetraPro data" / "Model" / "model.model";
    const std::string many = R"(<COLLECTION id="many" count="100000" max_count="100000"/>)";
    std::string text = ReadWholeFile(model);
    text.insert(text.rfind("</MODEL>"), many);
    std::ofstream(model, std::ios::binary | std::ios::trunc) << text;
    const std::string cut = "Collection \"many\" asks for 100000 items, beyond the limit of a collection: it holds 4096.";
    const std::string said = "velmora-host: the plug-in says: The installation's model file '" + model.string() +
                             "' was read with warnings; the plug-in goes on with what it made of it: " + cut + "\n";
    const std::string box = "the plug-in's warning box \"Skin Parsing Warning\": There were warnings while parsing "
                            "the skin:\n- warning: " + cut + "\n";

    const SHostRun plain = Run({"--csv", "--bundle", bundle.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find(said), std::string::npos) << plain.err;
    const std::filesystem::path picture = Root() / "editor.png";
    const SHostRun withEditor = Run({"--csv", "--bundle", bundle.string(), "--editor-png", picture.string()});
    EXPECT_EQ(withEditor.status, 0) << withEditor.err;
    EXPECT_TRUE(InOrder(withEditor.err, {said, box})) << withEditor.err;
    EXPECT_NE(PictureAt(picture, 10, 10), kEmptyWindow) << "the factory skin drawn";

    const std::filesystem::path skin = Root() / "cut.xml";
    std::ofstream(skin, std::ios::binary | std::ios::trunc)
        << R"(<SKIN width="120" height="80" background_color="#15181D"><MODEL>)" << many << "</MODEL></SKIN>";
    const SHostRun skinRun = Run({"--csv", "--skin", skin.string(), "--editor-png", picture.string()});
    EXPECT_EQ(skinRun.status, 0) << skinRun.err;
    EXPECT_NE(skinRun.err.find(box), std::string::npos) << skinRun.err;
    EXPECT_EQ(PictureAt(picture, 10, 10), kSkinBackground);
}
