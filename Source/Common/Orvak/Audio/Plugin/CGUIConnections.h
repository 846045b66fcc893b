/*
 * Gathers the pointers that a plug-in's editor side works with into one record. The owner writes
 * the public fields directly, and users read them through the getters of the interface. Copying,
 * from this class or from another implementation, goes through Assign and copies the pointers
 * alone, so two records then refer to the same objects. Nothing here locks or counts references:
 * the objects must outlive the use made of the record.
 */
#pragma once

#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"

namespace Orvak::Audio::Plugin
{
// The connection record itself: plain pointers, none owned, all null until the owner fills them.
class CGUIConnections final : public IPluginGUIConnections
{
public:
    CGUIConnections() = default;
    // Takes every entry of another record.
    explicit CGUIConnections(const IPluginGUIConnections& source) { Assign(source); }
    // The base is built empty because it is the Assign call that brings the entries over. The
    // fields are already null from their initializers when it runs.
    CGUIConnections(const CGUIConnections& source) : IPluginGUIConnections() { Assign(source); }
    CGUIConnections& operator=(const CGUIConnections& source);
    ~CGUIConnections() override = default;

    // Overwrites all entries, nulls included: an entry that is null in the source becomes null
    // here and does not keep its former pointer.
    void Assign(const IPluginGUIConnections& source);
    // Every entry back to null.
    void Clear();

    // The getters hand out the stored pointer unchecked, so a caller gets null for an entry not
    // yet filled. A const record still gives access to modifiable objects, apart from the product
    // and process info, which are pointers to const.
    [[nodiscard]] const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return productInfo; }
    [[nodiscard]] const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
    [[nodiscard]] IParamObjects* GetInputParams() const override { return inputParams; }
    [[nodiscard]] IParamObjects* GetOutputParams() const override { return outputParams; }
    [[nodiscard]] ICurveFactories* GetOutputCurves() const override { return outputCurves; }
    [[nodiscard]] IStringFactories* GetOutputStrings() const override { return outputStrings; }
    [[nodiscard]] ISurfaceFactories* GetOutputSurfaces() const override { return outputSurfaces; }
    [[nodiscard]] IAudioPluginModel* GetModel() const override { return model; }
    [[nodiscard]] Serialization::ISerializable* GetState() const override { return state; }
    [[nodiscard]] Serialization::CIncrementalHistoryManager* GetHistory() const override { return history; }
    [[nodiscard]] IMIDIController* GetMIDIController() const override { return midiController; }
    [[nodiscard]] IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
    [[nodiscard]] Core::TIValue<bool>* GetMIDIInputUseDefaults() const override { return midiInputUseDefaults; }
    [[nodiscard]] Core::TIValue<bool>* GetMIDIOutputUseDefaults() const override { return midiOutputUseDefaults; }
    [[nodiscard]] Core::TIValue<bool>* GetAutomationOutputUseDefaults() const override
    {
        return automationOutputUseDefaults;
    }
    [[nodiscard]] IPresets* GetPresets() const override { return presets; }
    [[nodiscard]] IAudioPluginDataPath* GetFilePaths() const override { return filePaths; }

    // A new entry needs its field with a null initializer, its getter, and its line in Assign.
    const DataModel::Objects::IConstProductInfo* productInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    IParamObjects* inputParams = nullptr;
    IParamObjects* outputParams = nullptr;
    IStringFactories* outputStrings = nullptr;
    ICurveFactories* outputCurves = nullptr;
    ISurfaceFactories* outputSurfaces = nullptr;
    IAudioPluginModel* model = nullptr;
    Serialization::ISerializable* state = nullptr;
    Serialization::CIncrementalHistoryManager* history = nullptr;
    IMIDIController* midiController = nullptr;
    IAudioPluginDefaultSettings* defaultSettings = nullptr;
    Core::TIValue<bool>* midiInputUseDefaults = nullptr;
    Core::TIValue<bool>* midiOutputUseDefaults = nullptr;
    Core::TIValue<bool>* automationOutputUseDefaults = nullptr;
    IAudioPluginDataPath* filePaths = nullptr;
    IPresets* presets = nullptr;
};
} // namespace Orvak::Audio::Plugin
