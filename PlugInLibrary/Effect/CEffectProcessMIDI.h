#pragma once

#include "PlugInLibrary/Effect/CEffectMIDINode.h"
#include "PlugInLibrary/Effect/CEffectProcess.h"
#include "PlugInLibrary/Effect/ChunkDataParser.h"

#include <stdint.h>

class CEffectGroupMIDI;

// An effect process that talks MIDI with the host: it registers the instance as a direct-MIDI
// client, keeps the node table its nodes live in, and a node id unique in its group that keeps the
// nodes' names apart. The id travels in the chunk 'midi' "MIDI Connection Data" (the long entry
// "Instance ID" while registered; only the marker while not).
class CEffectProcessMIDI : public virtual CEffectProcess
{
public:
    static constexpr int32_t kHighestMIDIInterfaceVersion = 7;

    CEffectProcessMIDI();
    // Closes the MIDI client when it is still open.
    ~CEffectProcessMIDI() override;

    // 'midi': the size of the chunk for the current open state (80 bytes open, 60 closed).
    int32_t GetChunkSize(uint32_t id, int32_t* size) override;
    // 'midi': the current chunk; a record smaller than that is refused (-7157), not written past.
    int32_t GetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    // 'midi': takes the stored node id back (or the next free one above it) and renames the nodes.
    // -7082 without a node id entry or while not registered, -7157 for a damaged chunk; either
    // way the instance keeps its id.
    int32_t SetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    // Closes the MIDI client before the instance goes.
    int32_t PrepareDelete() override;

    // Acquires a node id and registers the instance, asking interface version 7 down to 1 for the
    // first that answers 0 with an interface; otherwise the answer of version 1.
    virtual int32_t OpenMIDINodes();
    // Unregisters (on success: closed, table emptied) and gives the node id back.
    virtual int32_t CloseMIDINodes();
    virtual int32_t CloseMIDINodesIfOpen();
    // Fills the MIDI parser for the current state; the chunk size.
    virtual int32_t GetMIDIChunkSize();

    // The table the instance's nodes are created in.
    [[nodiscard]] SEffectMIDINodeTable* GetMIDINodeTable() { return &m_nodeTable; }
    [[nodiscard]] bool IsMIDIClientOpen() const { return m_midiOpen; }
    [[nodiscard]] int32_t GetMIDINodeID() const { return m_nodeId; }

private:
    [[nodiscard]] CEffectGroupMIDI* GetMIDIGroup() const;
    int32_t RestoreMIDIChunk(SFicPlugInChunk* chunk);
    // The open state changes the chunk's size.
    void SetMIDIOpen(bool open);
    void ReleaseNodeID();
    void RenameMIDINodes();

    ChunkDataParser m_midiParser;
    int32_t m_midiChunkSize = 0;
    int32_t m_highestVersion = kHighestMIDIInterfaceVersion;
    bool m_midiOpen = false;
    int32_t m_nodeId = 0;
    SEffectMIDINodeTable m_nodeTable{};
    // Whether the group counts m_nodeId as this instance's.
    bool m_nodeIdHeld = false;
};
