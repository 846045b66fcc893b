/*
 * Holds a plug-in's global settings (skin file, MIDI controller mappings in both directions,
 * automation switches and output refresh rate) and keeps them in an XML file. SetParamsInfo sizes
 * the lists from the filter's parameters and fills them with defaults, so it belongs before Load,
 * which resets everything and then reads the file over it. Save writes only when the settings'
 * text differs from the one remembered at the last load or save. The skin path and the lists have
 * a lock each and the rates are atomic, while m_fileLock spans a whole Load or Save and is taken
 * before the others. Some methods lock again what their caller already holds, so the locks must be
 * recursive.
 */
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"

#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TVectorSerializer.h"
#include "Orvak/System/CFilePath.h"
#include "Orvak/System/LogSystemMessage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace Orvak::Audio::Plugin
{
namespace
{
using Containers::IConstVector;
using Containers::IVector;
using DataModel::Objects::IConstParamInfo;

constexpr int kControllersPerChannel = 128;
// The writers and the readers of all three lists share this name; changing it would stop lists in
// existing files from being found.
constexpr const char* kListItemName = "item";
constexpr int kChannels = 16;

// Bounds each copy and reset by the shorter list: with 5 source and 8 target items, items 0 to 4
// are written and 5 to 7 keep their values.
int CommonCount(const Containers::IConstCount& first, const Containers::IConstCount& second)
{
    return std::min(first.GetCount(), second.GetCount());
}

void CopyMIDICCSetting(const IMIDICCSetting& source, IMIDICCSetting& target)
{
    target.SetChannel(source.GetChannel());
    target.SetNumber(source.GetNumber());
    target.SetEnabled(source.IsEnabled());
    target.SetCurve(source.GetCurve());
    target.SetMin(source.GetMin());
    target.SetMax(source.GetMax());
}

void CopyMIDICCSettings(const IConstVector<IMIDICCSetting>& source, IVector<IMIDICCSetting>& target)
{
    const int count = CommonCount(source, target);
    for (int i = 0; i < count; ++i)
        CopyMIDICCSetting(source.GetItem(i), target.GetItem(i));
}

void CopyAutomationSettings(const IConstVector<IAutomationSetting>& source, IVector<IAutomationSetting>& target)
{
    const int count = CommonCount(source, target);
    for (int i = 0; i < count; ++i)
        target.GetItem(i).SetEnabled(source.GetItem(i).IsEnabled());
}

// Element `slot` of a run that counts through the controllers of channel 1, then channel 2 and so on,
// back to channel 1 after channel 16.
void AssignCountedController(IMIDICCSetting& setting, int slot)
{
    // Slot 130 gives channel 2, number 2. Slot 2048 is 16 full channels, so it wraps to channel 1,
    // number 0, and from there on the pairs repeat.
    setting.SetChannel(1 + (slot / kControllersPerChannel) % kChannels);
    setting.SetNumber(slot % kControllersPerChannel);
}

// Spans the parameter's full range, so a mapping that is enabled later covers all of it until the
// user narrows it. The curve is not touched and keeps its value.
void DisableWithRange(IMIDICCSetting& setting, const IConstParamInfo& info)
{
    setting.SetEnabled(false);
    setting.SetMin(info.GetMin());
    setting.SetMax(info.GetMax());
}

// Makes one description per source item in the same order; the resets rely on this, since they
// pair setting i with description i.
void SizeInfos(Containers::TDynamicCollection<DataModel::Objects::CParamInfo, IConstParamInfo>& infos,
               const IConstVector<IConstParamInfo>& source)
{
    const int count = source.GetCount();
    infos.GetElements().Resize(count, true);
    for (int i = 0; i < count; ++i)
        infos.GetElements()[i].SetInfo(source.GetItem(i));
}
} // namespace

// Both rates start at the factory value. The lists get their sizes only in SetParamsInfo, as no
// parameters are known here.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : m_paths(paths), m_outputRefreshRate(kFactoryOutputRefreshRate),
      m_defaultOutputRefreshRate(kFactoryOutputRefreshRate)
{
    char* skin = nullptr;
    GetDefaultSkinFile(skin);
    // GetDefaultSkinFile hands out a fresh duplicate, which m_skinFile takes over instead of
    // copying it again.
    m_skinFile.Attach(skin);
    m_baseFolder.Attach(GetSharedDataFolder());
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() = default;

const char* CAudioPluginDefaultSettings::GetClassGUID() const
{
    return kTypeGUID;
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    Core::CAutoLock lock(m_skinLock);
    m_skinFile = path;
}

// Copies item by item into the existing list, whose size stays that of the parameters: surplus
// items in the argument are dropped, and settings it does not reach stay.
void CAudioPluginDefaultSettings::SetMIDIInputSettings(const IConstVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock lock(m_midiInputLock);
    CopyMIDICCSettings(settings, m_midiInputSettings);
    // Fires while the lock is still held and also when the values were equal. A listener that
    // reads the settings back on this thread enters the same lock again.
    m_midiInputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetMIDIOutputSettings(const IConstVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock lock(m_midiOutputLock);
    CopyMIDICCSettings(settings, m_midiOutputSettings);
    m_midiOutputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationOutputSettings(const IConstVector<IAutomationSetting>& settings)
{
    Core::CAutoLock lock(m_automationLock);
    CopyAutomationSettings(settings, m_automationOutputSettings);
    m_automationChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate)
{
    // Compared bitwise through exchange, so that a NaN stored twice does not fire twice.
    const double previous = m_outputRefreshRate.exchange(rate);
    // The exchange stores the rate and yields the old one in a single step, so when two threads
    // store the same new rate, only the first sees a difference and notifies. The second half is
    // needed because a NaN compares unequal even to itself.
    if (previous == rate || (previous != previous && rate != rate))
        return;
    m_refreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path) const
{
    Core::CAutoLock lock(m_skinLock);
    // Duplicated under the lock, so the caller's text stays intact when another thread replaces
    // m_skinFile.
    path = m_skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetMIDIInputSettings(IVector<IMIDICCSetting>& target) const
{
    Core::CAutoLock lock(m_midiInputLock);
    CopyMIDICCSettings(m_midiInputSettings, target);
}

void CAudioPluginDefaultSettings::GetMIDIOutputSettings(IVector<IMIDICCSetting>& target) const
{
    Core::CAutoLock lock(m_midiOutputLock);
    CopyMIDICCSettings(m_midiOutputSettings, target);
}

void CAudioPluginDefaultSettings::GetAutomationOutputSettings(IVector<IAutomationSetting>& target) const
{
    Core::CAutoLock lock(m_automationLock);
    CopyAutomationSettings(m_automationOutputSettings, target);
}

double CAudioPluginDefaultSettings::GetOutputRefreshRate() const
{
    return m_outputRefreshRate.load();
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path) const
{
    // Without a path provider the default is an empty path. The duplicate outlives the temporary
    // string it is made from.
    path = Core::CCharString(m_paths ? m_paths->GetDefaultSkinFilePath() : "").Duplicate();
}

// Writes defaults into the given list, which may be the caller's own or, from ResetToFactory and
// SetParamsInfo, the member list; the stored settings change only in the second case.
void CAudioPluginDefaultSettings::ResetMIDIInputSettings(IVector<IMIDICCSetting>& target) const
{
    Core::CAutoLock lock(m_midiInputLock);
    const int count = CommonCount(target, m_inputInfos);
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = target.GetItem(i);
        // Up to 128 parameters fit on the numbers of one channel value, so parameter i gets number
        // i on channel 0, a value the counted run never yields. With 129 parameters all of them
        // are counted instead: parameter 0 gets channel 1, number 0, and parameter 128 gets
        // channel 2, number 0.
        if (count <= kControllersPerChannel)
        {
            setting.SetChannel(0);
            setting.SetNumber(i);
        }
        else
        {
            AssignCountedController(setting, i);
        }
        DisableWithRange(setting, m_inputInfos.GetItem(i));
    }
}

// Counts through the channels whatever the number of parameters, unlike the input side: parameter
// 0 gets channel 1, number 1, and parameter 127, in slot 128, gets channel 2, number 0.
void CAudioPluginDefaultSettings::ResetMIDIOutputSettings(IVector<IMIDICCSetting>& target) const
{
    Core::CAutoLock lock(m_midiOutputLock);
    const int count = CommonCount(target, m_outputInfos);
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = target.GetItem(i);
        // Controller 0 of channel 1 is left free.
        AssignCountedController(setting, i + 1);
        DisableWithRange(setting, m_outputInfos.GetItem(i));
    }
}

void CAudioPluginDefaultSettings::ResetAutomationOutputSettings(IVector<IAutomationSetting>& target) const
{
    Core::CAutoLock lock(m_automationLock);
    const int count = CommonCount(target, m_outputInfos);
    for (int i = 0; i < count; ++i)
        target.GetItem(i).SetEnabled(false);
}

// Leaves the current rate alone and fires no event. The new default takes effect at the next
// ResetToFactory, or when settings of a version without a stored rate are read.
void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate)
{
    m_defaultOutputRefreshRate.store(rate);
}

double CAudioPluginDefaultSettings::GetDefaultOutputRefreshRate() const
{
    return m_defaultOutputRefreshRate.load();
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetMIDIInputSettingsChangedEventProvider()
{
    return m_midiInputChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetMIDIOutputSettingsChangedEventProvider()
{
    return m_midiOutputChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetAutomationOutputSettingsChangedEventProvider()
{
    return m_automationChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetSkinFileChangedEventProvider()
{
    return m_skinFileChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetOutputRefreshRateChangedEventProvider()
{
    return m_refreshRateChanged;
}

// Replaces the settings as well as the descriptions: each list is back at its disabled defaults
// afterwards, so values loaded earlier are lost. The output descriptions must be in place before
// the last part, which sizes the automation list by them.
void CAudioPluginDefaultSettings::SetParamsInfo(const IConstVector<IConstParamInfo>& inputs,
                                                const IConstVector<IConstParamInfo>& outputs)
{
    {
        Core::CAutoLock lock(m_midiInputLock);
        SizeInfos(m_inputInfos, inputs);
        // Must come before the reset, which covers only as many items as both lists have; the
        // other way round, added parameters would be left without defaults.
        m_midiInputSettings.GetElements().Resize(m_inputInfos.GetCount(), true);
        // Takes m_midiInputLock a second time on this thread, which works only with a recursive
        // lock.
        ResetMIDIInputSettings(m_midiInputSettings);
    }
    {
        Core::CAutoLock lock(m_midiOutputLock);
        SizeInfos(m_outputInfos, outputs);
        m_midiOutputSettings.GetElements().Resize(m_outputInfos.GetCount(), true);
        ResetMIDIOutputSettings(m_midiOutputSettings);
    }
    Core::CAutoLock lock(m_automationLock);
    m_automationOutputSettings.GetElements().Resize(m_outputInfos.GetCount(), true);
    ResetAutomationOutputSettings(m_automationOutputSettings);
}

namespace
{
bool ReadSettingsFile(const char* path, Serialization::CXmlDataObject& document)
{
    struct stat info{};
    // Tested before the file is opened, because opening a pipe could block. A file of exactly
    // kMaxFileSize bytes still passes, here as in the other size tests.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > CAudioPluginDefaultSettings::kMaxFileSize)
        return false;
    // The bound is passed on as well, since the file can grow between the stat and the load.
    return document.LoadFromFile(path, CAudioPluginDefaultSettings::kMaxFileSize);
}

// Whether the settings may be written at the path: nothing is there yet (or a link to nothing, where
// the save makes the file), or a regular file within the bound of a version that this plug-in writes.
// A later version's file holds what this one cannot write back, an oversized one what was never read;
// anything else there (a folder, a pipe whose opening would wait for a reader, a link in a loop) is
// not the settings' to replace.
bool MayWriteOver(const char* path)
{
    struct stat info{};
    // ENOENT also covers a missing parent folder, which Save creates. Other failures, such as
    // denied access, tell nothing about what is there, so they count as a refusal.
    if (stat(path, &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || info.st_size > CAudioPluginDefaultSettings::kMaxFileSize)
        return false;
    Serialization::CXmlDataObject document("Root", Serialization::CXmlBaseDataObject::kNamedElements);
    int version = 0;
    // Only a version that could be read and is higher than kFileVersion refuses. A file that
    // cannot be parsed or has no version may be replaced.
    return !(ReadSettingsFile(path, document) && document.ReadInt("version", version) &&
             version > CAudioPluginDefaultSettings::kFileVersion);
}

std::string OversizedText(const char* path)
{
    return "The global settings file '" + std::string(path) + "' is larger than the " +
           std::to_string(CAudioPluginDefaultSettings::kMaxFileSize) + " bytes it can hold";
}

// Why the file at the path is no settings file that can be read, in words for the user; empty when it
// can be read or nothing is there (before the first save; a link to nothing, where a save makes the
// file). Asked without opening it: a pipe's opening would wait for a writer.
std::string RefusalOf(const char* path)
{
    struct stat info{};
    if (stat(path, &info) == 0)
    {
        if (S_ISREG(info.st_mode))
            return info.st_size > CAudioPluginDefaultSettings::kMaxFileSize ? OversizedText(path) : std::string();
        // stat follows links, so a link is judged by its target. What is neither folder, pipe nor
        // device, such as a socket, gets the general wording.
        const char* kind = S_ISDIR(info.st_mode)    ? "it is a folder"
                           : S_ISFIFO(info.st_mode) ? "it is a pipe (FIFO)"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "it is a device"
                                                                              : "it is not a regular file";
        return "The global settings file '" + std::string(path) + "' cannot be used (" + kind + ")";
    }
    if (errno == ENOENT)
        return std::string();
    return "The global settings file '" + std::string(path) + "' cannot be used (" + std::strerror(errno) + ")";
}
} // namespace

void CAudioPluginDefaultSettings::Load()
{
    const char* path = m_paths ? m_paths->GetGlobalSettingsFilePath() : "";
    // With no settings file configured this returns before the reset, so the current settings stay
    // as they are.
    if (path[0] == '\0')
        return;
    // Held to the end, as it also guards the remembered text and the two records of what was
    // already logged.
    const Core::CAutoLock lock(m_fileLock);
    Serialization::CXmlDataObject document("Root", Serialization::CXmlBaseDataObject::kNamedElements);
    // Comes before the reading, so whatever the file lacks or fails to deliver keeps its factory
    // value instead of one from an earlier load.
    ResetToFactory();
    // Said once while the file stays what it is: every instance's load would say it again.
    const std::string refusal = RefusalOf(path);
    if (!refusal.empty() && refusal != m_saidRefusal.GetString())
        System::LogSystemMessage(
            (refusal + ": it was not read, and the factory settings are used. The file is left as it is.").c_str());
    // Stored even when empty: a file that becomes usable and is later refused for the same reason
    // is reported again.
    m_saidRefusal = refusal.c_str();
    m_toldUnsaved = m_toldUnsaved && !refusal.empty();
    // An empty refusal can also mean that there is no file; ReadSettingsFile then returns false
    // and the factory settings stand. A partial read is accepted, so the result is dropped.
    if (refusal.empty() && ReadSettingsFile(path, document))
        (void)DeSerialize(document);
    // Remembers the settings as they now stand in memory, not the file's own text. After a damaged
    // file or an older layout, Save therefore sees no change until a setting really differs.
    Serialization::CXmlDataObject loaded("GlobalSettings", Serialization::CXmlBaseDataObject::kNamedElements);
    (void)Serialize(loaded);
    m_storedText = TextOf(loaded);
    m_stored = true;
}

void CAudioPluginDefaultSettings::Save()
{
    const char* path = m_paths ? m_paths->GetGlobalSettingsFilePath() : "";
    if (path[0] == '\0')
        return;
    const Core::CAutoLock lock(m_fileLock);
    Serialization::CXmlDataObject document("GlobalSettings", Serialization::CXmlBaseDataObject::kNamedElements);
    (void)Serialize(document);
    // Only a setting that changed is written: a damaged file that was read as factory values, or one of
    // another layout, is not rewritten behind the user's back.
    const Core::CCharString text = TextOf(document);
    // Before the first load or save there is nothing to compare with, so the settings are written
    // regardless.
    if (m_stored && text == m_storedText)
        return;
    if (!MayWriteOver(path))
    {
        // Said once while the file stays refused: every later change would say it again.
        const std::string refusal = RefusalOf(path);
        // A file of a later version is refused without a message, because RefusalOf looks only at
        // the kind and size of what is there, not at its content.
        if (!m_toldUnsaved && !refusal.empty())
        {
            m_toldUnsaved = true;
            System::LogSystemMessage((refusal + ": the global settings changed are not saved over it.").c_str());
        }
        // The remembered text is left alone, so the change still counts as unsaved and the next
        // Save tries again.
        return;
    }
    // The file may be written over again: once it is refused again, that is news.
    m_toldUnsaved = false;
    const std::unique_ptr<char[]> folder(System::CFilePath(path).GetFolder());
    // The result can be ignored: if the folder is still missing, saving the file fails just below.
    if (folder && folder[0] != '\0')
        (void)CreateFolderWithParents(folder.get());
    // After a failed write the old text stays remembered, so the next Save retries even if no
    // setting has changed in between.
    if (!document.SaveToFile(path))
        return;
    m_storedText = text;
    m_stored = true;
}

// Gives the text that Load remembers and Save compares. When the document cannot be turned into
// text, a default-constructed string is returned.
Core::CCharString CAudioPluginDefaultSettings::TextOf(const Serialization::CXmlDataObject& document)
{
    char* text = nullptr;
    Core::CCharString result;
    if (document.SaveToText(text))
        result.Attach(text);
    return result;
}

// Stores the values directly, without firing the changed events. Each part takes its own lock in
// turn, so no two of the settings' locks are held together here.
void CAudioPluginDefaultSettings::ResetToFactory()
{
    {
        char* skin = nullptr;
        GetDefaultSkinFile(skin);
        Core::CAutoLock lock(m_skinLock);
        m_skinFile.Attach(skin);
    }
    ResetMIDIInputSettings(m_midiInputSettings);
    ResetMIDIOutputSettings(m_midiOutputSettings);
    ResetAutomationOutputSettings(m_automationOutputSettings);
    m_outputRefreshRate.store(m_defaultOutputRefreshRate.load());
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    using CSettingsWriter = Serialization::TVectorSerializer<CMIDICCSettingVector>;
    // DeSerialize chooses by this number which parts it expects, so a change of layout needs a
    // higher kFileVersion.
    bool result = stream.WriteInt("version", kFileVersion);
    {
        Core::CAutoLock lock(m_skinLock);
        System::CFilePath skin(m_skinFile.GetString());
        // An unknown data folder would make every absolute path look inside it.
        if (m_baseFolder.GetLength() > 0)
            skin.MakeRelative(m_baseFolder.GetString());
        // The write stands before "&& result" here and below: the other way round, one failure
        // would short-circuit and leave out all later parts.
        result = stream.WriteString("skinFile", skin.GetString()) && result;
    }
    {
        Core::CAutoLock lock(m_midiInputLock);
        const CSettingsWriter writer(&m_midiInputSettings.GetElements(), kListItemName);
        result = stream.WriteObject("inputCCSettings", writer) && result;
    }
    {
        Core::CAutoLock lock(m_midiOutputLock);
        const CSettingsWriter writer(&m_midiOutputSettings.GetElements(), kListItemName);
        result = stream.WriteObject("outputCCSettings", writer) && result;
    }
    {
        Core::CAutoLock lock(m_automationLock);
        const Serialization::TVectorSerializer<CAutomationSettingVector> writer(
            &m_automationOutputSettings.GetElements(), kListItemName);
        result = stream.WriteObject("outputAutomationSettings", writer) && result;
    }
    return stream.WriteDouble("outputRefreshRate", m_outputRefreshRate.load()) && result;
}

// Version 1 and below have no automation list and no refresh rate, version 2 has the list but no
// rate, and version 3 and above have both. A part that is absent by version gets its default and
// does not count as a failure.
bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    using CSettingsReader = Serialization::TVectorDeSerializer<CMIDICCSettingVector>;
    // Starting at 0 puts settings without a version on the path of the oldest layout.
    int version = 0;
    bool result = stream.ReadInt("version", version);
    result = ReadSkinFile(stream) && result;
    {
        Core::CAutoLock lock(m_midiInputLock);
        CSettingsReader reader(&m_midiInputSettings.GetElements(), kListItemName);
        result = stream.ReadObject("inputCCSettings", reader) && result;
    }
    {
        Core::CAutoLock lock(m_midiOutputLock);
        CSettingsReader reader(&m_midiOutputSettings.GetElements(), kListItemName);
        result = stream.ReadObject("outputCCSettings", reader) && result;
    }
    {
        Core::CAutoLock lock(m_automationLock);
        if (version <= 1)
        {
            // Enters m_automationLock again, which is already held here.
            ResetAutomationOutputSettings(m_automationOutputSettings);
        }
        else
        {
            Serialization::TVectorDeSerializer<CAutomationSettingVector> reader(
                &m_automationOutputSettings.GetElements(), kListItemName);
            result = stream.ReadObject("outputAutomationSettings", reader) && result;
        }
    }
    if (version <= 2)
    {
        m_outputRefreshRate.store(m_defaultOutputRefreshRate.load());
        return result;
    }
    return ReadOutputRefreshRate(stream) && result;
}

// On failure the current skin path stays, which during Load is the default one set by the reset.
bool CAudioPluginDefaultSettings::ReadSkinFile(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (!stream.ReadString("skinFile", text))
        return false;
    System::CFilePath skin;
    skin.Attach(text);
    // Undoes the shortening done in Serialize, using this instance's own base folder. The path
    // work needs no lock, as it is done on a local object; only the final store does.
    skin.MakeAbsolute(m_baseFolder.GetString());
    Core::CAutoLock lock(m_skinLock);
    m_skinFile = skin.GetString();
    return true;
}

// A rate that is not a positive number reads as unreadable and the rate stays. A positive one is held
// to the rates the settings dialog offers: a rate of a few per hour would freeze every output, one
// above the sample rate would transfer at every block.
bool CAudioPluginDefaultSettings::ReadOutputRefreshRate(const Serialization::IReadDataStream& stream)
{
    double rate = 0.0;
    // The finite test is needed beside the sign test, because a NaN is not "<= 0" and would slip
    // through. Infinity is refused too rather than clamped to the maximum.
    if (!stream.ReadDouble("outputRefreshRate", rate) || !std::isfinite(rate) || rate <= 0.0)
        return false;
    m_outputRefreshRate.store(std::clamp(rate, kMinOutputRefreshRate, kMaxOutputRefreshRate));
    return true;
}
} // namespace Orvak::Audio::Plugin
