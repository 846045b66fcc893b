#include "PlugInLibrary/Effect/CEffectProcessMIDI.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/Effect/CEffectGroup.h"
#include "PlugInLibrary/Effect/EffectCodes.h"

#include <string>

namespace
{
constexpr char kInstanceIDEntry[] = "Instance ID";
// Names older hosts' projects stored the id under, in order of preference after the current one.
constexpr const char* kNodeIDEntries[] = {kInstanceIDEntry, "Node ID", "OMS Node ID"};
} // namespace

CEffectProcessMIDI::CEffectProcessMIDI()
{
    AddChunk(kEffectMIDIChunkId, "MIDI Connection Data", 0);
}

CEffectProcessMIDI::~CEffectProcessMIDI()
{
    // Deleted without PrepareDelete, the host would keep a table that is gone and the group an id.
    CloseMIDINodesIfOpen();
}

CEffectGroupMIDI* CEffectProcessMIDI::GetMIDIGroup() const
{
    CProcessType* type = GetProcessType();
    return dynamic_cast<CEffectGroupMIDI*>(type != nullptr ? type->GetGroup() : nullptr);
}

int32_t CEffectProcessMIDI::GetChunkSize(uint32_t id, int32_t* size)
{
    if (id != kEffectMIDIChunkId)
        return CEffectProcess::GetChunkSize(id, size);
    if (m_midiChunkSize == 0)
        m_midiChunkSize = GetMIDIChunkSize();
    *size = m_midiChunkSize;
    return 0;
}

int32_t CEffectProcessMIDI::GetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    if (id != kEffectMIDIChunkId)
        return CEffectProcess::GetChunk(id, chunk);
    // The host sized the record by the size it was given.
    if (chunk->totalSize < GetMIDIChunkSize())
        return kDAEErrNoChunk;
    return m_midiParser.WriteChunk(chunk);
}

int32_t CEffectProcessMIDI::SetChunk(uint32_t id, SFicPlugInChunk* chunk)
{
    if (id != kEffectMIDIChunkId)
        return CEffectProcess::SetChunk(id, chunk);
    return RestoreMIDIChunk(chunk);
}

int32_t CEffectProcessMIDI::RestoreMIDIChunk(SFicPlugInChunk* chunk)
{
    if (!m_midiParser.ReadChunk(chunk))
        return kDAEErrNoChunk;
    int32_t stored = 0;
    bool found = false;
    for (const char* name : kNodeIDEntries)
    {
        if (m_midiParser.GetLong(name, &stored))
        {
            found = true;
            break;
        }
    }
    // The id this instance holds stays its own until a replacement is certain: released early, a
    // failed restore would leave it free for another instance while this one's nodes still carry it.
    if (!found || !m_midiOpen)
        return kEffectMIDINoNodeID;
    // Ids count from 1; anything below reads as no id.
    if (stored < 1)
        stored = 0;
    if (CEffectGroupMIDI* group = GetMIDIGroup())
    {
        ReleaseNodeID();
        group->AcquireMIDINodeID(&stored);
        m_nodeIdHeld = true;
    }
    m_nodeId = stored;
    RenameMIDINodes();
    return 0;
}

void CEffectProcessMIDI::RenameMIDINodes()
{
    m_nodeTable.nodeId = m_nodeId;
    for (int32_t i = 0; i < kDirectMIDISlotCount; ++i)
    {
        for (CEffectMIDIAbstractNode* node :
            {m_nodeTable.inputNodes[i], m_nodeTable.outputNodes[i], m_nodeTable.furtherNodes[i]})
        {
            if (node == nullptr)
                continue;
            const std::string name = node->GetName();
            node->SetName(name.c_str());
        }
    }
}

int32_t CEffectProcessMIDI::PrepareDelete()
{
    return CloseMIDINodesIfOpen();
}

int32_t CEffectProcessMIDI::OpenMIDINodes()
{
    if (CEffectGroupMIDI* group = GetMIDIGroup())
    {
        // Opening again must not leave the id held before behind in the group.
        ReleaseNodeID();
        group->AcquireMIDINodeID(&m_nodeId);
        m_nodeIdHeld = true;
    }
    m_nodeTable.nodeId = m_nodeId;
    int32_t answer = 0;
    for (int32_t version = m_highestVersion; version >= kDirectMIDIFirstVersion; --version)
    {
        m_nodeTable.midiInterface = nullptr;
        answer = RegisterDirectMIDIClient(version, this, &m_nodeTable);
        if (answer == 0 && m_nodeTable.midiInterface != nullptr)
        {
            m_nodeTable.version = version;
            break;
        }
        // An interface that came with a refusal is not ours to use.
        m_nodeTable.midiInterface = nullptr;
    }
    if (answer == 0)
        SetMIDIOpen(true);
    else
        ReleaseNodeID(); // Nothing carries the id: it goes back to the group.
    return answer;
}

int32_t CEffectProcessMIDI::CloseMIDINodes()
{
    const int32_t answer = UnRegisterDirectMIDIClient(&m_nodeTable);
    if (answer == 0)
    {
        SetMIDIOpen(false);
        m_nodeTable = SEffectMIDINodeTable{};
    }
    ReleaseNodeID();
    return answer;
}

int32_t CEffectProcessMIDI::CloseMIDINodesIfOpen()
{
    return m_midiOpen ? CloseMIDINodes() : 0;
}

int32_t CEffectProcessMIDI::GetMIDIChunkSize()
{
    m_midiParser.Clear();
    if (m_midiOpen)
        m_midiParser.AddLong(kInstanceIDEntry, m_nodeId);
    return m_midiParser.GetDataSize() + kFicPlugInChunkHeaderSize;
}

void CEffectProcessMIDI::SetMIDIOpen(bool open)
{
    if (open != m_midiOpen)
        m_midiChunkSize = 0; // computed again at the next request
    m_midiOpen = open;
}

void CEffectProcessMIDI::ReleaseNodeID()
{
    if (!m_nodeIdHeld)
        return;
    // Released once: a second release could free the same id after another instance took it.
    m_nodeIdHeld = false;
    if (CEffectGroupMIDI* group = GetMIDIGroup())
        group->ReleaseMIDINodeID(m_nodeId);
}
