/*
 * Keeps the settings of one effect type, answers the host's questions about them and makes the
 * instances. Setters fill in names, stem formats, features and card settings, and the getters
 * answer from these for the type as a whole, whatever the instance number. Chunks are stamped or
 * checked with the product id before the base class handles them. The engine-rendered variant
 * extends creation: instance, host object and adaptor plug-in follow in that order, and a failure
 * after the first step removes the instance again.
 */
#include "PlugInLibrary/Effect/CEffectType.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/Effect/EffectCodes.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/Effect/CEffectGroup.h"
#include "PlugInLibrary/Effect/CEffectProcessRTAS.h"
#include "PlugInLibrary/HostUtilities.h"
#include "Platform/HostInterface/StandInNativeHost.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kCategory = 0x67724944; // 'grID'
constexpr int32_t kConstructedFeature = 7;
constexpr int32_t kProperty21 = 21;
constexpr int32_t kStemFormatsFeature = 29;
constexpr int32_t kCardSettingProperty = 32;
constexpr int32_t kExtraStemsFeature = 41;
constexpr int32_t kExtraStemsCompanion = 30;
constexpr int32_t kEngineJoinedCompanion = 38;
constexpr int16_t kTDM2Card = 29;
constexpr int16_t kCard26 = 26;
constexpr int16_t kCard21 = 21;

// The effect process with the instance number, or null.
CEffectProcess* FindEffectProcess(const CProcessType& type, int32_t inst)
{
    return dynamic_cast<CEffectProcess*>(type.FindProcess(inst));
}
} // namespace

CEffectType::CEffectType(uint32_t plugInId, uint32_t productId, int32_t plugInKind, int32_t property21)
    : m_plugInId(plugInId)
    , m_productId(productId)
    , m_category(kCategory)
    , m_property21(property21)
{
    SetPlugInKind(plugInKind);
    m_features.insert(kConstructedFeature);
}

CEffectType::~CEffectType() = default;

int32_t CEffectType::GetKind() const
{
    int32_t kind = 0;
    const_cast<CEffectType*>(this)->GetPlugInKind(&kind);
    return kind;
}

void CEffectType::SetName(const char* names)
{
    m_names = names != nullptr ? names : "";
}

void CEffectType::SetProcessFactory(EffectProcessFactory factory)
{
    m_factory = factory;
}

void CEffectType::SetCardSetting(int32_t setting)
{
    // GetProperty answers entry 0 for a plug-in kind other than 0; for kind 0 it reads entries 2
    // to 4, which this setter leaves alone.
    m_cardSettings[0] = setting;
}

void CEffectType::SetChannelFormats(int32_t inputCode, int32_t outputCode, int32_t third)
{
    AddFeature(kStemFormatsFeature);
    m_inputCode = inputCode;
    m_outputCode = outputCode;
    m_third = third;
    // With -1 the code is stored, but the channel count keeps its earlier value.
    if (inputCode != -1)
        m_inputCount = GetStemFormatChannelCount(inputCode);
    if (outputCode != -1)
        m_outputCount = GetStemFormatChannelCount(outputCode);
}

void CEffectType::SetTypeIDString(const char* text)
{
    m_typeIDString = text != nullptr ? text : "";
}

void CEffectType::AddFeature(int32_t key)
{
    m_features.insert(key);
    if (key == kExtraStemsFeature)
        m_features.insert(kExtraStemsCompanion);
}

int32_t CEffectType::GetProperty(int32_t key, int32_t* value)
{
    if (key == kProperty21)
    {
        *value = m_property21;
        return 0;
    }
    if (key == kCardSettingProperty)
    {
        // The first matching case decides, so the order of the card tests matters. In the first
        // card case entry 4 is the answer unless it is 1, which redirects to entry 3: entries 3
        // and 4 holding 6 and 1 give 6, holding 6 and 9 give 9. If no card matches, the caller's
        // value stays unchanged.
        if (GetKind() != 0)
            *value = m_cardSettings[0];
        else if (IsCardTypePresent(kTDM2Card) && IsAnyDSPDSP321())
            *value = m_cardSettings[4] == 1 ? m_cardSettings[3] : m_cardSettings[4];
        else if (IsCardTypePresent(kCard26))
            *value = m_cardSettings[3];
        else if (IsCardTypePresent(kCard21))
            *value = m_cardSettings[2];
        return 0;
    }
    *value = m_features.count(key) != 0 ? 1 : 0;
    // The side-chain feature answers with a port instead of 1: the one after the main inputs, so 3
    // for two input channels. An unknown key answers 0 and is no error.
    if (key == kEffectSideChainProperty && *value == 1)
        *value = m_inputCount + 1;
    return 0;
}

int32_t CEffectType::GetTypeName(int32_t maxLength, unsigned char* name)
{
    CopyBestFitPName(name, m_names.c_str(), maxLength);
    return 0;
}

int32_t CEffectType::GetInputChannelCount(int32_t, int16_t* count)
{
    *count = static_cast<int16_t>(m_inputCount);
    return 0;
}

int32_t CEffectType::GetOutputChannelCount(int32_t, int16_t* count)
{
    *count = static_cast<int16_t>(m_outputCount);
    return 0;
}

int32_t CEffectType::GetStemFormatCodes(int32_t* codes)
{
    codes[0] = m_inputCode;
    codes[1] = m_outputCode;
    codes[2] = m_third;
    return 0;
}

int32_t CEffectType::GetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    // The ids are set before the base class takes over; SetChunk and CompareChunk later check the
    // product id.
    chunk->productId = static_cast<int32_t>(m_productId);
    chunk->plugInId = static_cast<int32_t>(m_plugInId);
    chunk->chunkId = static_cast<int32_t>(id);
    chunk->name[0] = 0;
    return CDSPProcessType::GetChunk(inst, id, chunk);
}

int32_t CEffectType::SetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    // The plug-in id is not compared, so a chunk from another type of the same product is passed
    // on.
    if (static_cast<uint32_t>(chunk->productId) != m_productId)
        return kDAEErrNoChunk;
    return CDSPProcessType::SetChunk(inst, id, chunk);
}

int32_t CEffectType::CompareChunk(int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal)
{
    if (static_cast<uint32_t>(chunk->productId) != m_productId)
        return kDAEErrNoChunk;
    return CDSPProcessType::CompareChunk(inst, chunk, equal);
}

int32_t CEffectType::GetTypeIDString(unsigned char* out)
{
    if (!m_typeIDString.empty())
    {
        // Byte 0 holds the length, so longer text is cut to 255 bytes; no terminating zero is
        // written.
        const size_t length = std::min<size_t>(m_typeIDString.size(), 255);
        out[0] = static_cast<unsigned char>(length);
        std::memcpy(out + 1, m_typeIDString.data(), length);
        return 0;
    }
    // Without a text the id itself is spelled out, highest byte first: 0x41424344 gives the length
    // 4, then ABCD.
    out[0] = 4;
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<unsigned char>(m_plugInId >> (24 - 8 * i));
    return 0;
}

int32_t CEffectType::ForwardToProcess(int32_t inst, int32_t value)
{
    CEffectProcess* process = FindEffectProcess(*this, inst);
    if (process == nullptr)
        return kDAEErrNoProcess;
    return process->HandleTypeRequest(value);
}

int32_t CEffectType::GetTypeProperty(int32_t key, int32_t* value)
{
    return GetProperty(key, value);
}

int32_t CEffectType::GetNumInputChannels(int32_t inst, int16_t* count)
{
    return GetInputChannelCount(inst, count);
}

int32_t CEffectType::GetNumOutputChannels(int32_t inst, int16_t* count)
{
    return GetOutputChannelCount(inst, count);
}

int32_t CEffectType::GetStemFormats(int32_t, SFicPlugInStemFormats* formats)
{
    return GetStemFormatCodes(formats->formats);
}

int32_t CEffectType::GetProcessTypeName(int32_t, char* name)
{
    return GetTypeName(kEffectTypeNameLength, reinterpret_cast<unsigned char*>(name));
}

int32_t CEffectType::GetTypeID(uint32_t* id)
{
    *id = m_plugInId;
    return 0;
}

CDSPProcess* CEffectType::NewProcess()
{
    if (m_factory == nullptr)
        return nullptr;
    // An object that is not a CDSPProcess is deleted here, since the caller gets null and could
    // not free it. When the factory returns null, the delete does nothing.
    CProcess* made = m_factory(this);
    auto* process = dynamic_cast<CDSPProcess*>(made);
    if (process == nullptr)
        delete made;
    return process;
}

CEffectTypeRTAS::CEffectTypeRTAS(uint32_t plugInId, uint32_t productId, int32_t property21)
    : CEffectType(plugInId, productId, kEffectEngineJoinedKind, property21)
{
}

void CEffectTypeRTAS::AddFeature(int32_t key)
{
    CEffectType::AddFeature(key);
    // Feature 41 thus puts three keys in the set: 41 and 30 through the base method, 38 from here.
    if (key == kExtraStemsFeature)
        CEffectType::AddFeature(kEngineJoinedCompanion);
}

int32_t CEffectTypeRTAS::CreateProcess(int32_t* inst)
{
    const int32_t answer = CProcessType::CreateProcess(inst);
    if (answer != 0)
        return answer;
    CProcess* created = FindProcess(*inst);
    // The host's object for the instance comes before the native plug-in, which asks it about the
    // instance's name, stems and frame count.
    if (created != nullptr && created->GetHostObject() == nullptr)
        created->SetHostObject(Platform::HostInterface::GetCreatingHostInstance());
    uint32_t manufacturer = 0;
    uint32_t product = 0;
    uint32_t plugIn = 0;
    int16_t index = 0;
    GetTypeIndex(&index);
    int32_t result = GetGroup() != nullptr ? GetGroup()->GetProcessTypeIDs(index, &manufacturer, &product, &plugIn)
                                           : kEffectErrNoSuchType;
    if (result == 0)
    {
        auto* process = dynamic_cast<CEffectProcessRTAS*>(created);
        result = process != nullptr ? process->CreatePlugIn(manufacturer, product, plugIn, GetEngineHandle(), *inst)
                                    : kEffectErrNoSuchType;
    }
    // The instance already exists at this point and would stay behind without an adaptor. The
    // number in *inst is not reset, so callers must go by the result.
    if (result != 0 && created != nullptr)
        RemoveProcess(created);
    return result;
}

int32_t CEffectTypeRTAS::DeleteProcess(int32_t inst)
{
    // Goes straight to CProcessType, as CreateProcess does, past any override in the classes
    // between.
    return CProcessType::DeleteProcess(inst);
}
