#pragma once

#include "Orvak/Audio/Plugin/CAutomationSetting.h"
#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CMTEventProvider.h"

#include <atomic>

namespace Orvak::Serialization
{
class CXmlDataObject;
}

namespace Orvak::Audio::Plugin
{
class IAudioPluginDataPath;

// Setting lists whose count is fixed once; elements are copied with their assignment.
template <class T>
using TSettingVector = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
using CMIDICCSettingVector = TSettingVector<CMIDICCSetting>;
using CAutomationSettingVector = TSettingVector<CAutomationSetting>;
using CMIDICCSettings = Containers::TDynamicCollection<CMIDICCSetting, IMIDICCSetting,
                                                       Containers::IVector<IMIDICCSetting>, CMIDICCSettingVector>;
using CAutomationSettings = Containers::TDynamicCollection<CAutomationSetting, IAutomationSetting,
                                                           Containers::IVector<IAutomationSetting>,
                                                           CAutomationSettingVector>;

// The process's one set of global settings, kept in "global.pref" of the user data folder.
//
// SetParamsInfo fixes the number of every setting list once; copies, resets and file reads work on
// the existing elements only. The file is untrusted: what cannot be read keeps its factory value.
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    static constexpr const char* kTypeGUID = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";
    static constexpr int kFileVersion = 3;
    static constexpr double kFactoryOutputRefreshRate = 50.0;
    // The output refresh rates the settings dialog offers, in Hz; a file's rate is held to them.
    static constexpr double kMinOutputRefreshRate = 1.0;
    static constexpr double kMaxOutputRefreshRate = 500.0;
    // The largest settings file read, bounded as a state document is: a real one holds a few settings
    // per parameter, some kilobytes. A larger file is refused before it is read, with a message, and is
    // never written over: it may still be the user's, whatever damaged it.
    static constexpr long kMaxFileSize = 512L * 1024;

    // The paths are borrowed and must outlive the settings. The skin starts as the factory skin.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths);
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
    // Saves nothing.
    ~CAudioPluginDefaultSettings() override;

    // "version", "skinFile" (relative to the shared data folder when inside it), "inputCCSettings",
    // "outputCCSettings", "outputAutomationSettings", "outputRefreshRate". Each part under its lock.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads what the file's version holds; items that are missing or unreadable keep their values.
    // Fires nothing. True only when every item read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    [[nodiscard]] const char* GetClassGUID() const;

    // Without a global settings path both do nothing. Save writes only settings that differ from what the
    // file held when it was last read or written (always before the first Load), never over a file of a
    // later version than kFileVersion, never over one larger than kMaxFileSize, and never over anything
    // but a regular file. A file refused for its size or for what it is (a folder, a pipe, a device, a
    // link that leads round in a loop) is said in the system's log, once until it changes.
    void Load() override;
    void Save() override;
    void SetSkinFile(const char* path) override;
    void SetMIDIInputSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetMIDIOutputSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetAutomationOutputSettings(const Containers::IConstVector<IAutomationSetting>& settings) override;
    void SetOutputRefreshRate(double rate) override;
    void GetSkinFile(char*& path) const override;
    void GetMIDIInputSettings(Containers::IVector<IMIDICCSetting>& target) const override;
    void GetMIDIOutputSettings(Containers::IVector<IMIDICCSetting>& target) const override;
    void GetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) const override;
    [[nodiscard]] double GetOutputRefreshRate() const override;
    void GetDefaultSkinFile(char*& path) const override;
    // Inputs: up to 128 elements listen on any channel to controllers 0, 1, ...; more elements count
    // through the controllers of channels 1..16 in turn. Outputs send on channel 1 from controller 1
    // on, then through the channels in turn. Every element is disabled and takes its parameter's range.
    void ResetMIDIInputSettings(Containers::IVector<IMIDICCSetting>& target) const override;
    void ResetMIDIOutputSettings(Containers::IVector<IMIDICCSetting>& target) const override;
    void ResetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) const override;
    // Fires nothing.
    void SetDefaultOutputRefreshRate(double rate);
    [[nodiscard]] double GetDefaultOutputRefreshRate() const override;
    Core::IEventProvider& GetMIDIInputSettingsChangedEventProvider() override;
    Core::IEventProvider& GetMIDIOutputSettingsChangedEventProvider() override;
    Core::IEventProvider& GetAutomationOutputSettingsChangedEventProvider() override;
    Core::IEventProvider& GetSkinFileChangedEventProvider() override;
    Core::IEventProvider& GetOutputRefreshRateChangedEventProvider() override;

    // Copies the parameter descriptions (inputs with the bypass first), sizes every setting list to
    // them and writes the factory mappings. Fires nothing.
    void SetParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                       const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

private:
    using CParamInfos = Containers::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                       DataModel::Objects::IConstParamInfo>;

    void ResetToFactory();
    [[nodiscard]] static Core::CCharString TextOf(const Serialization::CXmlDataObject& document);
    [[nodiscard]] bool ReadSkinFile(const Serialization::IReadDataStream& stream);
    [[nodiscard]] bool ReadOutputRefreshRate(const Serialization::IReadDataStream& stream);

    CMIDICCSettings m_midiInputSettings;
    CMIDICCSettings m_midiOutputSettings;
    CAutomationSettings m_automationOutputSettings;
    Core::CCharString m_skinFile;
    const IAudioPluginDataPath* m_paths;
    System::CMTEventProvider m_midiInputChanged;
    System::CMTEventProvider m_midiOutputChanged;
    System::CMTEventProvider m_automationChanged;
    System::CMTEventProvider m_skinFileChanged;
    System::CMTEventProvider m_refreshRateChanged;
    CParamInfos m_inputInfos;
    CParamInfos m_outputInfos;
    mutable System::CCriticalSection m_midiInputLock;
    mutable System::CCriticalSection m_midiOutputLock;
    mutable System::CCriticalSection m_automationLock;
    mutable System::CCriticalSection m_skinLock;
    Core::CCharString m_baseFolder;
    std::atomic<double> m_outputRefreshRate;
    std::atomic<double> m_defaultOutputRefreshRate;
    // Guards the settings text below across Load and Save.
    mutable System::CCriticalSection m_fileLock;
    // The settings as written, as the file held them when last read or written; m_stored is false
    // until the first Load or successful Save.
    Core::CCharString m_storedText;
    bool m_stored = false;
    // Why the file was refused at the last Load (its size, what it is), which was said; empty when it
    // was not. A Save it declined was said too, until a Save may write it again.
    Core::CCharString m_saidRefusal;
    bool m_toldUnsaved = false;
};
} // namespace Orvak::Audio::Plugin
