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
#include <string>
#include <type_traits>
#include <utility>

namespace Orvak::Audio::Plugin
{
namespace
{
// Serialize stamps this number on each document, and FindStateDamage takes 0 up to it. The
// automation items are looked at only above version 1, so raising it needs a look at both "version
// > 1" tests.
constexpr int kStateVersion = 2;
// The settings writers, the readers and SettingsDamage build their list keys from this one name,
// so a check looks at the same items that are later read.
constexpr const char* kSettingItemName = "setting";
constexpr const char* kParamItemName = "param";

namespace Key
{
constexpr const char* kVersion = "version";
constexpr const char* kProgramName = "progName";
constexpr const char* kBypass = "bypass";
constexpr const char* kInputParams = "inputParams";
// Written inside "inputParams" and checked to be a whole number, but no loop runs by it: check and
// reader both count by the instance's own parameters.
constexpr const char* kParamCount = "paramCount";
constexpr const char* kMIDIInputDefault = "MIDIInputDefault";
constexpr const char* kMIDIInputSettings = "MIDIInputSettings";
constexpr const char* kMIDIOutputDefault = "MIDIOutputDefault";
constexpr const char* kMIDIOutputSettings = "MIDIOutputSettings";
constexpr const char* kGUI = "GUI";
constexpr const char* kModel = "model";
constexpr const char* kAutomationOutputDefault = "AutomationOutputDefault";
constexpr const char* kAutomationOutputSettings = "AutomationOutputSettings";
// The top-level items only, which is why the nested count is left out. One of them present is
// enough for FindStateDamage to take a document for a plug-in state.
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
    // Answers true so that a missing editor does not count as a failed write.
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
};

// Whether the stream holds the item in any form: as text, as an object, or as a typed number.
bool HoldsItem(const Serialization::IReadDataStream& stream, const char* key)
{
    // ReadString hands over an array that the caller must release with delete[], even where only
    // its presence matters, as here.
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
    // Takes over the array at once, so that both returns below release it.
    const std::unique_ptr<char[]> owned(text);
    // Blank text does not count: an object whose text is only line breaks and indentation must
    // still pass as an object. The cast is needed because isspace is undefined for negative char
    // values.
    for (const char* c = text; *c != '\0'; ++c)
        if (std::isspace(static_cast<unsigned char>(*c)) == 0)
            return true;
    return false;
}

// Where an item lies in the document, as its user finds it there: the names from the top, joined by "/".
std::string ItemPath(const std::string& parent, const char* key)
{
    // With the parent "inputParams" and the key "param3" this gives "inputParams/param3"; a
    // top-level check passes an empty parent and gets the bare key.
    return parent.empty() ? std::string(key) : parent + "/" + key;
}

std::string ItemDamage(const std::string& path, const char* what)
{
    return "the item '" + path + "' " + what;
}

// A number or flag item: missing is fine, present it must read as a finite value. What is wrong with
// it, or empty.
template <class T>
std::string NumberDamage(const Serialization::IReadDataStream& stream, const char* key, const std::string& parent)
{
    // Three outcomes: the item reads as T and passes, subject to the finite test; it does not read
    // but is there, which is damage; or it is not there at all, which passes.
    T value{};
    if (Serialization::ReadItem(stream, key, value))
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            // NaN compares false with every bound, so a later range comparison could not be relied
            // on to catch it; it has to be stopped here.
            if (!std::isfinite(value))
                return ItemDamage(ItemPath(parent, key), "is no finite number");
        }
        return {};
    }
    // ReadItem fails alike for a missing item and an unreadable one; only this second look tells
    // them apart.
    if (!HoldsItem(stream, key))
        return {};
    if constexpr (std::is_same_v<T, bool>)
        return ItemDamage(ItemPath(parent, key), "is neither 0 nor 1");
    else if constexpr (std::is_floating_point_v<T>)
        return ItemDamage(ItemPath(parent, key), "is not a number");
    else
        return ItemDamage(ItemPath(parent, key), "is not a whole number");
}

// Runs a check over a nested object item; a missing item passes.
class CObjectCheck final : public Serialization::IDeSerialize
{
public:
    using Check = std::string (*)(const Serialization::IReadDataStream& stream, int count, const std::string& path);

    // The check is a plain function pointer and can capture nothing, so the count and the path
    // travel as members until DeSerialize passes them on.
    CObjectCheck(Check check, int count, std::string path) : m_check(check), m_count(count), m_path(std::move(path))
    {
    }

    // Answers true even when damage was found: the finding goes out through m_damage, which Damage
    // returns, as a bool could not say what is wrong.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        m_damage = m_check(stream, m_count, m_path);
        return true;
    }

    // What is wrong with the object item, or empty.
    static std::string Damage(const Serialization::IReadDataStream& stream, const char* key, Check check, int count,
                              const std::string& parent)
    {
        const std::string path = ItemPath(parent, key);
        // Tested before the object is read because the result of ReadObject is dropped below, so a
        // failure there would go unreported.
        if (IsPlainText(stream, key))
            return ItemDamage(path, "holds text where it holds items");
        // m_damage starts empty, so an item for which ReadObject never calls DeSerialize comes out
        // as undamaged.
        CObjectCheck object(check, count, path);
        (void)stream.ReadObject(key, object);
        return object.m_damage;
    }

private:
    Check m_check;
    int m_count;
    std::string m_path;
    std::string m_damage;
};

// The unnamed count is there only to fit CObjectCheck::Check. Each item is tested for its type,
// not its range, and the first damage found is kept because every later test runs only while the
// text is empty.
std::string MIDICCSettingDamage(const Serialization::IReadDataStream& stream, int, const std::string& path)
{
    std::string damage = NumberDamage<int>(stream, "version", path);
    for (const char* key : {"channel", "number"})
        if (damage.empty())
            damage = NumberDamage<int>(stream, key, path);
    if (damage.empty())
        damage = NumberDamage<bool>(stream, "enabled", path);
    for (const char* key : {"min", "max"})
        if (damage.empty())
            damage = NumberDamage<float>(stream, key, path);
    return damage;
}

std::string AutomationSettingDamage(const Serialization::IReadDataStream& stream, int, const std::string& path)
{
    std::string damage = NumberDamage<int>(stream, "version", path);
    return damage.empty() ? NumberDamage<bool>(stream, "enabled", path) : damage;
}

// Having the element check as a template argument makes each instantiation a plain function of the
// Check type, which FollowDefaultsDamage can pass on by pointer.
template <CObjectCheck::Check CheckSetting>
std::string SettingsDamage(const Serialization::IReadDataStream& stream, int count, const std::string& path)
{
    Serialization::CListItemKey key(kSettingItemName);
    std::string damage = NumberDamage<int>(stream, key.Count(), path);
    // Runs by the instance's count, not the document's: with a count of 3 it looks at Item(0) to
    // Item(2), and further entries are not examined. The element checks ignore their count, hence
    // the 0.
    for (int i = 0; i < count && damage.empty(); ++i)
        damage = CObjectCheck::Damage(stream, key.Item(i), CheckSetting, 0, path);
    return damage;
}

// The count leaves out the bypass, which has an item of its own. An instance with 5 inputs passes
// 4 and has Item(0) to Item(3) checked; with no inputs the count is -1 and the loop does not run.
std::string InputParamsDamage(const Serialization::IReadDataStream& stream, int count, const std::string& path)
{
    std::string damage = NumberDamage<int>(stream, Key::kParamCount, path);
    Serialization::CListItemKey key(kParamItemName);
    for (int i = 0; i < count && damage.empty(); ++i)
        damage = NumberDamage<float>(stream, key.Item(i), path);
    return damage;
}

// A missing object reads an empty stream, which takes it back to its defaults.
void ReadObjectOrDefaults(const Serialization::IReadDataStream& stream, const char* key,
                          Serialization::IDeSerialize& object)
{
    // Presence is tested first so that the object's DeSerialize runs even without an item.
    // Otherwise the values of the state loaded before would survive; the input parameters, for
    // instance, get their defaults by reading the empty stream.
    if (Serialization::HasObjectItem(stream, key))
        (void)stream.ReadObject(key, object);
    else
        (void)object.DeSerialize(Serialization::CMemDataObject());
}

// The flag as the document gives it, true when missing.
bool ReadFollowDefaults(const Serialization::IReadDataStream& stream, const char* key)
{
    // Set before the read, whose result is dropped, so a missing flag stays true. The check and
    // the reading both come through here and therefore take the same branch for the same document.
    bool follow = true;
    (void)stream.ReadBool(key, follow);
    return follow;
}

// The settings are checked only when the flag is false, as ApplyState reads them only then. A
// damaged settings object beside a true flag does not get the document refused.
std::string FollowDefaultsDamage(const Serialization::IReadDataStream& stream, const char* flagKey,
                                 const char* settingsKey, CObjectCheck::Check check, int count)
{
    std::string damage = NumberDamage<bool>(stream, flagKey, std::string());
    if (damage.empty() && !ReadFollowDefaults(stream, flagKey))
        damage = CObjectCheck::Damage(stream, settingsKey, check, count, std::string());
    return damage;
}
} // namespace

// The input parameter values after the bypass, as the object "inputParams".
class CAudioPluginInternalsBase::CInputParamsSerializer final : public Serialization::ISerializable
{
public:
    explicit CInputParamsSerializer(IParamObjects& params) : m_params(params) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        // Item i of the document belongs to parameter i + 1, because parameter 0 is the bypass.
        // With 4 parameters the count is 3, and items 0 to 2 carry parameters 1 to 3.
        const int count = m_params.GetCount() - 1;
        // With nothing after the bypass the object stays empty, without even its count, and that
        // is a success.
        if (count <= 0)
            return true;
        bool result = stream.WriteInt(Key::kParamCount, count);
        Serialization::CListItemKey key(kParamItemName);
        // The write stands left of "&& result" so that it still runs after an earlier failure; the
        // other way round, the first failure would skip the remaining values.
        for (int i = 0; i < count; ++i)
            result = stream.WriteFloat(key.Item(i), m_params.GetItem(i + 1).GetValue()) && result;
        return result;
    }

    // A parameter without its item takes its default; a value past its range, its nearest bound.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::CListItemKey key(kParamItemName);
        // The same shift by one as in Serialize. The bound is the instance's own: items a shorter
        // document lacks leave defaults, and items beyond the last parameter are ignored.
        for (int i = 0; i + 1 < m_params.GetCount(); ++i)
        {
            auto& param = m_params.GetItem(i + 1);
            // Loaded before the read so that a failed read leaves the default, not the parameter's
            // current value.
            float value = param.GetInfo().GetDefault();
            (void)stream.ReadFloat(key.Item(i), value);
            param.SetValue(ClampToParamRange(param.GetInfo(), value));
        }
        return true;
    }

private:
    // Not owned; the parameter objects must outlive this serializer, which its callers use only
    // within a single call.
    IParamObjects& m_params;
};

// A failed write is remembered and the rest still runs, since each write stands left of "&&
// result". The settings objects are written only when their flag is false, so a document that
// follows the defaults does not carry them.
bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(Key::kVersion, kStateVersion);
    result = stream.WriteString(Key::kProgramName, m_programName.GetString()) && result;
    // Without connected parameter objects the bypass and the values are left out. Such a document
    // still loads, but then sets the bypass to 0 and the other parameters to their defaults.
    if (IParamObjects* params = m_connections.inputParams; params != nullptr && params->GetCount() > 0)
    {
        result = stream.WriteFloat(Key::kBypass, params->GetItem(0).GetValue()) && result;
        result = stream.WriteObject(Key::kInputParams, CInputParamsSerializer(*params)) && result;
    }

    // Read once into a local, so that the flag written and the choice to write the settings agree
    // even if the value changes in between.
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

    // The item is written with or without an editor, empty in the latter case.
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

// Static, so a document can be checked against bare counts without an instance. The first damage
// found is the one reported. The program name is not checked, since ApplyState has a fallback for
// one it cannot read.
std::string CAudioPluginInternalsBase::FindStateDamage(const Serialization::IReadDataStream& stream, int inputCount,
                                                       int outputCount)
{
    // Missing items pass each check below, so without this test an unrelated document would count
    // as sound, and loading it would reset the instance to its defaults.
    bool anyKey = false;
    for (const char* key : Key::kAll)
        anyKey = anyKey || HoldsItem(stream, key);
    if (!anyKey)
        return "it holds none of the items of a plug-in state";

    std::string damage = NumberDamage<int>(stream, Key::kVersion, std::string());
    if (!damage.empty())
        return damage;
    // A document without a version counts as version 0 and is accepted. Version 3 would be
    // answered with "its version 3 is none this plug-in reads (0 to 2)".
    int version = 0;
    (void)stream.ReadInt(Key::kVersion, version);
    if (version < 0 || version > kStateVersion)
        return "its version " + std::to_string(version) + " is none this plug-in reads (0 to " +
               std::to_string(kStateVersion) + ")";

    damage = NumberDamage<float>(stream, Key::kBypass, std::string());
    if (damage.empty())
        damage = CObjectCheck::Damage(stream, Key::kInputParams, &InputParamsDamage, inputCount - 1, std::string());
    // The full input count here, against one less for the values above: the MIDI input settings
    // include one for the bypass.
    if (damage.empty())
        damage = FollowDefaultsDamage(stream, Key::kMIDIInputDefault, Key::kMIDIInputSettings,
                                      &SettingsDamage<&MIDICCSettingDamage>, inputCount);
    if (damage.empty())
        damage = FollowDefaultsDamage(stream, Key::kMIDIOutputDefault, Key::kMIDIOutputSettings,
                                      &SettingsDamage<&MIDICCSettingDamage>, outputCount);
    // Only text in place of an object is caught here; the items inside these two are left to the
    // editor's and the model's own readers.
    for (const char* key : {Key::kGUI, Key::kModel})
        if (damage.empty() && IsPlainText(stream, key))
            damage = ItemDamage(key, "holds text where it holds items");
    // The same version condition as in ApplyState: in a document of version 0 or 1 these items are
    // never read, so damage in them must not refuse it.
    if (damage.empty() && version > 1)
        damage = FollowDefaultsDamage(stream, Key::kAutomationOutputDefault, Key::kAutomationOutputSettings,
                                      &SettingsDamage<&AutomationSettingDamage>, outputCount);
    return damage;
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A foreign or damaged document (a settings file, a truncated chunk) must not wipe the instance: every
    // item the reading below would use is checked before anything is applied.
    if (!FindStateDamage(stream, m_inputParams.GetCount(), m_outputParams->GetCount()).empty())
        return false;
    // FindStateDamage has already found the version readable and in range, or missing, in which
    // case it stays 0.
    int version = 0;
    (void)stream.ReadInt(Key::kVersion, version);
    ApplyState(stream, version);
    return true;
}

// Expects a document that FindStateDamage has passed with this instance's counts. Results of the
// nested reads are dropped, because by now the way on is to fill gaps with defaults, not to stop
// halfway.
void CAudioPluginInternalsBase::ApplyState(const Serialization::IReadDataStream& stream, int version)
{
    Core::CCharString name;
    m_programName = Serialization::ReadItem(stream, Key::kProgramName, name) ? name : Core::CCharString("Default");

    if (IParamObjects* params = m_connections.inputParams; params != nullptr && params->GetCount() > 0)
    {
        // A missing bypass becomes 0, clamped to its range, whereas the other parameters fall back
        // to the default in their info.
        float bypass = 0.0f;
        (void)stream.ReadFloat(Key::kBypass, bypass);
        params->GetItem(0).SetValue(ClampToParamRange(params->GetItem(0).GetInfo(), bypass));
        CInputParamsSerializer reader(*params);
        ReadObjectOrDefaults(stream, Key::kInputParams, reader);
    }

    // Copied in whatever the flag says, and before any settings are read: if the document turns
    // the defaults off but has no settings object, the defaults remain and not the settings of the
    // previous state.
    CopyMIDIInputDefaults();
    // The condition also sets the flag, so the call is needed even when there is nothing to read
    // in the block.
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

    // Without an editor the document's item is passed over.
    if (m_gui != nullptr)
        ReadObjectOrDefaults(stream, Key::kGUI, *m_gui);
    ReadObjectOrDefaults(stream, Key::kModel, m_model);

    CopyAutomationOutputDefaults();
    // For versions 0 and 1 the test below stops before ApplyFollowDefaults, so without this line a
    // false flag from the previous state would remain. With version 2 the document's flag then
    // replaces it.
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
    // The answer is the value read from the document, not the flag read back after SetValue, so
    // the caller's branch matches the one FollowDefaultsDamage checked.
    const bool follow = ReadFollowDefaults(stream, key);
    flag.SetValue(follow);
    return follow;
}
} // namespace Orvak::Audio::Plugin
