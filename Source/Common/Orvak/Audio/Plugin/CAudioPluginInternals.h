#pragma once

#include "Orvak/Audio/DSP/CFilterBypassManager.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/CMIDIController.h"
#include "Orvak/Audio/Plugin/IAudioPluginStaticSettings.h"
#include "Orvak/Audio/Plugin/ILegacyPresetBankOwner.h"
#include "Orvak/Audio/Plugin/IPresetBankOwner.h"
#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Orvak/Containers/TCollection.h"
#include "Orvak/Containers/TVectorMux.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CXmlListDocument.h"
#include "Orvak/System/CCriticalSection.h"

#include <memory>
#include <string>

namespace Orvak::Audio::DSP
{
class IFilter;
class IOutputDataSync;
} // namespace Orvak::Audio::DSP

namespace Orvak::Audio::Plugin
{
class IPluginGUI;
class IPreset;

// Everything of one plug-in instance between the host adapter, the filter, the plug-in's own model and
// its editor: the master bypass in front of the filter's inputs, the MIDI and automation settings (or
// the choice to follow the global defaults), the program name, the undo history, the factory preset
// bank and the editor's copies of the filter's output curves, surfaces and texts.
//
// The host adapter builds it, connects its parameter objects, drives the audio road through it on the
// audio thread (the bypass manager, the output pacing and UpdateOutputData) and keeps its state in the
// host's chunk as the "Preset" document. Input index 0 is the master bypass, index i the filter's input
// i - 1, wherever inputs are indexed.
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable,
                                  public IPresetBankOwner,
                                  public ILegacyPresetBankOwner
{
public:
    using IStaticSettings = IAudioPluginStaticSettings;

    // The longest state document, in bytes of its text: wherever the document goes (a host's chunk,
    // which adds its closing NUL, a preset file, a state file of the host's own), the one bound. A
    // real state (every parameter, every MIDI and automation setting, the editor's and the model's
    // items) is some tens of kilobytes: a longer document is damage or an attack, refused before it is
    // parsed, and a state that would print longer is not saved.
    static constexpr int kMaxStateDocumentSize = 512 * 1024;

    // The filter is required and owned; so is the editor, which may be null. The product description
    // may be null; a copy is kept. The configuration is shared by every instance and outlives them.
    CAudioPluginInternalsBase(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* gui,
                              const DataModel::Objects::IConstProductInfo* productInfo, IStaticSettings* configuration);
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
    ~CAudioPluginInternalsBase() override;

    // The whole state as the plug-in state document; false when a write failed (everything else is
    // still written).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Checks the document whole before applying any of it: a document that is not a plug-in state, or
    // holds an item that cannot be read, is refused with false and changes nothing. A sound document
    // is applied, and what it lacks takes its default.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // What of a plug-in state document keeps DeSerialize from applying it, in a few words for the user
    // who may have edited it ("the item 'inputParams/param3' is not a number"); empty when nothing
    // does. The counts are an instance's inputs (the bypass among them) and outputs.
    [[nodiscard]] static std::string FindStateDamage(const Serialization::IReadDataStream& stream, int inputCount,
                                                     int outputCount);

    DSP::IFilter& GetFilter() { return *m_filter; }
    DSP::CFilterBypassManager& GetBypassManager() { return m_bypassManager; }
    // Every input parameter, the bypass first.
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() { return m_inputParams; }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() { return *m_outputParams; }
    CMIDIController& GetMIDIController() { return m_midiController; }

    // Fills the connection record with the host's parameter objects (kept, not owned, until Disconnect)
    // and hands it to the model, then to the editor.
    void Connect(IParamObjects* inputParams, IParamObjects* outputParams);
    // The editor, then the model, let go of the record, which is cleared.
    void Disconnect();

    [[nodiscard]] const DataModel::Objects::IConstProductInfo& GetProductInfo() const;
    void SetSampleRate(double sampleRate, bool& resetParams);

    // The audio thread's part.
    void AdvanceOutputDataSync(int frames);
    DSP::IOutputDataSync& GetOutputDataSync();
    // Copies the changed output curves, surfaces and texts for the editor and announces them, still
    // under the output lock. Allocates nothing once each output has been copied twice at its size,
    // and never waits: while a reader holds the lock the transfer is left, flags set, to the next
    // one; the events announce without a lock.
    void UpdateOutputData();

    [[nodiscard]] const char* GetProgramName() const { return m_programName.GetString(); }
    void SetProgramName(const char* name) override;
    Containers::IVector<IPreset>& GetPresets() { return *m_presets; }
    Serialization::CIncrementalHistoryManager& GetHistory() { return m_history; }
    [[nodiscard]] const IPluginGUIConnections& GetConnections() const { return m_connections; }
    CAudioPluginModel& GetModel() { return m_model; }
    Core::TIValue<bool>& GetMIDIInputUseDefaults() { return m_midiInputUseDefaults; }
    Core::TIValue<bool>& GetMIDIOutputUseDefaults() { return m_midiOutputUseDefaults; }
    Core::TIValue<bool>& GetAutomationOutputUseDefaults() { return m_automationOutputUseDefaults; }
    CMTCurveFactories& GetOutputCurves() { return m_outputCurves; }
    CMTStringFactories& GetOutputStrings() { return m_outputStrings; }
    CMTSurfaceFactories& GetOutputSurfaces() { return m_outputSurfaces; }

    // The factory preset bank's view of the instance.
    [[nodiscard]] const Serialization::IReadDataStream& GetPresetDocument() const override { return m_presetsDocument; }
    Serialization::IDeSerialize& GetPluginStateReader() override { return *this; }
    [[nodiscard]] const DSP::ILegacyPresets* GetLegacyPresets() const override;
    [[nodiscard]] IParamObjects* GetConnectedInputParams() const override { return m_connections.inputParams; }

private:
    class CInputParamsSerializer;

    void OnMIDIInputDefaultsChanged();
    void OnMIDIOutputDefaultsChanged();
    void OnAutomationOutputDefaultsChanged();
    void OnOutputRefreshRateChanged();
    void ApplyState(const Serialization::IReadDataStream& stream, int version);
    // Sets the flag from the document (true when missing) and answers it.
    static bool ApplyFollowDefaults(const Serialization::IReadDataStream& stream, const char* key,
                                    Core::TValue<bool, System::CMTEventProvider>& flag);
    void CopyMIDIInputDefaults();
    void CopyMIDIOutputDefaults();
    void CopyAutomationOutputDefaults();
    [[nodiscard]] CAudioPluginDefaultSettings& GetDefaultSettings() const;

    std::unique_ptr<DSP::IFilter> m_filter;
    std::unique_ptr<IPluginGUI> m_gui;
    DSP::CFilterBypassManager m_bypassManager;
    Containers::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_bypassParam;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_inputParams;
    Containers::IVector<DataModel::Objects::IConstParamInfo>* m_outputParams;
    CGUIConnections m_connections;
    CAudioPluginModel m_model;
    std::unique_ptr<DataModel::Objects::CProductInfo> m_productInfo;
    CMIDIController m_midiController;
    Core::TValue<bool, System::CMTEventProvider> m_midiInputUseDefaults{true};
    Core::TValue<bool, System::CMTEventProvider> m_midiOutputUseDefaults{true};
    Core::TValue<bool, System::CMTEventProvider> m_automationOutputUseDefaults{true};
    // Parsed a preset at a time: a bank of many presets keeps its text, not a tree of it.
    Serialization::CXmlListDocument m_presetsDocument;
    Core::CCharString m_programName;
    Serialization::CIncrementalHistoryManager m_history;
    IStaticSettings* m_configuration;
    System::CCriticalSection m_outputLock;
    CMTCurveFactories m_outputCurves;
    CMTStringFactories m_outputStrings;
    CMTSurfaceFactories m_outputSurfaces;
    // Registered on the global settings' events, which may fire on any thread.
    Core::TCommand<CAudioPluginInternalsBase> m_midiInputDefaultsListener{
        this, &CAudioPluginInternalsBase::OnMIDIInputDefaultsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_midiOutputDefaultsListener{
        this, &CAudioPluginInternalsBase::OnMIDIOutputDefaultsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_automationOutputDefaultsListener{
        this, &CAudioPluginInternalsBase::OnAutomationOutputDefaultsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_outputRefreshRateListener{
        this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged};
    DSP::COutputDataSync m_outputDataSync;
    std::unique_ptr<Containers::IVector<IPreset>> m_presets;
};

// The internals of an instance of this module, over the module's shared configuration.
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
    CAudioPluginInternals(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* gui,
                          const DataModel::Objects::IConstProductInfo* productInfo);
    ~CAudioPluginInternals() override;
};
} // namespace Orvak::Audio::Plugin
