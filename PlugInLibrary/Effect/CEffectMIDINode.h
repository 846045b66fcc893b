#pragma once

#include "Platform/HostInterface/DirectMIDIClient.h"

#include <stdint.h>

#include <string>

class CEffectMIDIAbstractNode;

// An instance's MIDI nodes as the host sees them: the host's part (interface, version, node id),
// then the slots the nodes take. A node's slot number is its index within its group of 16.
struct SEffectMIDINodeTable : SDirectMIDIClientTable
{
    CEffectMIDIAbstractNode* inputNodes[kDirectMIDISlotCount];
    // No node of ours takes these; renaming covers them.
    CEffectMIDIAbstractNode* furtherNodes[kDirectMIDISlotCount];
    CEffectMIDIAbstractNode* kind1Node;
    CEffectMIDIAbstractNode* spareNode;
    CEffectMIDIAbstractNode* outputNodes[kDirectMIDISlotCount];
};

// A named MIDI node of an instance. Every refusal is -9145. The owner creates a node once the
// instance's MIDI client is open, opens it once, and deletes it itself.
class CEffectMIDIAbstractNode
{
public:
    // The slot number while no slot is taken.
    static constexpr int32_t kNoSlot = 256;

    virtual ~CEffectMIDIAbstractNode();
    CEffectMIDIAbstractNode(const CEffectMIDIAbstractNode&) = delete;
    CEffectMIDIAbstractNode& operator=(const CEffectMIDIAbstractNode&) = delete;

    // Gives the slot back (telling the host where it knows the slot); the open flag stays.
    virtual int32_t Close() = 0;
    // Stores the name and shows the host "<name> <node id>".
    virtual int32_t SetName(const char* name) = 0;
    virtual int32_t TakeSlot() = 0;
    virtual int32_t RegisterWithHost(int32_t channelMask, const char* name) = 0;

    [[nodiscard]] const std::string& GetName() const { return m_name; }
    [[nodiscard]] int32_t GetSlot() const { return m_slot; }
    [[nodiscard]] int32_t GetChannelMask() const { return m_channelMask; }
    [[nodiscard]] bool IsOpen() const { return m_open; }
    [[nodiscard]] SEffectMIDINodeTable* GetTable() const { return m_table; }

protected:
    CEffectMIDIAbstractNode(SEffectMIDINodeTable* table, const char* name);

    // The host's interface, or null while the instance is not registered.
    [[nodiscard]] SDirectMIDIClientInterface* GetInterface() const;
    // The interface version the instance registered with; 0 without an interface.
    [[nodiscard]] int32_t GetInterfaceVersion() const;
    // The interface's operations when its version is at least the one given; else null.
    [[nodiscard]] const SDirectMIDIOperations* GetOperations(int32_t minimumVersion) const;
    // "<name> <node id>".
    [[nodiscard]] std::string MakeDisplayName(const char* name) const;
    using SlotOperation = int32_t (*SDirectMIDIOperations::*)(SDirectMIDIClientInterface*, int32_t);
    using NameOperation = int32_t (*SDirectMIDIOperations::*)(SDirectMIDIClientInterface*, int32_t, const char*);

    // Takes a slot and registers the node there; on success keeps the mask and counts as open.
    int32_t OpenInSlot(int32_t channelMask, const char* name);
    // Frees the node's slot of the group, telling the host through `drop` from the version given.
    int32_t FreeSlot(CEffectMIDIAbstractNode* (&slots)[kDirectMIDISlotCount], int32_t minimumVersion,
        SlotOperation drop);
    // Needs the version, the node open and a slot: stores the name and shows "<name> <node id>".
    int32_t StoreAndShowName(const char* name, int32_t minimumVersion, NameOperation show);
    // Takes the first free of the group's slots and records its number; -9145 when all are taken.
    int32_t TakeFirstFreeSlot(CEffectMIDIAbstractNode* (&slots)[kDirectMIDISlotCount]);
    [[nodiscard]] bool HasChannelSlot() const { return m_slot >= 0 && m_slot < kDirectMIDISlotCount; }

    std::string m_name;
    int32_t m_slot = kNoSlot;
    int32_t m_channelMask = 0;
    bool m_open = false;
    SEffectMIDINodeTable* m_table;
};

// An input node: a channel node (kind 0) in one of the 16 input slots, or the kind-1 node.
class CEffectMIDINode : public CEffectMIDIAbstractNode
{
public:
    enum : int32_t
    {
        kChannelNode = 0,
        kKind1Node = 1,
    };

    virtual int32_t SetEnabled(uint8_t enabled) = 0;

    // Takes a slot and registers the node with the channel mask, then (channel node) names it and
    // answers SetEnabled(enable). Needs the host's interface and a node not yet open.
    int32_t Open(int32_t channelMask, uint8_t enable);
    // The events the host delivered into the node's buffer for the current block; 0 without an
    // interface. The count is the host's: a reader keeps to its own buffer.
    [[nodiscard]] int32_t GetEventCount() const;
    // Asks the host to deliver the block's events into the buffers; -9145 without an interface.
    int32_t FetchEvents(PIPointerWord reference, int32_t frames);

    [[nodiscard]] int32_t GetKind() const { return m_kind; }
    [[nodiscard]] uint8_t GetEnabled() const { return m_enabled; }

protected:
    CEffectMIDINode(SEffectMIDINodeTable* table, const char* name, int32_t kind);

    uint8_t m_enabled = 1;
    int32_t m_kind;
};

// An input node whose events the host writes into a buffer the owner gives.
class CEffectMIDIBufferedNode : public CEffectMIDINode
{
public:
    int32_t Close() override;
    int32_t SetName(const char* name) override;
    int32_t TakeSlot() override;
    int32_t SetEnabled(uint8_t enabled) override;

    [[nodiscard]] void* GetEventBuffer() const { return m_events; }

protected:
    CEffectMIDIBufferedNode(SEffectMIDINodeTable* table, const char* name, int32_t kind, void* events);

    void* m_events;
};

// The input node an effect creates: its buffer of bufferLength bytes of 16-byte event records.
class CEffectMIDIOtherBufferedNode final : public CEffectMIDIBufferedNode
{
public:
    CEffectMIDIOtherBufferedNode(SEffectMIDINodeTable* table, const char* name, int32_t kind, void* events,
        int32_t bufferLength);

    int32_t RegisterWithHost(int32_t channelMask, const char* name) override;

    [[nodiscard]] int32_t GetBufferLength() const { return m_bufferLength; }
    // Needs interface version 2 and a channel slot; tells the host.
    int32_t SetBufferLength(int32_t bufferLength);

private:
    int32_t m_bufferLength;
};

// An output node in one of the 16 output slots (interface version 7).
class CEffectMIDIOutputNode : public CEffectMIDIAbstractNode
{
public:
    // Takes a slot, registers the node with the channel mask and names it.
    int32_t Open(int32_t channelMask);

protected:
    CEffectMIDIOutputNode(SEffectMIDINodeTable* table, const char* name);
};

// An output node that posts its events into the host's output buffer of its slot.
class CEffectMIDIBufferedOutputNode : public CEffectMIDIOutputNode
{
public:
    int32_t Close() override;
    int32_t SetName(const char* name) override;
    int32_t TakeSlot() override;

    // Appends the event to the host's buffer: the new number of events, or -9145 when the buffer
    // already holds the capacity or there is nothing to post into. Safe on the audio thread.
    int32_t PostEvent(const SDirectMIDIEvent* event);
    [[nodiscard]] int32_t GetCapacity() const { return m_capacity; }

protected:
    CEffectMIDIBufferedOutputNode(SEffectMIDINodeTable* table, const char* name, int32_t capacity);

    int32_t m_capacity;
};

// The output node an effect creates.
class CEffectMIDIRTASBufferedOutputNode final : public CEffectMIDIBufferedOutputNode
{
public:
    CEffectMIDIRTASBufferedOutputNode(SEffectMIDINodeTable* table, const char* name, int32_t capacity);

    int32_t RegisterWithHost(int32_t channelMask, const char* name) override;
};
