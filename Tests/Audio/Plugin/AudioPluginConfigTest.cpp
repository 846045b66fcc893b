/*
 * Checks where a plug-in finds its data and settings files, when the folders for them are made,
 * and how the shared configuration is set up. One group of tests loads a copy of a module under a
 * chosen file name and asks it for its paths through functions looked up by name; the others use
 * the folder functions, path classes and configuration linked into the test. User paths start from
 * HOME or XDG_CONFIG_HOME, so a test that swaps these variables does it before building the
 * objects whose paths depend on them.
 */
#include "Audio/Plugin/PluginTestSupport.h"
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"
#include "Support/CScopedEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Orvak::Audio::Plugin;
using Orvak::Containers::TDynamicCollection;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using OrvakTest::CScopedEnvironment;
namespace fs = std::filesystem;

namespace
{
using CInfos = TDynamicCollection<CParamInfo, IConstParamInfo>;

// getenv returns null for an unset variable and a path cannot be built from null, so HOME must be
// set whenever this is called.
fs::path Home()
{
    return fs::path(std::getenv("HOME"));
}

unsigned Mode(const fs::path& path)
{
    struct stat info{};
    // A path that cannot be examined gives 0 and so cannot pass for 0700. The mask drops the file
    // type and leaves the nine permission bits.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

// The module of the plug-in framework, copied as "My.Plugin.x" and loaded.
class PluginModuleTest : public ::testing::Test
{
protected:
    using GetPaths = void (*)(const char* paths[7]);
    using GetConfig = const void* (*)();

    void SetUp() override
    {
        m_folder = Home() / "bundle";
        fs::create_directories(m_folder);
        m_file = m_folder / "My.Plugin.x";
        // Overwriting lets the tests of this fixture share one folder, whatever an earlier one
        // left there.
        fs::copy_file(ORVAK_TEST_PATHS_MODULE, m_file, fs::copy_options::overwrite_existing);
        // RTLD_NOW resolves the module's functions here, so a missing one shows in the assertion
        // below and not at some later call.
        m_module = dlopen(m_file.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
    }

    void TearDown() override
    {
        // TearDown runs even after a fatal failure in SetUp, when there may be no handle to close.
        if (m_module)
            dlclose(m_module);
    }

    template <class F>
    F Find(const char* name)
    {
        // An unknown name gives null, which the tests check before they call. The cast checks
        // nothing, so F has to match the exported function's signature.
        return reinterpret_cast<F>(dlsym(m_module, name));
    }

    fs::path m_folder;
    fs::path m_file;
    void* m_module = nullptr;
};

TEST_F(PluginModuleTest, PathsFollowTheModuleFileName)
{
    const auto getPaths = Find<GetPaths>("PathsModuleGetPaths");
    ASSERT_NE(getPaths, nullptr);
    const char* paths[7] = {};
    getPaths(paths);

    // Just the last extension is cut off: "My.Plugin.x" gives "My.Plugin", which names the shared
    // folder beside the module (with " data" added) and the user's folder below the preferences.
    const std::string shared = (m_folder / "My.Plugin data").string();
    const fs::path preferences = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Preferences";
    const fs::path user = preferences / "Velmora Audio" / "My.Plugin";
    const std::string expected[7] = {
        shared + "/Model/model.model",       shared + "/Model/shared.model",    shared + "/manual.pdf",
        (user / "global.pref").string(),     shared + "/Skins/default.xml",     shared + "/Presets/factory.presets",
        shared + "/Legal",
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(paths[i], expected[i]) << "path " << i;

    EXPECT_FALSE(fs::exists(user)) << "made when the settings are first saved";
}

TEST_F(PluginModuleTest, EveryUserSharesOneConfiguration)
{
    const auto getConfig = Find<GetConfig>("PathsModuleGetConfig");
    const auto getPaths = Find<GetPaths>("PathsModuleGetPaths");
    ASSERT_NE(getConfig, nullptr);
    ASSERT_NE(getPaths, nullptr);
    EXPECT_EQ(getConfig(), getConfig());
    const char* first[7] = {};
    const char* second[7] = {};
    getPaths(first);
    getPaths(second);
    // These are pointers, so an equal text at another address would fail.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(first[i], second[i]) << "the same texts of the same object";
}

TEST(PluginDataFolders, CreateFolderPathMakesEveryLevelAndToleratesWhatIsThere)
{
    const fs::path base = Home() / "created" / "deeper";
    EXPECT_EQ(PluginTests::TakeText(CreateFolderPath(base.c_str(), "Maker", "Name")), (base / "Maker" / "Name").string());
    for (const fs::path& level : {Home() / "created", base, base / "Maker", base / "Maker" / "Name"})
        EXPECT_EQ(Mode(level), 0700u) << level;
    EXPECT_EQ(PluginTests::TakeText(CreateFolderPath(base.c_str(), "Maker", "Name")), (base / "Maker" / "Name").string())
        << "folders that exist are fine";

    // A plain file stands where the folder "File" would have to go, so "Name" cannot be made below
    // it; the full path is returned all the same.
    std::ofstream(base / "File") << "x";
    EXPECT_EQ(PluginTests::TakeText(CreateFolderPath(base.c_str(), "File", "Name")), (base / "File" / "Name").string())
        << "a failure is left to whoever writes there";
}

// Finding where the settings live makes nothing: the folder comes with the first save of a change.
TEST(PluginDataFolders, SettingsFolderIsMadeOnlyWhenSettingsAreSaved)
{
    const fs::path config = Home() / "fresh-config";
    CScopedEnvironment fresh("XDG_CONFIG_HOME", config.c_str());
    const CAudioPluginDllFilePaths paths;
    const fs::path file(paths.GetGlobalSettingsFilePath());
    // Fatal, because the loop at the end climbs from the file until it meets Home() and would not
    // end for a file outside it.
    ASSERT_EQ(file.string().rfind(config.string(), 0), 0u) << file;
    EXPECT_FALSE(fs::exists(config));
    CAudioPluginDefaultSettings settings(&paths);
    settings.Load();
    EXPECT_FALSE(fs::exists(config));
    // 20 differs from the factory rate of 50; without a change Save would write nothing.
    settings.SetOutputRefreshRate(20.0);
    settings.Save();
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (fs::path level = file.parent_path(); level != Home(); level = level.parent_path())
        EXPECT_EQ(Mode(level), 0700u) << level;
}

TEST(PluginDataFolders, WithoutAPreferencesFolderTheSettingsPathStaysEmpty)
{
    CScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
    CScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(PluginTests::TakeText(GetUserDataFolder("Velmora Audio")), "(null)");
    const CAudioPluginDllFilePaths paths;
    EXPECT_STREQ(paths.GetGlobalSettingsFilePath(), "");
    // The shared data folder does not depend on the two variables, so the paths below it are still
    // complete.
    EXPECT_EQ(std::string(paths.GetLegalFolderPath()), PluginTests::TakeText(GetSharedDataFolder()) + "/Legal");
}

class CTestConfigPaths final : public CAudioPluginFilePathsBase
{
public:
    CTestConfigPaths() { m_globalSettingsFile = (Home() / "config-test.pref").c_str(); }
};

// Parameter i ranges over [0, i + 1], so the maximum tells which parameter an element was made
// from.
CInfos MakeConfigInfos(int count)
{
    CInfos infos(count);
    for (int i = 0; i < count; ++i)
        infos.GetElements()[i] = CParamInfo(2, 0.0f, float(i + 1), 0.0f, "p", "", "", nullptr, 1);
    return infos;
}

TEST(AudioPluginConfig, OnlyTheFirstInitializeSizesAndLoads)
{
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Initialize reads it.
    std::ofstream(Home() / "config-test.pref")
        << "<GlobalSettings><version>3</version><outputRefreshRate>33</outputRefreshRate></GlobalSettings>";
    TAudioPluginConfig<CTestConfigPaths> config;
    EXPECT_EQ(&config.GetDefaultSettings(), &config.GetDefaultSettings());
    EXPECT_EQ(config.GetDefaultSettings().GetOutputRefreshRate(), 50.0) << "nothing is loaded before";

    const CInfos inputs = MakeConfigInfos(2);
    config.Initialize(&inputs, nullptr);
    EXPECT_EQ(config.GetDefaultSettings().GetOutputRefreshRate(), 33.0);

    config.GetDefaultSettings().SetOutputRefreshRate(40.0);
    const CInfos more = MakeConfigInfos(4);
    config.Initialize(&more, &more);
    EXPECT_EQ(config.GetDefaultSettings().GetOutputRefreshRate(), 40.0) << "not loaded again";

    // The copy is larger than the two inputs of the first Initialize. Element 1 receives number 1
    // and maximum 1 + 1 = 2, while the 99 in element 2 would be overwritten if the second call,
    // with four inputs, had resized the list.
    CMIDICCSettings copy(4);
    copy.GetItem(2).SetNumber(99);
    config.GetDefaultSettings().GetMIDIInputSettings(copy);
    EXPECT_EQ(copy.GetItem(1).GetNumber(), 1);
    EXPECT_EQ(copy.GetItem(1).GetMax(), 2.0f);
    EXPECT_EQ(copy.GetItem(2).GetNumber(), 99) << "the first lists fixed the sizes";
    // A new automation element is enabled, whereas factory settings have it off, so one still
    // enabled shows that nothing was copied.
    CAutomationSettings automation(1);
    config.GetDefaultSettings().GetAutomationOutputSettings(automation);
    EXPECT_TRUE(automation.GetItem(0).IsEnabled()) << "no outputs: nothing copied out";
}

TEST(AudioPluginConfig, TheModuleConfigurationIsOneObject)
{
    IAudioPluginStaticSettings& config = GetAudioPluginConfig();
    EXPECT_EQ(&config, &GetAudioPluginConfig());
    EXPECT_EQ(&config.GetFilePaths(), &GetAudioPluginConfig().GetFilePaths());
    char* skin = nullptr;
    config.GetDefaultSettings().GetDefaultSkinFile(skin);
    EXPECT_EQ(PluginTests::TakeText(skin), config.GetFilePaths().GetDefaultSkinFilePath());
}
} // namespace
