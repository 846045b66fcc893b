#include "Host/CBundleEngine.h"
#include "Host/HostRun.h"
#include "Host/HostStateFile.h"
#include "PlugInLibraryBundle/TestGroupScript.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace Host;

namespace
{
// Each test works in a folder of its own.
class BundleHost : public ::testing::Test
{
protected:
    // A bundle folder holding copies of the files.
    std::string MakeBundle(const std::string& name, const std::vector<std::string>& files)
    {
        const std::filesystem::path folder = m_folder / name;
        std::filesystem::create_directories(folder);
        for (const std::string& file : files)
            std::filesystem::copy_file(file, folder / std::filesystem::path(file).filename());
        return folder.string();
    }

    OrvakTest::CTemporaryFolder m_temporary{"velmora-bundle"};
    const std::filesystem::path m_folder{m_temporary.Path()};
};
} // namespace

// A bundle the host cannot load or start ends the run before any output: status 1, and a message
// that names the folder or the module and what the loader or the plug-in answered.
TEST_F(BundleHost, RefusesWhatIsNoSoundBundle)
{
    const std::string notElf = (m_folder / "fake.so").string();
    std::ofstream(notElf) << "not a module\n";
    const struct
    {
        const char* name;
        std::vector<std::string> files;
        // Null: the folder is not made.
        bool made;
        std::string message;
    } cases[] = {
        {"missing", {}, false, "cannot open the plug-in bundle '"},
        {"empty", {}, true, "holds no plug-in module (a .so file)"},
        {"not a plug-in", {ORVAK_TEST_SHARING_MODULE}, true,
         "' is not a plug-in module: it lacks the entry points NewMachOPlugIn"},
        {"two modules", {ORVAK_TEST_SHARING_MODULE, ORVAK_TEST_PLUGIN_BUNDLE}, true, "holds more than one module"},
        {"not a module", {notElf}, true, "cannot load the plug-in module '"},
        // The dispatch tests' bundle offers no type until a test scripts it.
        {"no type", {ORVAK_TEST_PLUGIN_BUNDLE}, true, "': the plug-in offers no type"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = c.made ? MakeBundle(c.name, c.files) : (m_folder / c.name).string();
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunHost({"--csv", "--bundle", folder}, out, err), kExitFailure);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(folder), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

// The host's state file holds every chunk whole; a file cut anywhere, grown, or of another kind is
// refused with its name and gives no chunk.
TEST_F(BundleHost, StateFileKeepsEveryChunkAndRefusesDamage)
{
    std::vector<CBundleInstance::SChunk> chunks(2);
    chunks[0].id = 0x656C636B; // 'elck'
    chunks[0].bytes.assign(60, 0x11);
    chunks[1].id = 0x76656C6D; // 'velm'
    for (int i = 0; i < 200; ++i)
        chunks[1].bytes.push_back(static_cast<unsigned char>(i));
    const std::string path = (m_folder / "state.bin").string();
    std::string error;
    ASSERT_TRUE(WriteHostStateFile(path, chunks, error)) << error;
    std::vector<CBundleInstance::SChunk> read;
    ASSERT_TRUE(ReadHostStateFile(path, read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].id, chunks[i].id);
        EXPECT_EQ(read[i].bytes, chunks[i].bytes);
    }

    std::ifstream file(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string damaged = (m_folder / "damaged.bin").string();
    std::vector<std::string> variants;
    for (size_t length = 0; length < whole.size(); ++length)
        variants.push_back(whole.substr(0, length));
    variants.push_back(whole + "x");
    std::string huge = whole;
    huge[16] = '\x7F'; // the first chunk's byte count becomes enormous
    variants.push_back(huge);
    for (const std::string& variant : variants)
    {
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << variant;
        std::vector<CBundleInstance::SChunk> none;
        error.clear();
        EXPECT_FALSE(ReadHostStateFile(damaged, none, error)) << variant.size() << " bytes";
        EXPECT_NE(error.find("'" + damaged + "'"), std::string::npos) << error;
        EXPECT_TRUE(none.empty());
    }
    EXPECT_FALSE(ReadHostStateFile((m_folder / "missing.bin").string(), read, error));
    EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;
}

// The engine answers a token the plug-in sends on the main thread at once; one sent on the audio
// thread waits, unanswered, for the main thread between blocks. A queue that overflows counts what
// it lost instead of growing on the audio thread.
TEST(BundleEngine, AnswersAudioThreadTokensOnTheMainThread)
{
    CBundleEngine engine;
    std::vector<std::pair<int32_t, std::thread::id>> answered;
    engine.SetTokenAnswer([&answered](const SEngineToken& token) {
        // The token is packed: its value is read out, never bound.
        const int32_t value = token.payload.value;
        answered.emplace_back(value, std::this_thread::get_id());
    });
    SEngineToken token{};
    token.payload.value = 1;
    engine.OnToken(token);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].second, std::this_thread::get_id());

    std::thread audio([&engine] {
        SEngineToken sent{};
        for (int32_t i = 0; i < 1030; ++i)
        {
            sent.payload.value = 100 + i;
            engine.OnToken(sent);
        }
    });
    audio.join();
    EXPECT_EQ(answered.size(), 1u) << "nothing answered on the audio thread";
    engine.AnswerPendingTokens();
    ASSERT_EQ(answered.size(), 1u + 1024u);
    for (size_t i = 1; i < answered.size(); ++i)
    {
        EXPECT_EQ(answered[i].first, static_cast<int32_t>(100 + i - 1));
        EXPECT_EQ(answered[i].second, std::this_thread::get_id());
    }
    EXPECT_EQ(engine.GetLostTokenCount(), 6);
    engine.AnswerPendingTokens();
    EXPECT_EQ(answered.size(), 1u + 1024u) << "each token answered once";
}

// A plug-in that refuses to start, or whose instance cannot be made, ends the run with the host
// error it answered. The dispatch tests' bundle is scripted through its own hooks: the host's folder
// links to the very module the test opened, so both reach the same one.
TEST_F(BundleHost, EntryPointAndCreateProcessFailuresEndTheRun)
{
    void* module = dlopen(ORVAK_TEST_PLUGIN_BUNDLE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto* setScript = reinterpret_cast<PlugInTestBundleSetScript*>(dlsym(module, "PlugInTestBundle_SetScript"));
    ASSERT_NE(setScript, nullptr);
    const std::filesystem::path folder = m_folder / "scripted";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(ORVAK_TEST_PLUGIN_BUNDLE, folder / "plugin.so");

    PlugInTest::STestGroupScript script;
    const struct
    {
        PlugInTest::EFactory factory;
        int32_t createAnswer;
        const char* message;
    } cases[] = {
        {PlugInTest::EFactory::Null, 0, "refused to start: NewMachOPlugIn answered host error -7003"},
        {PlugInTest::EFactory::Product, -7777, "CreateProcess answered host error -7777"},
    };
    for (const auto& c : cases)
    {
        script = PlugInTest::STestGroupScript();
        script.factory = c.factory;
        script.createAnswer = c.createAnswer;
        setScript(&script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunHost({"--csv", "--bundle", folder.string()}, out, err), kExitFailure);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find((folder / "plugin.so").string()), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    setScript(nullptr);
    dlclose(module);
}
