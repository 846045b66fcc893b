#pragma once

#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/IAudioPluginModel.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TSingletonInstance.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CMTEventProvider.h"
#include "Orvak/System/CMessageLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
class CSkinModel;
}

namespace Orvak::GUI
{
class IWidget;
}

namespace Orvak::Audio::Plugin
{
// Reads the plug-in's private model file into a new model: defines the plug-in's variables, exposes the
// instance's objects of the record, attaches the two commands to exposed settings, imports the parent
// model's objects (null when there is no shared model) and parses the file. Every problem goes to the
// log; the load failed when the log holds an error afterwards, whatever the loader answers.
using PluginModelLoader = std::function<bool(
    const char* path, SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
    CoreUtilities::CMemMessageLog& log, Core::ICommand* changed, Core::ICommand* stateChanged,
    SkinEngine::ISkinModel* parent)>;
// Reads a model file into a new model; judged by the log as above.
using ModelFileLoader =
    std::function<bool(const char* path, SkinEngine::ISkinModel& model, CoreUtilities::CMemMessageLog& log)>;

// Installs the loaders of the private and the shared model files for every plug-in model of the
// process. Without a loader, every load of that kind fails and the instance has no such model. Set
// while no plug-in model is loading.
void SetPluginModelLoaders(PluginModelLoader pluginModelLoader, ModelFileLoader sharedModelLoader);

// Reports the log of every model file of the process that failed to load, or loaded with warnings, and
// has not been reported yet, each in its parse report box (ReportParsingLog) owned by the widget, with a
// last line naming the file. Loads run on the models' thread and may be started from any thread; the
// report is a modal box of the native layer, so the editor asks for it on its own thread, when it loads
// a skin.
void ReportFailedModelLoads(GUI::IWidget* owner);

// What was said of every model file of the process that failed to load, oldest first: the install is
// damaged. Kept for the life of the process, so that an editor left without a skin can say why.
[[nodiscard]] std::vector<std::string> GetFailedModelLoads();

// The plug-in's own models: "model.model" of the data folder, private to the instance, and
// "shared.model", shared by every instance of the process that finds the same file. Both load when the
// instance connects and go when it disconnects; a missing file, or one whose load logged an error, gives
// no model. The files are part of the install: one that is there but fails to load (or cannot be
// opened) means a damaged install, and one that loads with warnings was cut or read in part; either is
// written to the system's log and kept for ReportFailedModelLoads, once per file in the process.
//
// All work on the models (creating, loading, state, deleting, their timers) runs on one message-loop
// thread of the process, started by the first model that needs it and ended with the last model; the
// caller waits for the work. A call made on that thread itself runs at once.
class CAudioPluginModel : public IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    CAudioPluginModel();
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
    // Unloads both models on the loop thread, then lets the loop thread go.
    ~CAudioPluginModel() override;

    [[nodiscard]] const SkinEngine::ISkinModel* GetSkinModel() const override { return m_skinModel; }
    SkinEngine::ISkinModel* GetSkinModel() override { return m_skinModel; }
    [[nodiscard]] const SkinEngine::ISkinModel* GetSharedSkinModel() const override { return m_sharedSkinModel; }
    SkinEngine::ISkinModel* GetSharedSkinModel() override { return m_sharedSkinModel; }
    Core::IEventProvider& GetChangedEventProvider() override { return m_changedEvent; }
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_stateChangedEvent; }

    // Writes the private model's state as one object item, named after the model ("model" when it has
    // no name); nothing without a private model. Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads that item back; a missing or unreadable item leaves the model as it was. Always true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The record's file paths, or "" while disconnected.
    virtual void GetModelFilePath(Core::CCharString& path) const;
    virtual void GetSharedModelFilePath(Core::CCharString& path) const;

    // With a record: takes a copy of it, makes sure the shared model is loaded and loads the private
    // model afresh. With null: forgets the record and unloads both models.
    void SetConnections(const IPluginGUIConnections* connections);

    // The load-time start and stop of the process-wide cache of shared models.
    static bool CreateSharedModelCache();
    static void DestroySharedModelCache();

private:
    using CLoopThread = Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>;

    // Hands the work to the loop thread, taking this model's reference to it first, and waits.
    void RunOnLoop(Core::ICommand& work) const;
    void RunOnLoop(void (CAudioPluginModel::*work)());
    void EnsureSharedModel();
    void ReloadModel();

    // On the loop thread.
    void LoadModel();
    void UnloadModel();
    void LoadSharedModel();
    void UnloadSharedModel();
    void WriteModelState(Serialization::IWriteDataStream& stream) const;
    void ReadModelState(const Serialization::IReadDataStream& stream);
    // A new model whose timers and cross-thread work run on the loop thread.
    [[nodiscard]] SkinEngine::CSkinModel* CreateSkinModel();
    void Attach(SkinEngine::ISkinModel& model);
    void Detach(SkinEngine::ISkinModel& model);
    [[nodiscard]] const char* GetStateKey() const;

    void OnChanged() { m_changedEvent.Notify(); }
    void OnStateChanged() { m_stateChangedEvent.Notify(); }

    SkinEngine::ISkinModel* m_skinModel = nullptr;
    SkinEngine::ISkinModel* m_sharedSkinModel = nullptr;
    CGUIConnections m_connections;
    // Taken on first use, also from the const Serialize.
    mutable CLoopThread m_loopThread;
    Core::CCharString m_modelFilePath;
    Core::CCharString m_sharedModelFilePath;
    System::CMTEventProvider m_changedEvent;
    Core::TCommand<CAudioPluginModel> m_changedCommand{this, &CAudioPluginModel::OnChanged};
    System::CMTEventProvider m_stateChangedEvent;
    Core::TCommand<CAudioPluginModel> m_stateChangedCommand{this, &CAudioPluginModel::OnStateChanged};
};
} // namespace Orvak::Audio::Plugin
