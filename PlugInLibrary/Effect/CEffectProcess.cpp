/*
 * Answers the host's requests about one effect instance: its state chunks, bypass, meters, info
 * strings, key presses and auxiliary ports. Initialize copies the port counts and settings from
 * the process type, runs InitEffect and then sizes the meter arrays, so the meter reads depend on
 * it having run. Control state passes through one shared member, m_controlParser: saving collects
 * the controls into it and writes a chunk, while restoring and comparing load a chunk into it and
 * look entries up by control id. Chunk and control indices count from 1, auxiliary port indices
 * from 0.
 */
#include "PlugInLibrary/Effect/CEffectProcess.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/Effect/EffectCodes.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CPluginControl.h"
#include "PlugInLibrary/Effect/CEffectGroup.h"
#include "PlugInLibrary/Effect/CEffectType.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kNoChunkId = 0x20202020;      // four blanks
// The two ends of the control range; IsBypassed looks only at the sign, so they read back as
// bypassed and not bypassed.
constexpr int32_t kBypassedValue = 0x7FFFFFFF;
constexpr int32_t kNotBypassedValue = static_cast<int32_t>(0x80000000u);
constexpr uint8_t kEffectReaderTag = 101; // 'e'
// The most a Pascal string's single length byte can count; buffers holding such a text need one
// byte more.
constexpr size_t kTextLength = 255;

// A control id as the four characters of its entry name.
std::string EntryName(uint32_t id)
{
    // Highest byte first: 0x41424344 becomes "ABCD". A zero byte ends the name early, so id 0
    // gives an empty name.
    const char name[5] = {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                          static_cast<char>(id), '\0'};
    return name;
}

// Writes the length byte and then the text, cut at 255 characters, with no terminator; out needs
// room for up to 256 bytes.
void CopyToPString(const std::string& text, unsigned char* out)
{
    const size_t length = std::min(text.size(), kTextLength);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}
} // namespace

CEffectProcess::CEffectProcess()
{
    // Has to stay the first chunk added, because hiding it works by skipping the first place. Its
    // size is given as 0 since GetChunkSize works out the size for this id separately.
    AddChunk(kEffectControlChunkId, "Complete Controls State", 0);
}

CEffectProcess::~CEffectProcess() = default;

// Keeps m_chunks and m_chunkSizes in step, one entry each per call, as GetChunkSize uses the same
// index for both. The size excludes the chunk header, which is added when the host asks.
void CEffectProcess::AddChunk(uint32_t id, const char* name, int32_t size)
{
    m_chunks.push_back({id, name != nullptr ? name : ""});
    m_chunkSizes.push_back(size);
    if (id != kEffectControlChunkId && id != kEffectMIDIChunkId)
        m_hasCustomChunk = true;
}

void CEffectProcess::Initialize()
{
    // Done before InitEffect, so the effect's own setup can already rely on the counts, kind and
    // channel settings. With another kind of process type the members keep their earlier values.
    if (auto* type = dynamic_cast<CEffectType*>(GetProcessType()))
    {
        m_inputCount = static_cast<int16_t>(type->GetInputCount());
        m_outputCount = static_cast<int16_t>(type->GetOutputCount());
        m_plugInKind = type->GetKind();
        m_channelSettings[0] = type->GetInputCode();
        m_channelSettings[1] = type->GetOutputCode();
        m_channelSettings[2] = type->GetThirdStemValue();
        type->GetProperty(kEffectSideChainProperty, &m_sideChainPort);
    }
    m_meterList.SetProcess(this);
    InitEffect();
    // The arrays follow the list, so that every meter the host can name has its entries.
    m_meterCount = m_meterList.GetCount();
    if (m_meterCount > 0)
    {
        // make_unique zeroes both arrays, so no meter starts out clipped.
        m_meterValues = std::make_unique<int32_t[]>(static_cast<size_t>(m_meterCount));
        m_meterClips = std::make_unique<uint8_t[]>(static_cast<size_t>(m_meterCount));
    }
    CProcess::Initialize();
    int16_t controls = 0;
    GetNumControls(&controls);
    m_savedControls = controls;
}

int32_t CEffectProcess::HandleTypeRequest(int32_t)
{
    return 0;
}

int32_t CEffectProcess::GetChunkName(uint32_t id, unsigned char* name)
{
    // Searched from the end, so the name added last wins when an id was added twice. An unknown id
    // leaves the buffer untouched and still answers 0.
    for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend(); ++chunk)
    {
        if (chunk->id == id)
        {
            CopyToPString(chunk->name, name);
            break;
        }
    }
    return 0;
}

int32_t CEffectProcess::GetNumChunks(int32_t* count)
{
    *count = static_cast<int32_t>(m_chunks.size()) - (IsControlChunkHidden() ? 1 : 0);
    return 0;
}

int32_t CEffectProcess::GetChunkID(int32_t index, uint32_t* id)
{
    // The control-state chunk is registered first; hidden, every later chunk moves up one place.
    const int64_t position = static_cast<int64_t>(index) + (IsControlChunkHidden() ? 1 : 0);
    // With three chunks and the control chunk hidden, index 2 gives position 3, the last chunk,
    // and index 3 gives position 4 and is refused. The 64-bit sum keeps the largest index from
    // overflowing.
    if (index < 1 || position > static_cast<int64_t>(m_chunks.size()))
    {
        *id = kNoChunkId;
        return kDAEErrNoChunk;
    }
    *id = m_chunks[static_cast<size_t>(position - 1)].id;
    return 0;
}

int32_t CEffectProcess::GetChunkSize(uint32_t id, int32_t* size)
{
    if (id == kEffectControlChunkId)
        return GetControlChunkSize(size);
    // Stays false when only the control and MIDI chunks were added, so the MIDI chunk's size then
    // comes from the base class.
    if (m_hasCustomChunk)
    {
        for (size_t i = 0; i < m_chunks.size(); ++i)
        {
            if (m_chunks[i].id == id)
            {
                *size = m_chunkSizes[i] + kFicPlugInChunkHeaderSize;
                return 0;
            }
        }
    }
    return CDSPProcess::GetChunkSize(id, size);
}

int32_t CEffectProcess::GetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    if (id == kEffectControlChunkId)
        return WriteControlChunk(chunk);
    return CDSPProcess::GetChunk(id, chunk);
}

int32_t CEffectProcess::SetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    if (id == kEffectControlChunkId)
        return RestoreControlChunk(chunk);
    // A chunk with another id is accepted without being read.
    return 0;
}

int32_t CEffectProcess::CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal)
{
    // Only control state is really compared; a chunk with another id counts as equal.
    if (static_cast<uint32_t>(chunk->chunkId) == kEffectControlChunkId)
        return CompareControlChunk(chunk, equal);
    *equal = 1;
    return 0;
}

int32_t CEffectProcess::GetControlChunkSize(int32_t* size)
{
    // The size follows the set of controls and their kinds, never their values.
    if (m_controlChunkSize == 0)
    {
        // Runs once, while the cached size is still 0. The controls and the kept-out ids must
        // therefore be settled before the first size request.
        CollectControlValues();
        m_controlChunkSize = m_controlParser.GetDataSize() + kFicPlugInChunkHeaderSize;
    }
    *size = m_controlChunkSize;
    return 0;
}

int32_t CEffectProcess::WriteControlChunk(SFicPlugInChunk* chunk)
{
    CollectControlValues();
    // The host sized the record by the size it was given; a smaller one is not written past.
    if (chunk->totalSize < m_controlParser.GetDataSize() + kFicPlugInChunkHeaderSize)
        return kDAEErrNoChunk;
    return m_controlParser.WriteChunk(chunk);
}

int32_t CEffectProcess::RestoreControlChunk(SFicPlugInChunk* chunk)
{
    if (const int32_t answer = ParseControlChunk(chunk))
        return answer;
    int16_t controls = 0;
    GetNumControls(&controls);
    for (int32_t index = 1; index <= controls; ++index)
    {
        // Loading a state leaves the bypass as the user has it. The answers for single controls
        // are dropped, so one that fails does not stop the rest.
        if (index != m_masterBypass)
            RestoreControlFromChunk(index, false);
    }
    return 0;
}

int32_t CEffectProcess::CompareControlChunk(SFicPlugInChunk* chunk, uint8_t* equal)
{
    *equal = 0;
    // An unreadable chunk answers 0 with equal left at 0: a difference, not an error.
    if (!m_controlParser.ReadChunk(chunk))
        return 0;
    int16_t controls = 0;
    GetNumControls(&controls);
    for (int32_t index = 1; index <= controls; ++index)
    {
        if (index == m_masterBypass)
            continue;
        const CPluginControl& control = GetControl(index);
        const std::string name = EntryName(control.GetID());
        if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*>(&control))
        {
            double stored = 0;
            // A control with no entry in the chunk is passed over and does not count as a
            // difference.
            if (!m_controlParser.GetDouble(name.c_str(), &stored))
                continue;
            char storedText[kTextLength + 1] = {};
            char currentText[kTextLength + 1] = {};
            // Compares the texts the control would show, so a tiny difference in the stored double
            // does not matter when both values display alike.
            control.GetValueString(storedText, kTextLength, continuous->ContinuousToControlValue(stored));
            control.GetValueString(currentText, kTextLength,
                continuous->ContinuousToControlValue(continuous->GetContinuousValue()));
            if (std::strcmp(storedText, currentText) != 0)
                return 0;
        }
        else if (const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(&control))
        {
            int32_t stored = 0;
            if (!m_controlParser.GetLong(name.c_str(), &stored))
                continue;
            // Both sides go through the same conversion, so two discrete values that land on one
            // control value count as equal.
            if (discrete->ConvertToControlValue(stored) != discrete->ConvertToControlValue(discrete->GetDiscreteValue()))
                return 0;
        }
    }
    *equal = 1;
    return 0;
}

// Reads what m_controlParser holds now, so a chunk must have been parsed first. A control with no
// entry keeps its value and answers 0; direct selects UpdateControlValue in place of
// SetControlValue.
int32_t CEffectProcess::RestoreControlFromChunk(int32_t index, bool direct)
{
    const CPluginControl& control = GetControl(index);
    const std::string name = EntryName(control.GetID());
    int32_t value = 0;
    if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*>(&control))
    {
        double stored = 0;
        if (!m_controlParser.GetDouble(name.c_str(), &stored))
            return 0;
        value = continuous->ContinuousToControlValue(stored);
    }
    else if (const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(&control))
    {
        int32_t stored = 0;
        if (!m_controlParser.GetLong(name.c_str(), &stored))
            return 0;
        value = discrete->ConvertToControlValue(stored);
    }
    else
    {
        return kDAEErrUnexpected;
    }
    return direct ? UpdateControlValue(index, value) : SetControlValue(index, value);
}

int32_t CEffectProcess::ParseControlChunk(SFicPlugInChunk* chunk)
{
    return m_controlParser.ReadChunk(chunk) ? 0 : kDAEErrNoChunk;
}

// Call once the control exists: an index outside 1 to the control count is still recorded, but
// then no id is kept out of the saved state.
void CEffectProcess::SetMasterBypassControl(int32_t index)
{
    m_masterBypass = index;
    int16_t controls = 0;
    GetNumControls(&controls);
    if (index < 1 || index > controls)
        return;
    const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(&GetControl(index));
    // Collection skips controls by id, so keeping out id 0 would drop every control whose id is 0.
    if (discrete != nullptr && discrete->GetID() != 0)
        m_keptOutControls.insert(discrete->GetID());
}

void CEffectProcess::CollectControlValues()
{
    // The parser may still hold entries from a chunk read or an earlier collection, which must not
    // end up in the new state.
    m_controlParser.Clear();
    int16_t controls = 0;
    GetNumControls(&controls);
    for (int32_t index = 1; index <= controls; ++index)
    {
        const CPluginControl& control = GetControl(index);
        if (m_keptOutControls.count(control.GetID()) != 0)
            continue;
        const std::string name = EntryName(control.GetID());
        if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*>(&control))
            m_controlParser.AddDouble(name.c_str(), continuous->GetContinuousValue());
        else if (const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(&control))
            m_controlParser.AddLong(name.c_str(), discrete->GetDiscreteValue());
    }
}

int32_t CEffectProcess::ClearMeterClipState()
{
    // The meters are cleared before the flag; clip entries still set would raise it again at the
    // next GetMeterClipState.
    m_meterList.Update(kEffectReaderTag, m_meterValues.get(), m_meterClips.get(), -1, nullptr, true);
    SetMeterClipState(false);
    return 0;
}

void CEffectProcess::GetBaseName(char* name)
{
    name[0] = '\0';
    CProcessType* type = GetProcessType();
    // The name stays empty when there is no type or its group is not a CEffectGroup.
    if (auto* group = dynamic_cast<CEffectGroup*>(type != nullptr ? type->GetGroup() : nullptr))
        group->GetPlugInFolderPath(name);
}

int32_t CEffectProcess::GetMasterBypassControl(int32_t* index)
{
    *index = m_masterBypass;
    return 0;
}

int32_t CEffectProcess::IsBypassed(int32_t, uint8_t* bypassed)
{
    *bypassed = 0;
    // Index 0 means the effect has no bypass control; it then reports not bypassed, and
    // SetBypassed does nothing.
    if (m_masterBypass == 0)
        return 0;
    int32_t value = 0;
    const int32_t answer = GetControlValue(m_masterBypass, &value);
    *bypassed = value >= 0 ? 1 : 0;
    return answer;
}

int32_t CEffectProcess::SetBypassed(int32_t, bool bypassed)
{
    if (m_masterBypass == 0)
        return 0;
    return UpdateControlValue(m_masterBypass, bypassed ? kBypassedValue : kNotBypassedValue);
}

int32_t CEffectProcess::GetNumInputs(int16_t* count)
{
    *count = m_inputCount;
    return 0;
}

int32_t CEffectProcess::GetNumOutputs(int16_t* count)
{
    *count = m_outputCount;
    return 0;
}

int32_t CEffectProcess::ViewKeyDown(EventRecord* event, uint8_t* handled)
{
    bool taken = false;
    if (CPlugInView* view = GetView())
        view->KeyDown(event, &taken);
    // DoKeyDown gets the key only when there is no view or the view did not take it.
    if (!taken)
        taken = DoKeyDown(event);
    if (handled != nullptr)
        *handled = taken ? 1 : 0;
    return 0;
}

bool CEffectProcess::DoKeyDown(EventRecord*)
{
    return false;
}

// Initialize calls this before it counts the meters, so meters added here get their value and clip
// entries.
void CEffectProcess::InitEffect()
{
}

void CEffectProcess::OnSideChainConnected()
{
    m_sideChainConnected = true;
}

void CEffectProcess::OnSideChainDisconnected()
{
    m_sideChainConnected = false;
}

void CEffectProcess::AddInfoString(int32_t key, const char* text)
{
    m_infoStrings.emplace_back(key, text != nullptr ? text : "");
}

int32_t CEffectProcess::GetInfoString(int32_t key, unsigned char* text)
{
    // The latest text added for a key wins; an unknown key leaves the buffer as it was and answers
    // 0.
    for (auto entry = m_infoStrings.rbegin(); entry != m_infoStrings.rend(); ++entry)
    {
        if (entry->first == key)
        {
            CopyToPString(entry->second, text);
            break;
        }
    }
    return 0;
}

int32_t CEffectProcess::HostRequest146(int32_t key, char* text)
{
    // The caller's char buffer receives a Pascal string: the first byte is the length, and no
    // terminator follows.
    return GetInfoString(key, reinterpret_cast<unsigned char*>(text));
}

int32_t CEffectProcess::GetMeterCount(int32_t* count)
{
    *count = m_meterList.GetCount();
    return 0;
}

int32_t CEffectProcess::GetMeterValues(int32_t index, int32_t* value)
{
    *value = 0;
    if (!IsMeterIndex(index))
        return kDAEErrIndexOutOfRange;
    m_meterList.Update(kEffectReaderTag, m_meterValues.get(), m_meterClips.get(), index, value, false);
    return 0;
}

int32_t CEffectProcess::HostRequest55(int32_t index, char* attribute)
{
    const CMeterList::SMeter* meter = IsMeterIndex(index) ? m_meterList.GetMeter(index) : nullptr;
    if (meter == nullptr)
    {
        *attribute = 0;
        return kDAEErrIndexOutOfRange;
    }
    *attribute = meter->attribute;
    return 0;
}

int32_t CEffectProcess::CountMetersOfType(char type, int32_t* count)
{
    *count = m_meterList.CountOfType(type);
    return 0;
}

int32_t CEffectProcess::GetMeterIndexOfType(char type, int32_t n, int32_t* index)
{
    *index = m_meterList.IndexOfType(type, n);
    return 0;
}

int32_t CEffectProcess::GetMeterClipState(uint8_t* clipped)
{
    // The flag latches: once set, the answer stays 1 without reading the meters until the flag is
    // cleared.
    if (GetMeterClipFlag())
    {
        *clipped = 1;
        return 0;
    }
    bool any = false;
    if (m_meterCount > 0)
    {
        m_meterList.Update(kEffectReaderTag, m_meterValues.get(), m_meterClips.get(), -1, nullptr, false);
        any = std::any_of(m_meterClips.get(), m_meterClips.get() + m_meterCount, [](uint8_t clip) { return clip != 0; });
    }
    SetMeterClipState(any);
    *clipped = any ? 1 : 0;
    return 0;
}

int32_t CEffectProcess::GetAuxPortCount(int32_t* count)
{
    *count = static_cast<int32_t>(m_auxPorts.size());
    return 0;
}

int32_t CEffectProcess::GetAuxPortInfo(int32_t index, SAuxPortInfo* info)
{
    // An index out of range also answers 0, with info left untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_auxPorts.size())
        return 0;
    const SAuxPortRange& range = m_auxPorts[static_cast<size_t>(index)];
    // Kinds above 1 are reported as 1, so a stored 3 becomes 1. For kind 0 the remaining fields
    // are not written.
    info->kind = std::min(range.kind, 1);
    if (info->kind != 0)
    {
        info->firstPort = range.firstPort;
        info->portCount = range.portCount;
        const size_t length = std::min(range.name.size(), kTextLength);
        std::memcpy(info->name, range.name.data(), length);
        info->name[length] = '\0';
    }
    return 0;
}

bool CEffectProcess::IsAuxPort(int32_t port) const
{
    // The end is exclusive: a range with firstPort 3 and portCount 2 covers ports 3 and 4 but not
    // 5.
    return std::any_of(m_auxPorts.begin(), m_auxPorts.end(),
        [port](const SAuxPortRange& range) { return port >= range.firstPort && port < range.firstPort + range.portCount; });
}
