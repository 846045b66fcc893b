#include "Orvak/Audio/Plugin/CAudioPluginModel.h"

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/System/LogSystemMessage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include <utility>

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr const char* kUnnamedModelKey = "model";
constexpr size_t kSharedModelCacheBuckets = 193;

// A shared model and the number of plug-in models using it.
struct SSharedModel
{
    SkinEngine::ISkinModel* model;
    int users;
};

// Keyed by the model file's path, compared exactly. Only the loop thread touches it, and the module's
// start and stop, when no plug-in model exists.
using CSharedModelCache = std::unordered_map<std::string, SSharedModel>;
CSharedModelCache* g_sharedModels = nullptr;

struct SLoaders
{
    std::mutex lock;
    PluginModelLoader pluginModel;
    ModelFileLoader modelFile;
};

SLoaders& Loaders()
{
    static SLoaders loaders;
    return loaders;
}

PluginModelLoader GetPluginModelLoader()
{
    SLoaders& loaders = Loaders();
    std::lock_guard<std::mutex> guard(loaders.lock);
    return loaders.pluginModel;
}

ModelFileLoader GetModelFileLoader()
{
    SLoaders& loaders = Loaders();
    std::lock_guard<std::mutex> guard(loaders.lock);
    return loaders.modelFile;
}

bool HasMessages(const CoreUtilities::CMemMessageLog& log, int kind)
{
    return log.GetMessagesCount(kind) > 0;
}

// A model file to load: a path that is set and names something in its folder. What is there but
// cannot be opened (a link that leads nowhere or round in a loop) is part of the install all the same:
// its load fails and says why, where a file that is not there at all is no error.
bool IsModelFile(const Core::CCharString& path)
{
    struct stat entry{};
    return path.GetLength() > 0 && lstat(path.GetString(), &entry) == 0;
}

// Logs why the file cannot be opened at all, naming it; false when it can be.
bool LogIfUnopenable(const char* path, CoreUtilities::CMemMessageLog& log)
{
    struct stat target{};
    if (stat(path, &target) == 0)
        return false;
    log.Log(Core::IMessageLog::kError, (std::string(path) + ": " + std::strerror(errno)).c_str(), 0);
    return true;
}

// What a load logged of its own: the last words a parse adds to a failure only repeat it.
bool IsOwnMessage(const CoreUtilities::CMemMessageLog::SLogEntry& entry, int kind)
{
    return entry.kind == kind && std::strcmp(entry.text.GetString(), SkinEngine::CSkinModelFactory::kParsingFailed) != 0;
}

// The first few messages of the kind, joined; "and N more" past them.
std::string Summary(const CoreUtilities::CMemMessageLog& log, int kind)
{
    constexpr int kMaxSummarized = 3;
    const CoreUtilities::CMemMessageLog::CEntries& entries = log.GetEntries();
    std::string summary;
    int found = 0;
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        if (!IsOwnMessage(entries[i], kind))
            continue;
        if (found++ < kMaxSummarized)
            summary += (summary.empty() ? "" : " ") + std::string(entries[i].text.GetString());
    }
    if (found > kMaxSummarized)
        summary += " (and " + std::to_string(found - kMaxSummarized) + " more)";
    return summary;
}

// The reports of model files of the install that failed, or loaded with warnings, that no editor has
// shown yet. A file is reported once in the process, not for every instance that finds it: it is
// written to the system's log at once, where a run without an editor tells it too, and shown by the
// next editor that loads a skin.
struct SModelReports
{
    std::mutex lock;
    std::set<std::string> files;
    std::vector<std::unique_ptr<CoreUtilities::CMemMessageLog>> unreported;
    std::vector<std::string> failures;
};

SModelReports& ModelReports()
{
    static SModelReports reports;
    return reports;
}

void KeepReport(const char* path, std::unique_ptr<CoreUtilities::CMemMessageLog> log, int kind,
                const std::string& message)
{
    SModelReports& reports = ModelReports();
    {
        std::lock_guard<std::mutex> guard(reports.lock);
        if (!reports.files.insert(path).second)
            return;
        log->Log(kind, message.c_str(), 0);
        reports.unreported.push_back(std::move(log));
        if (kind == Core::IMessageLog::kError)
            reports.failures.push_back(message);
    }
    System::LogSystemMessage(message.c_str());
}

void KeepFailedLoad(const char* path, std::unique_ptr<CoreUtilities::CMemMessageLog> log)
{
    std::string reason = Summary(*log, Core::IMessageLog::kError);
    KeepReport(path, std::move(log), Core::IMessageLog::kError,
               "The installation is damaged: its model file '" + std::string(path) + "' could not be loaded (" +
                   (reason.empty() ? "no reason given" : reason) +
                   "); the plug-in goes on without it. Please reinstall the software.");
}

// A load that logged warnings only: the model is used, made of what the file could make (a collection
// held short, objects left out), which is said as the cuts of a skin are.
void KeepWarnedLoad(const char* path, std::unique_ptr<CoreUtilities::CMemMessageLog> log)
{
    std::string warnings = Summary(*log, Core::IMessageLog::kWarning);
    KeepReport(path, std::move(log), Core::IMessageLog::kWarning,
               "The installation's model file '" + std::string(path) +
                   "' was read with warnings; the plug-in goes on with what it made of it: " + warnings);
}

// Keeps what a load said, when it said anything the user must hear; true when the load failed.
bool KeepLoadReport(const char* path, std::unique_ptr<CoreUtilities::CMemMessageLog>& log)
{
    if (HasMessages(*log, Core::IMessageLog::kError))
    {
        KeepFailedLoad(path, std::move(log));
        return true;
    }
    if (HasMessages(*log, Core::IMessageLog::kWarning))
        KeepWarnedLoad(path, std::move(log));
    return false;
}

// Takes one user off the entry; the last one deletes the model and the entry.
void ReleaseSharedModel(CSharedModelCache::iterator entry)
{
    if (--entry->second.users > 0)
        return;
    delete entry->second.model;
    g_sharedModels->erase(entry);
}
} // namespace

void ReportFailedModelLoads(GUI::IWidget* owner)
{
    std::vector<std::unique_ptr<CoreUtilities::CMemMessageLog>> logs;
    {
        SModelReports& reports = ModelReports();
        std::lock_guard<std::mutex> guard(reports.lock);
        logs.swap(reports.unreported);
    }
    for (const std::unique_ptr<CoreUtilities::CMemMessageLog>& log : logs)
        SkinEngine::ReportParsingLog(log.get(), owner, true, false);
}

std::vector<std::string> GetFailedModelLoads()
{
    SModelReports& reports = ModelReports();
    std::lock_guard<std::mutex> guard(reports.lock);
    return reports.failures;
}

void SetPluginModelLoaders(PluginModelLoader pluginModelLoader, ModelFileLoader sharedModelLoader)
{
    SLoaders& loaders = Loaders();
    std::lock_guard<std::mutex> guard(loaders.lock);
    loaders.pluginModel = std::move(pluginModelLoader);
    loaders.modelFile = std::move(sharedModelLoader);
}

CAudioPluginModel::CAudioPluginModel() = default;

CAudioPluginModel::~CAudioPluginModel()
{
    if (m_skinModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadModel);
    if (m_sharedSkinModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadSharedModel);
}

bool CAudioPluginModel::CreateSharedModelCache()
{
    if (g_sharedModels == nullptr)
        g_sharedModels = new CSharedModelCache(kSharedModelCacheBuckets);
    return true;
}

void CAudioPluginModel::DestroySharedModelCache()
{
    // Every plug-in model has released its shared model by now; a model left over belongs to an instance
    // that outlives the module and is not deleted from here, off its thread.
    delete g_sharedModels;
    g_sharedModels = nullptr;
}

void CAudioPluginModel::RunOnLoop(Core::ICommand& work) const
{
    System::CMessageLoopThread* loop = m_loopThread.Acquire();
    loop->InvokeAndWait(&work, false);
}

void CAudioPluginModel::RunOnLoop(void (CAudioPluginModel::*work)())
{
    Core::TCommand<CAudioPluginModel> command(this, work);
    RunOnLoop(command);
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_connections.GetFilePaths();
    path = paths != nullptr ? paths->GetModelFilePath() : "";
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_connections.GetFilePaths();
    path = paths != nullptr ? paths->GetSharedModelFilePath() : "";
}

void CAudioPluginModel::SetConnections(const IPluginGUIConnections* connections)
{
    if (connections != nullptr)
    {
        m_connections.Assign(*connections);
        EnsureSharedModel();
        ReloadModel();
        return;
    }
    m_connections.Clear();
    if (m_skinModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadModel);
    if (m_sharedSkinModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadSharedModel);
}

void CAudioPluginModel::EnsureSharedModel()
{
    if (m_sharedSkinModel != nullptr)
        return;
    Core::CCharString path;
    GetSharedModelFilePath(path);
    if (IsModelFile(path))
        RunOnLoop(&CAudioPluginModel::LoadSharedModel);
}

void CAudioPluginModel::ReloadModel()
{
    if (m_skinModel != nullptr)
        RunOnLoop(&CAudioPluginModel::UnloadModel);
    Core::CCharString path;
    GetModelFilePath(path);
    if (IsModelFile(path))
        RunOnLoop(&CAudioPluginModel::LoadModel);
}

SkinEngine::CSkinModel* CAudioPluginModel::CreateSkinModel()
{
    System::CMessageLoopThread* loop = m_loopThread.GetInstance();
    return new SkinEngine::CSkinModel(&loop->GetTimerSerializer(), loop, nullptr);
}

void CAudioPluginModel::Attach(SkinEngine::ISkinModel& model)
{
    model.GetPersistentChangedEventProvider().AddListener(m_changedCommand);
    model.GetPersistentNotifyEventProvider().AddListener(m_stateChangedCommand);
}

void CAudioPluginModel::Detach(SkinEngine::ISkinModel& model)
{
    model.GetPersistentChangedEventProvider().RemoveListener(m_changedCommand);
    model.GetPersistentNotifyEventProvider().RemoveListener(m_stateChangedCommand);
}

void CAudioPluginModel::LoadModel()
{
    SkinEngine::CSkinModel* model = CreateSkinModel();
    GetModelFilePath(m_modelFilePath);
    auto log = std::make_unique<CoreUtilities::CMemMessageLog>();
    model->SetMessageLog(log.get());
    if (!LogIfUnopenable(m_modelFilePath.GetString(), *log))
    {
        if (const PluginModelLoader loader = GetPluginModelLoader())
            (void)loader(m_modelFilePath.GetString(), *model, m_connections, *log, &m_changedCommand,
                         &m_stateChangedCommand, m_sharedSkinModel);
        else
            log->Log(Core::IMessageLog::kError, "No reader of plug-in model files is installed.", 0);
    }
    m_loopThread.GetInstance()->GetTimerSerializer().ResetCounters();
    model->SetMessageLog(nullptr);
    if (KeepLoadReport(m_modelFilePath.GetString(), log))
    {
        delete model;
        return;
    }
    Attach(*model);
    m_skinModel = model;
}

void CAudioPluginModel::UnloadModel()
{
    if (m_skinModel != nullptr)
    {
        Detach(*m_skinModel);
        delete m_skinModel;
        m_skinModel = nullptr;
    }
    m_modelFilePath = "";
}

void CAudioPluginModel::LoadSharedModel()
{
    GetSharedModelFilePath(m_sharedModelFilePath);
    // Without the module's cache (the module is not started) no model can be shared.
    if (g_sharedModels == nullptr)
        return;
    const std::string key(m_sharedModelFilePath.GetString());
    auto found = g_sharedModels->find(key);
    if (found != g_sharedModels->end())
    {
        ++found->second.users;
        m_sharedSkinModel = found->second.model;
    }
    else
    {
        SkinEngine::CSkinModel* model = CreateSkinModel();
        auto log = std::make_unique<CoreUtilities::CMemMessageLog>();
        model->SetMessageLog(log.get());
        if (!LogIfUnopenable(key.c_str(), *log))
        {
            if (const ModelFileLoader loader = GetModelFileLoader())
                (void)loader(key.c_str(), *model, *log);
            else
                log->Log(Core::IMessageLog::kError, "No reader of model files is installed.", 0);
        }
        m_loopThread.GetInstance()->GetTimerSerializer().ResetCounters();
        model->SetMessageLog(nullptr);
        if (KeepLoadReport(key.c_str(), log))
        {
            // Nothing is cached: the next instance tries the file again.
            delete model;
            return;
        }
        g_sharedModels->emplace(key, SSharedModel{model, 1});
        m_sharedSkinModel = model;
    }
    Attach(*m_sharedSkinModel);
}

void CAudioPluginModel::UnloadSharedModel()
{
    if (m_sharedSkinModel != nullptr)
    {
        Detach(*m_sharedSkinModel);
        m_sharedSkinModel = nullptr;
        if (g_sharedModels != nullptr)
        {
            auto found = g_sharedModels->find(m_sharedModelFilePath.GetString());
            if (found != g_sharedModels->end())
                ReleaseSharedModel(found);
        }
    }
    m_sharedModelFilePath = "";
}

const char* CAudioPluginModel::GetStateKey() const
{
    const char* name = m_skinModel->GetName();
    return name != nullptr && name[0] != '\0' ? name : kUnnamedModelKey;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_skinModel == nullptr)
        return true;
    using CWrite = Core::TConstArgCommand<CAudioPluginModel, Serialization::IWriteDataStream&>;
    Core::TArgCommandWrapper<CWrite> work(CWrite(this, &CAudioPluginModel::WriteModelState), stream);
    RunOnLoop(work);
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (m_skinModel == nullptr)
        return true;
    using CRead = Core::TArgCommand<CAudioPluginModel, const Serialization::IReadDataStream&>;
    Core::TArgCommandWrapper<CRead> work(CRead(this, &CAudioPluginModel::ReadModelState), stream);
    RunOnLoop(work);
    return true;
}

void CAudioPluginModel::WriteModelState(Serialization::IWriteDataStream& stream) const
{
    if (m_skinModel != nullptr)
        (void)stream.WriteObject(GetStateKey(), *m_skinModel);
}

void CAudioPluginModel::ReadModelState(const Serialization::IReadDataStream& stream)
{
    // The model reads a whole state or none of it.
    if (m_skinModel != nullptr)
        (void)stream.ReadObject(GetStateKey(), *m_skinModel);
}
} // namespace Orvak::Audio::Plugin
