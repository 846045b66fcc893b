// The plug-in state document: what CAudioPluginInternalsBase writes and reads as its whole state.

#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Audio/Plugin/ParamValueRange.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <cctype>
#include <cmath>
#include <memory>

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr int kStateVersion = 2;
constexpr const char* kSettingItemName = "setting";
constexpr const char* kParamItemName = "param";

namespace Key
{
constexpr const char* kVersion = "version";
constexpr const char* kProgramName = "progName";
constexpr const char* kBypass = "bypass";
constexpr const char* kInputParams = "inputParams";
constexpr const char* kParamCount = "paramCount";
constexpr const char* kMIDIInputDefault = "MIDIInputDefault";
constexpr const char* kMIDIInputSettings = "MIDIInputSettings";
constexpr const char* kMIDIOutputDefault = "MIDIOutputDefault";
constexpr const char* kMIDIOutputSettings = "MIDIOutputSettings";
constexpr const char* kGUI = "GUI";
constexpr const char* kModel = "model";
constexpr const char* kAutomationOutputDefault = "AutomationOutputDefault";
constexpr const char* kAutomationOutputSettings = "AutomationOutputSettings";
constexpr const char* kAll[] = {kVersion,         kProgramName,     kBypass,
                                kInputParams,     kMIDIInputDefault, kMIDIInputSettings,
                                kMIDIOutputDefault, kMIDIOutputSettings, kGUI,
                                kModel,           kAutomationOutputDefault, kAutomationOutputSettings};
} // namespace Key

using CMIDICCSettingsWriter = Serialization::TVectorSerializer<CMIDICCSettingVector>;
using CMIDICCSettingsReader = Serialization::TVectorDeSerializer<CMIDICCSettingVector>;
using CAutomationSettingsWriter = Serialization::TVectorSerializer<CAutomationSettingVector>;
using CAutomationSettingsReader = Serialization::TVectorDeSerializer<CAutomationSettingVector>;

// An object with no items: the editor's state when there is no editor.
class CNoState final : public Serialization::ISerialize
{
public:
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
};

// Whether the stream holds the item in any form: as text, as an object, or as a typed number.
bool HoldsItem(const Serialization::IReadDataStream& stream, const char* key)
{
    char* text = nullptr;
    if (stream.ReadString(key, text))
    {
        delete[] text;
        return true;
    }
    float number = 0.0f;
    bool flag = false;
    return Serialization::HasObjectItem(stream, key) || stream.ReadFloat(key, number) || stream.ReadBool(key, flag);
}

// An object item given as plain text (a damaged or foreign document) where the document holds an object.
bool IsPlainText(const Serialization::IReadDataStream& stream, const char* key)
{
    char* text = nullptr;
    if (!stream.ReadString(key, text))
        return false;
    const std::unique_ptr<char[]> owned(text);
    for (const char* c = text; *c != '\0'; ++c)
        if (std::isspace(static_cast<unsigned char>(*c)) == 0)
            return true;
    return false;
}

// A number or flag item: missing is fine, present it must read as a finite value.
template <class T>
bool IsSoundNumber(const Serialization::IReadDataStream& stream, const char* key)
{
    T value{};
    if (Serialization::ReadItem(stream, key, value))
    {
        if constexpr (std::is_floating_point_v<T>)
            return std::isfinite(value);
        return true;
    }
    return !HoldsItem(stream, key);
}

// Runs a check over a nested object item; a missing item passes.
class CObjectCheck final : public Serialization::IDeSerialize
{
public:
    using Check = bool (*)(const Serialization::IReadDataStream& stream, int count);

    CObjectCheck(Check check, int count) : m_check(check), m_count(count) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        m_sound = m_check(stream, m_count);
        return true;
    }

    static bool Passes(const Serialization::IReadDataStream& stream, const char* key, Check check, int count)
    {
        if (IsPlainText(stream, key))
            return false;
        CObjectCheck object(check, count);
        (void)stream.ReadObject(key, object);
        return object.m_sound;
    }

private:
    Check m_check;
    int m_count;
    bool m_sound = true;
};

bool IsSoundMIDICCSetting(const Serialization::IReadDataStream& stream, int)
{
    return IsSoundNumber<int>(stream, "version") && IsSoundNumber<int>(stream, "channel") &&
           IsSoundNumber<int>(stream, "number") && IsSoundNumber<bool>(stream, "enabled") &&
           IsSoundNumber<float>(stream, "min") && IsSoundNumber<float>(stream, "max");
}

bool IsSoundAutomationSetting(const Serialization::IReadDataStream& stream, int)
{
    return IsSoundNumber<int>(stream, "version") && IsSoundNumber<bool>(stream, "enabled");
}

template <CObjectCheck::Check CheckSetting>
bool AreSoundSettings(const Serialization::IReadDataStream& stream, int count)
{
    Serialization::CListItemKey key(kSettingItemName);
    if (!IsSoundNumber<int>(stream, key.Count()))
        return false;
    for (int i = 0; i < count; ++i)
        if (!CObjectCheck::Passes(stream, key.Item(i), CheckSetting, 0))
            return false;
    return true;
}

bool AreSoundInputParams(const Serialization::IReadDataStream& stream, int count)
{
    if (!IsSoundNumber<int>(stream, Key::kParamCount))
        return false;
    Serialization::CListItemKey key(kParamItemName);
    for (int i = 0; i < count; ++i)
        if (!IsSoundNumber<float>(stream, key.Item(i)))
            return false;
    return true;
}

// A missing object reads an empty stream, which takes it back to its defaults.
void ReadObjectOrDefaults(const Serialization::IReadDataStream& stream, const char* key,
                          Serialization::IDeSerialize& object)
{
    if (Serialization::HasObjectItem(stream, key))
        (void)stream.ReadObject(key, object);
    else
        (void)object.DeSerialize(Serialization::CMemDataObject());
}

// The flag as the document gives it, true when missing.
bool ReadFollowDefaults(const Serialization::IReadDataStream& stream, const char* key)
{
    bool follow = true;
    (void)stream.ReadBool(key, follow);
    return follow;
}

bool AreSoundFollowDefaults(const Serialization::IReadDataStream& stream, const char* flagKey,
                            const char* settingsKey, CObjectCheck::Check check, int count)
{
    if (!IsSoundNumber<bool>(stream, flagKey))
        return false;
    return ReadFollowDefaults(stream, flagKey) || CObjectCheck::Passes(stream, settingsKey, check, count);
}
} // namespace

// The input parameter values after the bypass, as the object "inputParams".
class CAudioPluginInternalsBase::CInputParamsSerializer final : public Serialization::ISerializable
{
public:
    explicit CInputParamsSerializer(IParamObjects& params) : m_params(params) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const int count = m_params.GetCount() - 1;
        if (count <= 0)
            return true;
        bool result = stream.WriteInt(Key::kParamCount, count);
        Serialization::CListItemKey key(kParamItemName);
        for (int i = 0; i < count; ++i)
            result = stream.WriteFloat(key.Item(i), m_params.GetItem(i + 1).GetValue()) && result;
        return result;
    }

    // A parameter without its item takes its default; a value past its range, its nearest bound.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::CListItemKey key(kParamItemName);
        for (int i = 0; i + 1 < m_params.GetCount(); ++i)
        {
            auto& param = m_params.GetItem(i + 1);
            float value = param.GetInfo().GetDefault();
            (void)stream.ReadFloat(key.Item(i), value);
            param.SetValue(ClampToParamRange(param.GetInfo(), value));
        }
        return true;
    }

private:
    IParamObjects& m_params;
};

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(Key::kVersion, kStateVersion);
    result = stream.WriteString(Key::kProgramName, m_programName.GetString()) && result;
    if (IParamObjects* params = m_connections.inputParams; params != nullptr && params->GetCount() > 0)
    {
        result = stream.WriteFloat(Key::kBypass, params->GetItem(0).GetValue()) && result;
        result = stream.WriteObject(Key::kInputParams, CInputParamsSerializer(*params)) && result;
    }

    const bool midiInputDefault = m_midiInputUseDefaults.GetValue();
    result = stream.WriteBool(Key::kMIDIInputDefault, midiInputDefault) && result;
    if (!midiInputDefault)
    {
        const CMIDICCSettingsWriter writer(&m_midiController.GetMIDIInputSettingRecords().GetElements(),
                                           kSettingItemName);
        result = stream.WriteObject(Key::kMIDIInputSettings, writer) && result;
    }
    const bool midiOutputDefault = m_midiOutputUseDefaults.GetValue();
    result = stream.WriteBool(Key::kMIDIOutputDefault, midiOutputDefault) && result;
    if (!midiOutputDefault)
    {
        const CMIDICCSettingsWriter writer(&m_midiController.GetMIDIOutputSettingRecords().GetElements(),
                                           kSettingItemName);
        result = stream.WriteObject(Key::kMIDIOutputSettings, writer) && result;
    }

    if (m_gui != nullptr)
        result = stream.WriteObject(Key::kGUI, *m_gui) && result;
    else
        result = stream.WriteObject(Key::kGUI, CNoState()) && result;
    result = stream.WriteObject(Key::kModel, m_model) && result;

    const bool automationDefault = m_automationOutputUseDefaults.GetValue();
    result = stream.WriteBool(Key::kAutomationOutputDefault, automationDefault) && result;
    if (!automationDefault)
    {
        const CAutomationSettingsWriter writer(&m_midiController.GetAutomationOutputSettingRecords().GetElements(),
                                               kSettingItemName);
        result = stream.WriteObject(Key::kAutomationOutputSettings, writer) && result;
    }
    return result;
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A foreign or damaged document (a settings file, a truncated chunk) must not wipe the instance: every
    // item the reading below would use is checked before anything is applied.
    bool anyKey = false;
    for (const char* key : Key::kAll)
        anyKey = anyKey || HoldsItem(stream, key);
    if (!anyKey)
        return false;

    int version = 0;
    if (!IsSoundNumber<int>(stream, Key::kVersion))
        return false;
    (void)stream.ReadInt(Key::kVersion, version);
    if (version < 0 || version > kStateVersion)
        return false;

    const int inputCount = m_inputParams.GetCount();
    const int outputCount = m_outputParams->GetCount();
    const bool sound =
        IsSoundNumber<float>(stream, Key::kBypass) &&
        CObjectCheck::Passes(stream, Key::kInputParams, &AreSoundInputParams, inputCount - 1) &&
        AreSoundFollowDefaults(stream, Key::kMIDIInputDefault, Key::kMIDIInputSettings,
                               &AreSoundSettings<&IsSoundMIDICCSetting>, inputCount) &&
        AreSoundFollowDefaults(stream, Key::kMIDIOutputDefault, Key::kMIDIOutputSettings,
                               &AreSoundSettings<&IsSoundMIDICCSetting>, outputCount) &&
        !IsPlainText(stream, Key::kGUI) && !IsPlainText(stream, Key::kModel) &&
        (version <= 1 ||
         AreSoundFollowDefaults(stream, Key::kAutomationOutputDefault, Key::kAutomationOutputSettings,
                                &AreSoundSettings<&IsSoundAutomationSetting>, outputCount));
    if (!sound)
        return false;

    ApplyState(stream, version);
    return true;
}

void CAudioPluginInternalsBase::ApplyState(const Serialization::IReadDataStream& stream, int version)
{
    Core::CCharString name;
    m_programName = Serialization::ReadItem(stream, Key::kProgramName, name) ? name : Core::CCharString("Default");

    if (IParamObjects* params = m_connections.inputParams; params != nullptr && params->GetCount() > 0)
    {
        float bypass = 0.0f;
        (void)stream.ReadFloat(Key::kBypass, bypass);
        params->GetItem(0).SetValue(ClampToParamRange(params->GetItem(0).GetInfo(), bypass));
        CInputParamsSerializer reader(*params);
        ReadObjectOrDefaults(stream, Key::kInputParams, reader);
    }

    CopyMIDIInputDefaults();
    if (!ApplyFollowDefaults(stream, Key::kMIDIInputDefault, m_midiInputUseDefaults))
    {
        CMIDICCSettingsReader reader(&m_midiController.GetMIDIInputSettingRecords().GetElements(), kSettingItemName);
        (void)stream.ReadObject(Key::kMIDIInputSettings, reader);
    }
    CopyMIDIOutputDefaults();
    if (!ApplyFollowDefaults(stream, Key::kMIDIOutputDefault, m_midiOutputUseDefaults))
    {
        CMIDICCSettingsReader reader(&m_midiController.GetMIDIOutputSettingRecords().GetElements(), kSettingItemName);
        (void)stream.ReadObject(Key::kMIDIOutputSettings, reader);
    }

    if (m_gui != nullptr)
        ReadObjectOrDefaults(stream, Key::kGUI, *m_gui);
    ReadObjectOrDefaults(stream, Key::kModel, m_model);

    CopyAutomationOutputDefaults();
    m_automationOutputUseDefaults.SetValue(true);
    if (version > 1 && !ApplyFollowDefaults(stream, Key::kAutomationOutputDefault, m_automationOutputUseDefaults))
    {
        CAutomationSettingsReader reader(&m_midiController.GetAutomationOutputSettingRecords().GetElements(),
                                         kSettingItemName);
        (void)stream.ReadObject(Key::kAutomationOutputSettings, reader);
    }
}

bool CAudioPluginInternalsBase::ApplyFollowDefaults(const Serialization::IReadDataStream& stream, const char* key,
                                                    Core::TValue<bool, System::CMTEventProvider>& flag)
{
    const bool follow = ReadFollowDefaults(stream, key);
    flag.SetValue(follow);
    return follow;
}
} // namespace Orvak::Audio::Plugin
