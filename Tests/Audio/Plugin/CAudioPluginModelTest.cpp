/*
 * Checks the private and shared models that a plug-in instance loads when it is connected: their
 * lifetime, failure reports, saved state, events and threading. The fixture installs two loader
 * functions that record their calls and follow a script instead of parsing the file.
 * SetConnections starts the loads, which run on a loop thread while the caller waits, so the tests
 * can inspect the script once it returns. Problems go to the system log at once and to message
 * boxes when ReportFailedModelLoads is called. A file is reported once in the process, so tests
 * that count reports use file names of their own.
 */
#include "Orvak/Audio/Plugin/CAudioPluginModel.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Core/IDestroy.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Support/CountingCommand.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/SystemLogRecorder.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Orvak::Audio::Plugin::CAudioPluginModel;
using Orvak::Audio::Plugin::CGUIConnections;
using Orvak::Audio::Plugin::IPluginGUIConnections;
using Orvak::CoreUtilities::CMemMessageLog;
using Orvak::SkinEngine::ISkinModel;

namespace
{
// Where the instance finds its model files; the other paths are unknown.
class CModelTestPaths final : public Orvak::Audio::Plugin::IAudioPluginDataPath
{
public:
    [[nodiscard]] const char* GetModelFilePath() const override { return model.c_str(); }
    [[nodiscard]] const char* GetSharedModelFilePath() const override { return shared.c_str(); }
    [[nodiscard]] const char* GetManualFilePath() const override { return ""; }
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override { return ""; }
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetLegalFolderPath() const override { return ""; }

    // The getters return pointers into these strings, so a test assigns a new path before it
    // connects, not while a load is using the old one.
    std::string model;
    std::string shared;
};

// Owned by a model; tells when the model deleted it.
class CDeletionSensor final : public Orvak::Core::IDestroy
{
public:
    // The flag is shared with the test, which can therefore still read it after the model and this
    // sensor are gone.
    explicit CDeletionSensor(std::shared_ptr<std::atomic<bool>> deleted) : m_deleted(std::move(deleted)) {}
    ~CDeletionSensor() override { *m_deleted = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_deleted;
};

int CountThreads()
{
    // Linux lists one entry for each thread of the process in this folder, so the number of
    // entries is the number of threads.
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

bool ThreadExists(pid_t tid)
{
    // The entries are named by kernel thread id, which is why the loaders record gettid next to
    // the std::thread::id used for comparisons.
    return std::filesystem::exists("/proc/self/task/" + std::to_string(tid));
}

// What the loaders saw, and what they do: each load may add a persistent "gain" to the model, fire the
// commands it was given, log an error, or wait for the test.
struct SLoaderScript
{
    // The loaders hold this while they record a call. The tests read the records without it, after
    // the call that caused the load has returned or its thread was joined.
    std::mutex lock;
    std::vector<std::thread::id> threads;
    // Kernel id of the thread that ran the latest load, or 0 as long as no load has run.
    pid_t loopThread = 0;
    std::vector<std::string> paths;
    // One entry for each private load, null where there was no shared model to import from.
    std::vector<ISkinModel*> parents;
    // Entry n belongs to the nth private load and turns true when the model of that load is
    // deleted. The shared loads have a list of their own below.
    std::vector<std::shared_ptr<std::atomic<bool>>> privateDeleted;
    std::vector<std::shared_ptr<std::atomic<bool>>> sharedDeleted;
    int privateLoads = 0;
    int sharedLoads = 0;
    bool privateError = false;
    bool sharedError = false;
    bool privateWarning = false;
    // Errors "error 1", "error 2", ... the private load logs.
    int privateErrors = 0;
    bool fireCommands = false;
    const char* modelName = "";
    // Runs on the loading thread, after the gain was added and before errors or warnings are
    // logged.
    std::function<void()> duringPrivateLoad;
};

// The loaders are plain functions with no argument for test data, so they reach the running test's
// script through this pointer. It has to be set before any load runs.
SLoaderScript* g_script = nullptr;

void AddGain(ISkinModel& model)
{
    auto* gain = new Orvak::DataModel::Objects::CCaptureParam();
    gain->GetInfo().SetMax(1.0f);
    model.AddParam("gain", gain, 1, true);
    // The state and event tests depend on this mark: they expect the gain's value to be saved with
    // the model and a change of it to fire the model's events.
    model.MakePersistent("gain", true);
    model.SetEnabled(true);
}

Orvak::SkinEngine::CParamObject* FindGain(ISkinModel& model)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(model.GetObjects(), "gain", false);
}

// Returns true even after logging an error, so the log alone tells the caller of a failure. The
// tests expect one error to be enough to drop the model, while a warning leaves it in place.
bool LoadPrivate(const char* path, ISkinModel& model, const IPluginGUIConnections&, CMemMessageLog& log,
                 Orvak::Core::ICommand* changed, Orvak::Core::ICommand* stateChanged, ISkinModel* parent)
{
    SLoaderScript& script = *g_script;
    // The hook is copied under the lock and called after its release. It may wait for the test or
    // call into another model, and the script should not stay locked for that long.
    std::function<void()> during;
    {
        std::lock_guard<std::mutex> guard(script.lock);
        ++script.privateLoads;
        script.threads.push_back(std::this_thread::get_id());
        script.loopThread = static_cast<pid_t>(syscall(SYS_gettid));
        script.paths.emplace_back(path);
        script.parents.push_back(parent);
        auto deleted = std::make_shared<std::atomic<bool>>(false);
        script.privateDeleted.push_back(deleted);
        // The model owns the sensor from here on, so the flag turns true when the model goes,
        // whether it was dropped after an error, replaced or released with its instance.
        model.TakeOwnership(new CDeletionSensor(deleted));
        model.SetName(script.modelName);
        during = script.duringPrivateLoad;
    }
    AddGain(model);
    // The commands are executed inside the load, so their listeners run on the loop thread while
    // the connecting caller is still waiting.
    if (script.fireCommands)
    {
        changed->Execute();
        stateChanged->Execute();
    }
    if (during)
        during();
    if (script.privateError)
        log.Log(Orvak::Core::IMessageLog::kError, "broken", 0);
    if (script.privateWarning)
        log.Log(Orvak::Core::IMessageLog::kWarning, "cut short", 0);
    // Counts from 1, so privateErrors = 3 logs "error 1", "error 2" and "error 3", and 0 logs
    // nothing.
    for (int i = 1; i <= script.privateErrors; ++i)
        log.Log(Orvak::Core::IMessageLog::kError, ("error " + std::to_string(i)).c_str(), 0);
    return true;
}

// Runs no hook and fires no commands, so it can hold the lock from start to end. As with the
// private loader, an error is told through the log and the result stays true.
bool LoadShared(const char* path, ISkinModel& model, CMemMessageLog& log)
{
    SLoaderScript& script = *g_script;
    std::lock_guard<std::mutex> guard(script.lock);
    ++script.sharedLoads;
    script.threads.push_back(std::this_thread::get_id());
    script.loopThread = static_cast<pid_t>(syscall(SYS_gettid));
    script.paths.emplace_back(path);
    auto deleted = std::make_shared<std::atomic<bool>>(false);
    script.sharedDeleted.push_back(deleted);
    model.TakeOwnership(new CDeletionSensor(deleted));
    if (script.sharedError)
        log.Log(Orvak::Core::IMessageLog::kError, "broken", 0);
    return true;
}

// The parse reports, with the thread that showed each.
class CReportRecorder final : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Note(window, "error", text, title);
    }
    void ShowWarningMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Note(window, "warning", text, title);
    }
    void ShowInfoMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Note(window, "info", text, title);
    }

    std::vector<std::string> boxes;
    // Entry n is the thread that showed box n.
    std::vector<std::thread::id> threads;

private:
    // Joins the parts into one string to compare, such as "error owned|Skin Parsing Error|" and
    // the text. The word "owned" appears only if a window was given. There is no lock, so a test
    // that reports from another thread must join it before reading.
    void Note(Orvak::GUI::IWidget* window, const char* kind, const char* text, const char* title)
    {
        boxes.push_back(std::string(kind) + (window != nullptr ? " owned" : "") + "|" + title + "|" + text);
        threads.push_back(std::this_thread::get_id());
    }
};

class AudioPluginModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Orvak::SkinEngine::SetParsingReportPresenter(&reports);
        // HOME must be set. The folder made under it holds both model files and is removed again
        // in TearDown.
        const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "Model";
        std::filesystem::create_directories(folder);
        paths.model = (folder / "model.model").string();
        paths.shared = (folder / "shared.model").string();
        // The files need only exist: a missing one is never passed to a loader, and the scripted
        // loaders do not look at the content.
        std::ofstream(paths.model) << "<MODEL/>";
        std::ofstream(paths.shared) << "<MODEL/>";
        // Instances are connected with this one record, so a test that changes a path in it
        // redirects the next connection.
        record.filePaths = &paths;
        // The script and the shared cache are in place before the loaders are installed, and so
        // before a test makes its first model.
        g_script = &script;
        CAudioPluginModel::CreateSharedModelCache();
        Orvak::Audio::Plugin::SetPluginModelLoaders(&LoadPrivate, &LoadShared);
    }

    void TearDown() override
    {
        // The loaders are taken out first, since they use the script pointer that is cleared
        // further down.
        Orvak::Audio::Plugin::SetPluginModelLoaders(nullptr, nullptr);
        CAudioPluginModel::DestroySharedModelCache();
        // What a test's failed loads left for an editor goes with the test.
        Orvak::Audio::Plugin::ReportFailedModelLoads(nullptr);
        // Cleared only after the leftover reports were flushed, so that those still end in this
        // test's recorder.
        Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
        g_script = nullptr;
        std::filesystem::remove_all(std::filesystem::path(paths.model).parent_path());
    }

    // The loop thread that ran the last load has ended.
    bool LoopThreadIsGone() const
    {
        // The test for 0 matters: no thread has the id 0, so without it the poll would succeed
        // even if no load had ever run. Polling allows for a thread that takes a moment to
        // disappear from the list.
        return script.loopThread != 0 && OrvakTest::PollUntil([&] { return !ThreadExists(script.loopThread); });
    }

    CModelTestPaths paths;
    CGUIConnections record;
    SLoaderScript script;
    CReportRecorder reports;
    OrvakTest::CSystemLogRecorder systemLog;
};

// What the system's log says of a model file that failed to load.
std::string DamagedInstall(const std::string& path, const std::string& reason)
{
    return "The installation is damaged: its model file '" + path + "' could not be loaded (" + reason +
           "); the plug-in goes on without it. Please reinstall the software.";
}
} // namespace

TEST_F(AudioPluginModelTest, InstancesShareOneSharedModelUntilTheLastLetsGo)
{
    auto first = std::make_unique<CAudioPluginModel>();
    auto second = std::make_unique<CAudioPluginModel>();
    first->SetConnections(&record);
    second->SetConnections(&record);
    EXPECT_EQ(script.sharedLoads, 1) << "the shared file is read once per process";
    ASSERT_NE(first->GetSharedSkinModel(), nullptr);
    EXPECT_EQ(first->GetSharedSkinModel(), second->GetSharedSkinModel());
    EXPECT_EQ(script.parents, (std::vector<ISkinModel*>{first->GetSharedSkinModel(), first->GetSharedSkinModel()}))
        << "each private model imports from the shared one";
    EXPECT_NE(first->GetSkinModel(), second->GetSkinModel());

    // A null connection makes an instance let go of both models. Two instances hold the shared
    // one: after this only the second does, so the shared model stays, and destroying the second
    // deletes it together with its private model.
    first->SetConnections(nullptr);
    EXPECT_EQ(first->GetSharedSkinModel(), nullptr);
    EXPECT_EQ(first->GetSkinModel(), nullptr);
    EXPECT_TRUE(*script.privateDeleted[0]);
    EXPECT_FALSE(*script.sharedDeleted[0]) << "the second instance still uses it";
    first.reset();
    second.reset();
    EXPECT_TRUE(*script.sharedDeleted[0]);
    EXPECT_TRUE(*script.privateDeleted[1]);
    EXPECT_TRUE(LoopThreadIsGone()) << "the last model ends the loop thread";
}

TEST_F(AudioPluginModelTest, FailedLoadsLeaveNoModelAndTheNextInstanceTriesAgain)
{
    script.sharedError = true;
    script.privateError = true;
    CAudioPluginModel first;
    first.SetConnections(&record);
    EXPECT_EQ(first.GetSharedSkinModel(), nullptr);
    EXPECT_EQ(first.GetSkinModel(), nullptr);
    EXPECT_TRUE(*script.sharedDeleted[0]);
    EXPECT_TRUE(*script.privateDeleted[0]);

    // Without a model, saving succeeds and writes nothing, and loading succeeds too. A failed
    // model file must not make the host's save or restore fail.
    PluginTests::CRecordingWriteStream written;
    EXPECT_TRUE(first.Serialize(written));
    EXPECT_EQ(written.items, "");
    Orvak::Serialization::CMemDataObject empty;
    EXPECT_TRUE(first.DeSerialize(empty));

    script.sharedError = false;
    // The first instance is still alive and connected here, so the second load shows that a
    // failure is not kept even while an instance that met it exists. The private error stays on,
    // hence only the shared model is checked.
    CAudioPluginModel second;
    second.SetConnections(&record);
    EXPECT_EQ(script.sharedLoads, 2) << "a failed shared load is not cached";
    EXPECT_NE(second.GetSharedSkinModel(), nullptr);
}

// A model file that fails to load is kept for the editor, which reports it on its own thread: the load's
// log in one error box owned by the editor's widget, naming the file; once in the process for each file.
TEST_F(AudioPluginModelTest, AFailedLoadIsReportedOnceNamingItsFile)
{
    // Files of this test only: each file is reported once in the process.
    const std::filesystem::path folder = std::filesystem::path(paths.model).parent_path();
    paths.model = (folder / "reported-private.model").string();
    paths.shared = (folder / "reported-shared.model").string();
    std::ofstream(paths.model) << "<MODEL/>";
    std::ofstream(paths.shared) << "<MODEL/>";
    script.sharedError = true;
    script.privateError = true;
    // The box lists the load's own log first and the message about the installation after it. The
    // single error "broken" therefore appears twice, as a line and as the reason.
    const auto box = [](const std::string& path) {
        return "error owned|Skin Parsing Error|There were errors while parsing the skin:\n- error: broken\n- error: " +
               DamagedInstall(path, "broken");
    };
    CAudioPluginModel first;
    first.SetConnections(&record);
    EXPECT_EQ(first.GetSkinModel(), nullptr);
    EXPECT_TRUE(reports.boxes.empty()) << "nothing shown by the thread that connected";
    // The shared file comes first because it is loaded before the private model that imports from
    // it.
    EXPECT_EQ(systemLog.Messages(), (std::vector<std::string>{DamagedInstall(paths.shared, "broken"),
                                                              DamagedInstall(paths.model, "broken")}))
        << "said at once, where a run without an editor hears it";

    // This is only an address that is not null. It must be passed on and never used as a widget,
    // and the recorder does no more than compare it with null.
    static char ownerToken;
    auto* owner = reinterpret_cast<Orvak::GUI::IWidget*>(&ownerToken);
    // A thread of its own tells the two possibilities apart: the boxes must appear on the thread
    // that asks for the report, not on the one that connected.
    std::thread editor([owner] { Orvak::Audio::Plugin::ReportFailedModelLoads(owner); });
    editor.join();
    EXPECT_EQ(reports.boxes, (std::vector<std::string>{box(paths.shared), box(paths.model)}));
    EXPECT_EQ(reports.threads.size(), 2u);
    EXPECT_NE(reports.threads.front(), std::this_thread::get_id()) << "on the thread that asks";

    // Two more failed rounds with the same files make three private loads, yet the boxes and the
    // log messages must stay at two each.
    CAudioPluginModel second;
    second.SetConnections(&record);
    first.SetConnections(&record);
    Orvak::Audio::Plugin::ReportFailedModelLoads(owner);
    EXPECT_EQ(script.privateLoads, 3);
    EXPECT_EQ(reports.boxes.size(), 2u) << "told once";
    EXPECT_EQ(systemLog.Messages().size(), 2u) << "told once";
    // Searched for the two messages instead of compared as a whole, since the list belongs to the
    // process and may also hold failures of earlier tests.
    const std::vector<std::string> failures = Orvak::Audio::Plugin::GetFailedModelLoads();
    for (const std::string& path : {paths.shared, paths.model})
        EXPECT_NE(std::find(failures.begin(), failures.end(), DamagedInstall(path, "broken")), failures.end())
            << "kept for an editor left without a skin";
}

// A damaged file may log many errors: the message names the first few and counts the rest.
TEST_F(AudioPluginModelTest, AFailedLoadSaysItsFirstErrorsAndCountsTheRest)
{
    const std::filesystem::path folder = std::filesystem::path(paths.model).parent_path();
    // Up to three errors are written out, joined by spaces, and the rest are counted: 4 errors
    // leave 4 - 3 = 1 more, and 9 leave 6.
    const struct
    {
        int errors;
        const char* reason;
    } cases[] = {
        {1, "error 1"},
        {3, "error 1 error 2 error 3"},
        {4, "error 1 error 2 error 3 (and 1 more)"},
        {9, "error 1 error 2 error 3 (and 6 more)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.errors);
        // A file of its own for each: a file is reported once in the process.
        paths.model = (folder / ("errors-" + std::to_string(c.errors) + ".model")).string();
        std::ofstream(paths.model) << "<MODEL/>";
        script.privateErrors = c.errors;
        // The recorder collects over all the cases, so each one measures from here and expects
        // exactly one new message.
        const size_t before = systemLog.Messages().size();
        CAudioPluginModel model;
        model.SetConnections(&record);
        EXPECT_EQ(model.GetSkinModel(), nullptr);
        const std::vector<std::string> said = systemLog.Messages();
        // An assertion that ends the test, because back() below needs a message to be there.
        ASSERT_EQ(said.size(), before + 1);
        EXPECT_EQ(said.back(), DamagedInstall(paths.model, c.reason));
    }
}

// A model file is part of the install: a name in the folder that cannot be opened (a link in a loop, a
// link to nothing) is a damaged install, said naming the file and why, without the reader being asked;
// a file that is not there at all is no error.
TEST_F(AudioPluginModelTest, AModelFileThatCannotBeOpenedIsADamagedInstall)
{
    const std::filesystem::path folder = std::filesystem::path(paths.model).parent_path();
    // With the shared file gone, which is no error, any message must come from the private file.
    std::filesystem::remove(paths.shared);
    const struct
    {
        const char* name;
        // Puts the entry in the folder. The first link points at itself, the second at a name that
        // does not exist, and the last case creates nothing. Opening either of the last two fails
        // with the same system error, so only the presence of the name in the folder separates a
        // damaged install from a missing file.
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"loop.model", [](const std::filesystem::path& path) { std::filesystem::create_symlink(path, path); },
         "Too many levels of symbolic links"},
        {"dangling.model",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink(path.string() + ".gone", path); },
         "No such file or directory"},
        {"missing.model", [](const std::filesystem::path&) {}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / c.name;
        c.make(path);
        paths.model = path.string();
        const std::vector<std::string> before = systemLog.Messages();
        CAudioPluginModel model;
        model.SetConnections(&record);
        EXPECT_EQ(model.GetSkinModel(), nullptr);
        EXPECT_EQ(script.privateLoads, 0) << "nothing there to read";
        std::vector<std::string> said = systemLog.Messages();
        // Drops the messages of earlier cases and keeps what this case added.
        said.erase(said.begin(), said.begin() + static_cast<std::ptrdiff_t>(before.size()));
        // A null reason means that silence is expected. Its front() is evaluated only if the check
        // fails, and then there is an element. In the other cases the path appears twice in the
        // message, as the file's name and again at the start of the reason.
        if (c.reason == nullptr)
            EXPECT_TRUE(said.empty()) << said.front();
        else
            EXPECT_EQ(said, (std::vector<std::string>{DamagedInstall(path.string(), path.string() + ": " + c.reason)}));
    }
}

// A file that loads with warnings (a collection cut short, objects left out) gives its model, and the
// warnings are said as a skin's are: once in the system's log, once in the editor's warning box.
TEST_F(AudioPluginModelTest, AModelLoadedWithWarningsIsKeptAndTheWarningsAreSaid)
{
    const std::filesystem::path folder = std::filesystem::path(paths.model).parent_path();
    paths.model = (folder / "warned.model").string();
    std::ofstream(paths.model) << "<MODEL/>";
    script.privateWarning = true;
    const std::string said = "The installation's model file '" + paths.model +
                             "' was read with warnings; the plug-in goes on with what it made of it: cut short";
    CAudioPluginModel first;
    first.SetConnections(&record);
    // The second instance reads the same file and meets the same warning, but the log must still
    // hold one message.
    CAudioPluginModel second;
    second.SetConnections(&record);
    EXPECT_NE(first.GetSkinModel(), nullptr);
    EXPECT_NE(second.GetSkinModel(), nullptr);
    EXPECT_EQ(systemLog.Messages(), (std::vector<std::string>{said})) << "once in the process";

    // Reported without a window, so the recorded box starts with "warning" and not "warning
    // owned".
    Orvak::Audio::Plugin::ReportFailedModelLoads(nullptr);
    EXPECT_EQ(reports.boxes, (std::vector<std::string>{"warning|Skin Parsing Warning|There were warnings while "
                                                        "parsing the skin:\n- warning: cut short\n- warning: " +
                                                        said}));
}

TEST_F(AudioPluginModelTest, MissingFilesGiveNoModel)
{
    std::filesystem::remove(paths.shared);
    CAudioPluginModel model;
    model.SetConnections(&record);
    EXPECT_EQ(script.sharedLoads, 0);
    EXPECT_EQ(model.GetSharedSkinModel(), nullptr);
    ASSERT_NE(model.GetSkinModel(), nullptr);
    EXPECT_EQ(script.parents, (std::vector<ISkinModel*>{nullptr})) << "no parent without a shared model";

    // The same instance connects again after its file was removed. It must drop the model it had
    // and not keep the old one.
    std::filesystem::remove(paths.model);
    model.SetConnections(&record);
    EXPECT_EQ(model.GetSkinModel(), nullptr);
    EXPECT_TRUE(*script.privateDeleted[0]);

    CAudioPluginModel disconnected;
    // Starts with a text, so that the empty result shows the call cleared it.
    Orvak::Core::CCharString path("x");
    disconnected.GetModelFilePath(path);
    EXPECT_STREQ(path.GetString(), "");
}

TEST_F(AudioPluginModelTest, ConnectingAgainReloadsThePrivateModelOnly)
{
    CAudioPluginModel model;
    model.SetConnections(&record);
    ISkinModel* shared = model.GetSharedSkinModel();
    model.SetConnections(&record);
    EXPECT_EQ(script.privateLoads, 2);
    EXPECT_EQ(script.sharedLoads, 1);
    EXPECT_TRUE(*script.privateDeleted[0]) << "the first private model was replaced";
    EXPECT_FALSE(*script.privateDeleted[1]);
    // Equal pointers alone could come from a reused address. Together with the load count of 1
    // they show that the model was kept.
    EXPECT_EQ(model.GetSharedSkinModel(), shared);
}

// The private model's state sits under its name, or "model" for a nameless one; reading a stream
// without that item changes nothing.
TEST_F(AudioPluginModelTest, StateIsOneItemNamedAfterTheModel)
{
    struct SCase
    {
        const char* name;
        const char* key;
    };
    for (const SCase& c : {SCase{"", "model"}, SCase{"plug", "plug"}})
    {
        SCOPED_TRACE(c.key);
        script.modelName = c.name;
        CAudioPluginModel model;
        model.SetConnections(&record);
        ISkinModel* skinModel = model.GetSkinModel();
        ASSERT_NE(skinModel, nullptr);
        auto& gain = *FindGain(*skinModel);

        Orvak::Serialization::CMemDataObject state;
        // Saves 0.25, moves on to 0.75, and then expects the empty stream to leave 0.75 and the
        // saved one to bring 0.25 back. Both numbers are exact in binary, so they can be compared
        // with ==.
        gain.SetValue(0.25f);
        EXPECT_TRUE(model.Serialize(state));
        EXPECT_EQ(state.GetItemCount(), 1);
        EXPECT_TRUE(Orvak::Serialization::HasObjectItem(state, c.key)) << "the state item is named " << c.key;

        gain.SetValue(0.75f);
        Orvak::Serialization::CMemDataObject empty;
        EXPECT_TRUE(model.DeSerialize(empty));
        EXPECT_EQ(gain.GetValue(), 0.75f) << "a missing item leaves the state";
        EXPECT_TRUE(model.DeSerialize(state));
        EXPECT_EQ(gain.GetValue(), 0.25f);
    }
}

TEST_F(AudioPluginModelTest, AllModelWorkRunsOnOneLoopThreadThatOnlyAUserStarts)
{
    {
        // A thread of an earlier test may still be ending, never starting.
        const int before = CountThreads();
        CAudioPluginModel idle;
        PluginTests::CRecordingWriteStream written;
        EXPECT_TRUE(idle.Serialize(written));
        idle.SetConnections(nullptr);
        EXPECT_LE(CountThreads(), before) << "a model with nothing to do starts no thread";
    }

    CAudioPluginModel first;
    CAudioPluginModel second;
    // A call made on the loop thread itself runs at once instead of waiting for itself.
    std::string nested;
    // The hook runs in both private loads. During the first one, the first instance has no model
    // yet and the hook returns. During the second, it saves the first model from the loop thread,
    // which would never finish if the call queued itself and waited.
    script.duringPrivateLoad = [&] {
        if (first.GetSkinModel() == nullptr)
            return;
        PluginTests::CRecordingWriteStream written;
        first.Serialize(written);
        nested = written.items;
    };
    first.SetConnections(&record);
    EXPECT_TRUE(ThreadExists(script.loopThread));
    second.SetConnections(&record);
    EXPECT_NE(nested, "") << "the first model's state was written from inside the second's load";

    // Three loads are expected: the shared file and the private one for the first instance, then
    // only the private one for the second, which finds the shared model already loaded.
    ASSERT_EQ(script.threads.size(), 3u);
    EXPECT_NE(script.threads[0], std::this_thread::get_id());
    EXPECT_EQ(script.threads[1], script.threads[0]);
    EXPECT_EQ(script.threads[2], script.threads[0]) << "one loop thread for every model";
}

// A persistent object of either model changing: changed, then state changed, on the thread that made
// the change, here the loop thread.
TEST_F(AudioPluginModelTest, PersistentChangesFireChangedThenStateChanged)
{
    CAudioPluginModel model;
    model.SetConnections(&record);
    std::mutex lock;
    std::string trace;
    std::vector<std::thread::id> threads;
    OrvakTest::CCountingCommand changed([&] {
        std::lock_guard<std::mutex> guard(lock);
        trace += 'c';
        threads.push_back(std::this_thread::get_id());
    });
    OrvakTest::CCountingCommand stateChanged([&] {
        std::lock_guard<std::mutex> guard(lock);
        trace += 's';
    });
    // Added after the load, so the trace holds nothing but the change made below.
    model.GetChangedEventProvider().AddListener(changed);
    model.GetStateChangedEventProvider().AddListener(stateChanged);

    auto& gain = *FindGain(*model.GetSkinModel());
    // Acquires the loop thread that the models themselves use. The comparison with the loader's
    // thread further down confirms that it is the same one.
    Orvak::Core::TSingletonInstance<Orvak::System::CMessageLoopThread, Orvak::System::CCriticalSection> loop;
    OrvakTest::CCountingCommand change([&] { gain.SetValue(0.5f); });
    // Waits until the command has run. Both the command and the trace are locals of this test, so
    // they must not be used after it moves on.
    ASSERT_TRUE(loop.Acquire()->InvokeAndWait(&change, false));
    EXPECT_EQ(trace, "cs");
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], script.threads[0]);

    // The listeners are declared after the model and so are destroyed before it. They are removed
    // first, so that the model does not keep references to them.
    model.GetChangedEventProvider().RemoveListener(changed);
    model.GetStateChangedEventProvider().RemoveListener(stateChanged);
}

// The events fire on the loop thread while the connecting caller waits; a listener that only posts its
// work to its own thread lets the caller go.
TEST_F(AudioPluginModelTest, ListenerPostingToItsThreadDoesNotBlockTheWaitingCaller)
{
    script.fireCommands = true;
    CAudioPluginModel model;
    OrvakTest::CFakeThreadInvoker mainThread;
    int ran = 0;
    // Runs on the loop thread but only queues the counting. A listener that waited here for the
    // test's thread would never return, as that thread is itself waiting in SetConnections.
    OrvakTest::CCountingCommand post([&] { mainThread.Post(new OrvakTest::CCountingCommand([&] { ++ran; }), true); });
    model.GetChangedEventProvider().AddListener(post);
    model.SetConnections(&record);
    // The queue is emptied on the test's own thread after the connection returned, so the plain
    // int needs no lock. One item is expected, not two, because only the changed event has a
    // listener.
    EXPECT_EQ(mainThread.RunQueued(), 1);
    EXPECT_EQ(ran, 1);
    model.GetChangedEventProvider().RemoveListener(post);
}

// One instance goes while another's load runs on the loop thread: the destruction waits its turn and
// nothing runs on a destroyed model.
TEST_F(AudioPluginModelTest, DestroyingOneInstanceDuringAnothersLoadIsSafe)
{
    auto first = std::make_unique<CAudioPluginModel>();
    first->SetConnections(&record);

    std::atomic<bool> loading{false};
    std::atomic<bool> release{false};
    // Set after the first instance has loaded, so only the second instance's load is held until
    // the test releases it.
    script.duringPrivateLoad = [&] {
        loading = true;
        while (!release)
            std::this_thread::yield();
    };
    CAudioPluginModel second;
    // Connecting blocks until the load ends, so it needs a thread of its own. Once loading is
    // true, the loop thread is known to be inside the load.
    std::thread connecting([&] { second.SetConnections(&record); });
    ASSERT_TRUE(OrvakTest::PollUntil([&] { return loading.load(); }));
    OrvakTest::CBlockingProbe probe;
    std::thread destroying([&] {
        // Called right before the reset, so that the wait below concerns the destruction and not
        // the start of the thread.
        probe.Arrive();
        first.reset();
    });
    EXPECT_TRUE(probe.WaitUntilBlocked());
    // Has to come before the joins: both threads wait for the load, which ends only after this.
    release = true;
    connecting.join();
    destroying.join();
    // Entry 0 is the first instance's model. It is read after the join, when the destruction has
    // finished.
    EXPECT_TRUE(*script.privateDeleted[0]);
    EXPECT_NE(second.GetSkinModel(), nullptr);
}
