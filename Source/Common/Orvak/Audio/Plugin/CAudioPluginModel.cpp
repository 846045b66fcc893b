#include "Orvak/Audio/Plugin/CAudioPluginModel.h"

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/System/CFilePath.h"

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

bool HasErrors(const CoreUtilities::CMemMessageLog& log)
{
    return log.GetMessagesCount(Core::IMessageLog::kError) > 0;
}

// A model file to load: a path that is set and names something that exists.
bool IsModelFile(const Core::CCharString& path)
{
    return path.GetLength() > 0 && System::CFilePath::Exists(path.GetString());
}

// The logs of failed loads that no editor has reported yet. A file that fails is kept once in the
// process, not for every instance that finds it.
struct SFailedLoads
{
    std::mutex lock;
    std::set<std::string> files;
    std::vector<std::unique_ptr<CoreUtilities::CMemMessageLog>> unreported;
};

SFailedLoads& FailedLoads()
{
    static SFailedLoads failed;
    return failed;
}

void KeepFailedLoad(const char* path, std::unique_ptr<CoreUtilities::CMemMessageLog> log)
{
    SFailedLoads& failed = FailedLoads();
    std::lock_guard<std::mutex> guard(failed.lock);
    if (!failed.files.insert(path).second)
        return;
    log->Log(Core::IMessageLog::kError,
             ("Could not load the model file '" + std::string(path) + "'; the plug-in goes on without it.").c_str(), 0);
    failed.unreported.push_back(std::move(log));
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
        SFailedLoads& failed = FailedLoads();
        std::lock_guard<std::mutex> guard(failed.lock);
        logs.swap(failed.unreported);
    }
    for (const std::unique_ptr<CoreUtilities::CMemMessageLog>& log : logs)
        SkinEngine::ReportParsingLog(log.get(), owner, true, false);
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
    if (const PluginModelLoader loader = GetPluginModelLoader())
        (void)loader(m_modelFilePath.GetString(), *model, m_connections, *log, &m_changedCommand,
                     &m_stateChangedCommand, m_sharedSkinModel);
    else
        log->Log(Core::IMessageLog::kError, "No reader of plug-in model files is installed.", 0);
    m_loopThread.GetInstance()->GetTimerSerializer().ResetCounters();
    if (HasErrors(*log))
    {
        delete model;
        KeepFailedLoad(m_modelFilePath.GetString(), std::move(log));
        return;
    }
    Attach(*model);
    model->SetMessageLog(nullptr);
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
        if (const ModelFileLoader loader = GetModelFileLoader())
            (void)loader(key.c_str(), *model, *log);
        else
            log->Log(Core::IMessageLog::kError, "No reader of model files is installed.", 0);
        m_loopThread.GetInstance()->GetTimerSerializer().ResetCounters();
        if (HasErrors(*log))
        {
            // Nothing is cached: the next instance tries the file again.
            delete model;
            KeepFailedLoad(key.c_str(), std::move(log));
            return;
        }
        model->SetMessageLog(nullptr);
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
