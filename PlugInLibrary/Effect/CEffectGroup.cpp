/*
 * Holds an effect plug-in's identity and answers the host's questions about it. Names are kept as
 * lists of alternatives and fitted to the caller's length on each request. The manufacturer id
 * guards chunks on their way to the base class, which does the actual chunk work.
 * FindCompatibleType searches the registered types for one that suits a new channel layout or
 * kind. The folder path is built from the names and version on first use and kept until one of
 * them is set again. The MIDI variant adds a set of node ids in use.
 */
#include "PlugInLibrary/Effect/CEffectGroup.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/Effect/EffectCodes.h"
#include "PlugInLibrary/Effect/CEffectType.h"
#include "PlugInLibrary/PascalStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kGroupCode = 3;
// The smallest buffer a group type name goes to holds 16 bytes.
constexpr int32_t kGroupTypeNameLength = 15;
constexpr int32_t kMIDIProperty = 28;
constexpr int32_t kMIDIPropertyAnswer = 2;
constexpr int32_t kMIDICode = 0x6D696469; // 'midi'
constexpr int32_t kFolderNameLength = 127;
constexpr size_t kFolderPathLength = 255;
// The spec words of the manufacturer, product and plug-in ids.
constexpr int kSpecManufacturer = 8;
constexpr int kSpecProduct = 9;
constexpr int kSpecPlugIn = 10;

// The buffer has one byte more than maxLength for the terminator, and the string is then cut at
// the first NUL so that its size is the text's length. maxLength must not be negative;
// CopyBestFitPName clamps it first.
std::string BestFit(const char* names, int32_t maxLength)
{
    std::string out(static_cast<size_t>(maxLength) + 1, '\0');
    CopyBestFitName(out.data(), names, maxLength);
    out.resize(std::strlen(out.c_str()));
    return out;
}
} // namespace

void CopyBestFitPName(unsigned char* out, const char* names, int32_t maxLength)
{
    const std::string fit = BestFit(names, std::clamp(maxLength, 0, 255));
    // The length has to fit this one byte, hence the limit of 255. No NUL follows the text.
    out[0] = static_cast<unsigned char>(fit.size());
    std::memcpy(out + 1, fit.data(), fit.size());
}

CEffectGroup::CEffectGroup() = default;

CEffectGroup::~CEffectGroup() = default;

void CEffectGroup::SetManufacturerNameAndID(const char* names, uint32_t id)
{
    m_manufacturerNames = names != nullptr ? names : "";
    m_manufacturerId = id;
    // The cached path contains this name, so it is dropped here and rebuilt at the next request.
    m_folderPath.clear();
}

void CEffectGroup::SetPlugInNameAndVersion(const char* names, int32_t version)
{
    m_plugInNames = names != nullptr ? names : "";
    m_version = version;
    m_folderPath.clear();
}

void CEffectGroup::AddEffectType(CEffectType* type)
{
    // A null type skips this step but is still passed on to AddProcessType.
    if (type != nullptr && type->GetKind() == kEffectEngineJoinedKind)
        type->SetEngineHandleSlot(GetEngineHandleSlot());
    AddProcessType(type);
}

int32_t CEffectGroup::SpareOperation1()
{
    return m_version;
}

int32_t CEffectGroup::SpareOperation2()
{
    return kGroupCode;
}

int32_t CEffectGroup::GetManufacturerName(int32_t maxLength, char* name)
{
    CopyBestFitPName(reinterpret_cast<unsigned char*>(name), m_manufacturerNames.c_str(), maxLength);
    return 0;
}

int32_t CEffectGroup::GetPlugInName(int32_t maxLength, char* name)
{
    CopyBestFitPName(reinterpret_cast<unsigned char*>(name), m_plugInNames.c_str(), maxLength);
    return 0;
}

int32_t CEffectGroup::GetName(int32_t maxLength, char* name)
{
    return GetPlugInName(maxLength, name);
}

int32_t CEffectGroup::GetProcessTypeIDs(int32_t index, uint32_t* manufacturer, uint32_t* product, uint32_t* plugIn)
{
    const auto& types = GetProcessTypes();
    if (index < 1 || static_cast<size_t>(index) > types.size())
        return kEffectErrNoSuchType;
    // An entry that is not an effect type answers the same error as an index out of range, and the
    // three outputs stay unwritten.
    auto* type = dynamic_cast<CEffectType*>(types[static_cast<size_t>(index - 1)]);
    if (type == nullptr)
        return kEffectErrNoSuchType;
    *manufacturer = m_manufacturerId;
    *product = type->GetProductID();
    *plugIn = type->GetPlugInID();
    return 0;
}

int32_t CEffectGroup::GetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    // Stamped before the base class runs, so both fields are set even if it then fails.
    chunk->version = m_version;
    chunk->manufacturerId = static_cast<int32_t>(m_manufacturerId);
    return CDSPProcessGroup::GetChunk(type, inst, id, chunk);
}

int32_t CEffectGroup::SetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    // The chunk stores the id as a signed word, so it is compared as unsigned, the way the group
    // holds it.
    if (static_cast<uint32_t>(chunk->manufacturerId) != m_manufacturerId)
        return kDAEErrNoChunk;
    return CDSPProcessGroup::SetChunk(type, inst, id, chunk);
}

int32_t CEffectGroup::CompareChunk(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal)
{
    if (static_cast<uint32_t>(chunk->manufacturerId) != m_manufacturerId)
        return kDAEErrNoChunk;
    return CDSPProcessGroup::CompareChunk(type, inst, chunk, equal);
}

int32_t CEffectGroup::HostRequest93(uint32_t type, int32_t key, int32_t* value)
{
    // The value is both question and answer for this key, so it has to be read before the line
    // further down sets it to 0.
    if (key == kMIDIProperty)
    {
        *value = *value == kMIDICode ? kMIDIPropertyAnswer : 0;
        return 0;
    }
    if (m_ownKeys.count(key) != 0)
    {
        *value = 1;
        return 0;
    }
    *value = 0;
    return CDSPProcessGroup::HostRequest93(type, key, value);
}

CEffectType* CEffectGroup::FindEffectType(uint32_t reference)
{
    return dynamic_cast<CEffectType*>(FindProcessType(reference));
}

// The spec is both input and output: its plug-in id names the type to start from, and on a match
// its product and plug-in ids name the type found. The first match in list order wins, which may
// be the type asked about.
int32_t CEffectGroup::FindCompatibleType(SFicPlugInSpec* spec, int32_t inputs, int32_t outputs)
{
    const CEffectType* asked = FindEffectType(static_cast<uint32_t>(spec->words[kSpecPlugIn]));
    if (asked == nullptr)
        return kDAEErrNoCompatibleType;
    int32_t kind = asked->GetKind();
    // With -3 the call asks for another kind, passed in outputs, at the same channel counts. For a
    // type with 1 input and 2 outputs, the pair (-3, 2) searches for kind 2 with 1 in and 2 out.
    if (inputs == -3)
    {
        kind = outputs;
        inputs = asked->GetInputCount();
        outputs = asked->GetOutputCount();
    }
    // Counts other than 1 and 2 are not searched for: the answer is 0 and the spec stays as it
    // came.
    if ((inputs != 1 && inputs != 2) || (outputs != 1 && outputs != 2))
        return 0;
    // The types' channel codes are one less than the counts: 1 channel is code 0 and 2 channels
    // are code 1.
    const int32_t inputCode = inputs == 2 ? 1 : 0;
    const int32_t outputCode = outputs == 2 ? 1 : 0;

    if (static_cast<uint32_t>(spec->words[kSpecManufacturer]) != m_manufacturerId)
        return kDAEErrNoCompatibleType;
    const uint32_t category = asked->GetCategory();
    for (CProcessType* candidate : GetProcessTypes())
    {
        auto* type = dynamic_cast<CEffectType*>(candidate);
        if (type == nullptr)
            continue;
        // Written before the test, so on a match the spec already names the type.
        spec->words[kSpecPlugIn] = static_cast<int32_t>(type->GetPlugInID());
        spec->words[kSpecProduct] = static_cast<int32_t>(type->GetProductID());
        bool matches = type->GetKind() == kind && type->GetCategory() == category &&
                       type->GetInputCode() == inputCode && type->GetOutputCode() == outputCode;
        if (matches && (inputCode == -1 || outputCode == -1))
            matches = type->GetInputCount() == inputs && type->GetOutputCount() == outputs;
        if (matches)
            return 0;
    }
    return kDAEErrNoCompatibleType;
}

void CEffectGroup::CreateProcessTypes()
{
    CreateEffectTypes();
}

int32_t CEffectGroup::GetGroupTypeName(char* name, int32_t)
{
    CopyBestFitPName(reinterpret_cast<unsigned char*>(name), m_plugInNames.c_str(), kGroupTypeNameLength);
    return 0;
}

void CEffectGroup::GetPlugInFolderPath(char* out)
{
    if (m_folderPath.empty())
    {
        char version[8];
        // Only the low byte counts, so version 0x0102 gives "2". At most three digits and a NUL go
        // into the 8 bytes.
        std::snprintf(version, sizeof version, "%d", static_cast<int>(m_version & 0xFF));
        m_folderPath = "Plug-Ins/" + BestFit(m_manufacturerNames.c_str(), kFolderNameLength) + "/" +
                       BestFit(m_plugInNames.c_str(), kFolderNameLength) + "/" + version;
    }
    // The parts can add up to 9 + 127 + 1 + 127 + 1 + 3 = 268 characters, so the cut is needed.
    // The out buffer must hold 256 bytes.
    const size_t length = std::min(m_folderPath.size(), kFolderPathLength);
    std::memcpy(out, m_folderPath.data(), length);
    out[length] = '\0';
}

CEffectGroupMIDI::CEffectGroupMIDI()
{
    SetHostVersion(0);
}

CEffectGroupMIDI::~CEffectGroupMIDI() = default;

// With 1 and 2 taken, a request of 0 or 2 gets 3, while a stored id that is still free is kept
// unchanged.
void CEffectGroupMIDI::AcquireMIDINodeID(int32_t* id)
{
    int32_t candidate = *id != 0 ? *id : 1;
    // A stored id near the top of the range counts on from 1 rather than past it.
    while (m_nodeIds.count(candidate) != 0)
        candidate = candidate == INT32_MAX ? 1 : candidate + 1;
    m_nodeIds.insert(candidate);
    *id = candidate;
}

void CEffectGroupMIDI::ReleaseMIDINodeID(int32_t id)
{
    // The id can be handed out again at once; releasing one that is not held does nothing.
    m_nodeIds.erase(id);
}
