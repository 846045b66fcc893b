// The state chunk of an instance: the plug-in internals' state document as text behind the host's
// chunk header.

#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"

#include "Orvak/Serialization/CXmlDataObject.h"
#include "PlugInLibrary/CDAEError.h"

#include <cstring>
#include <memory>

namespace OrvakExt::RTASPlugin
{
namespace
{
constexpr const char* kStateRoot = "Preset";
constexpr int32_t kHeaderSize = kFicPlugInChunkHeaderSize;
constexpr int32_t kMaxStateDocumentSize = Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize;

bool IsStateChunk(uint32_t id)
{
    return id == CRTASEffectProcess::kStateChunkID;
}

// The record's size for a text: the header, the text and its NUL; 0 when it does not fit a size word.
int32_t RecordSize(const std::string& text)
{
    const size_t size = text.size() + 1 + kHeaderSize;
    return size <= static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(size) : 0;
}
} // namespace

bool CRTASEffectProcess::SerializeState(std::string& text)
{
    Orvak::Serialization::CXmlDataObject document(kStateRoot, Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    if (!m_internals.Serialize(document))
        return false;
    char* printed = nullptr;
    if (!document.SaveToText(printed) || printed == nullptr)
        return false;
    const std::unique_ptr<char[]> owned(printed);
    // A state that SetChunk would refuse is not handed out as if it could be restored.
    if (std::strlen(printed) > static_cast<size_t>(kMaxStateDocumentSize))
        return false;
    text.assign(printed);
    return true;
}

bool CRTASEffectProcess::RestoreState(const SFicPlugInChunk& chunk)
{
    // The record holds the text and its NUL; the text is bounded, whether or not the NUL is there.
    const int32_t length = chunk.totalSize - kHeaderSize;
    if (length <= 0 || length > kMaxStateDocumentSize + 1)
        return false;
    const auto* data = reinterpret_cast<const char*>(chunk.data);
    const size_t textLength = strnlen(data, static_cast<size_t>(length));
    if (textLength == 0 || textLength > static_cast<size_t>(kMaxStateDocumentSize))
        return false;
    Orvak::Serialization::CXmlDataObject document(kStateRoot, Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    return document.LoadFromText(data, static_cast<int>(textLength)) && document.HasRoot(kStateRoot) &&
           m_internals.DeSerialize(document);
}

int32_t CRTASEffectProcess::GetChunkSize(uint32_t id, int32_t* size)
{
    if (!IsStateChunk(id))
        return CEffectProcessMIDI::GetChunkSize(id, size);
    *size = 0;
    m_hasMeasuredState = SerializeState(m_measuredState) && RecordSize(m_measuredState) > 0;
    if (m_hasMeasuredState)
        *size = RecordSize(m_measuredState);
    return 0;
}

int32_t CRTASEffectProcess::GetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    if (!IsStateChunk(id))
        return CEffectProcessMIDI::GetChunk(id, chunk);
    // The host sized the record by the last measurement: that text is what goes in, even when the
    // state changed since. Without one the text is made now.
    std::string fresh;
    const bool measured = m_hasMeasuredState;
    if (!measured && !SerializeState(fresh))
        return kDAEErrNoChunk;
    const std::string& text = measured ? m_measuredState : fresh;
    const int32_t size = RecordSize(text);
    if (size == 0 || chunk->totalSize < size)
        return kDAEErrNoChunk;
    chunk->totalSize = size;
    std::memcpy(chunk->data, text.c_str(), text.size() + 1);
    m_hasMeasuredState = false;
    m_measuredState.clear();
    return 0;
}

int32_t CRTASEffectProcess::SetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    // A host must learn that the state it restores did not take: answered 0, a project would go on
    // with the defaults and save them over the user's state.
    if (IsStateChunk(id) && !RestoreState(*chunk))
        return kDAEErrNoChunk;
    return CEffectProcessMIDI::SetChunk(id, chunk);
}

int32_t CRTASEffectProcess::CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal)
{
    const int32_t result = CEffectProcessMIDI::CompareChunk(chunk, equal);
    if (equal == nullptr || *equal == 0 || !IsStateChunk(static_cast<uint32_t>(chunk->chunkId)))
        return result;
    *equal = 0;
    const int32_t length = chunk->totalSize - kHeaderSize;
    if (length <= 0)
        return 0;
    std::string text;
    if (!SerializeState(text))
        return 0;
    const auto* data = reinterpret_cast<const char*>(chunk->data);
    if (data[length - 1] != '\0')
        return 0;
    *equal = std::strcmp(text.c_str(), data) == 0 ? 1 : 0;
    return 0;
}
} // namespace OrvakExt::RTASPlugin
