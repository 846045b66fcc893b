#pragma once

// The host's direct-MIDI client interface as an instance sees it once registered: a record the host
// keeps per client with the operation set of the version it registered with, the per-slot counters
// of delivered input events and the per-slot output buffers. The layout is our own.

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

enum : int32_t
{
    kDirectMIDIFirstVersion = 1,
    kDirectMIDILastVersion = 7,
    kDirectMIDISlotCount = 16,
    // The size of one event record, input and output alike.
    kDirectMIDIEventSize = 16,
};

// One MIDI event: the frame in the block, the number of message bytes, the message.
struct SDirectMIDIEvent
{
    int32_t time;
    int32_t length;
    uint8_t bytes[8];
};
static_assert(sizeof(SDirectMIDIEvent) == kDirectMIDIEventSize, "event record");

// The events an output slot has posted since the host last took them; the host owns the events.
struct SDirectMIDIOutputBuffer
{
    SDirectMIDIEvent* events;
    int32_t count;
};

struct SDirectMIDIClientInterface;

// The operations of the interface. A version offers the operations of the versions up to it; the
// later ones are null in its set:
// - 1: registering and dropping input slots, the kind-1 input, delivering a block's events;
// - 2: an input slot's display name and buffer length;
// - 3: an input slot's enabled byte;
// - 7: output slots.
// Buffer lengths count bytes; the host writes whole event records within them. Every operation
// answers a host error code.
struct SDirectMIDIOperations
{
    int32_t (*registerInput)(SDirectMIDIClientInterface* client, int32_t slot, const char* name, int32_t channelMask,
        int32_t bufferLength, void* events);
    int32_t (*registerKind1Input)(SDirectMIDIClientInterface* client, int32_t channelMask, int32_t bufferLength,
        void* events);
    int32_t (*dropInput)(SDirectMIDIClientInterface* client, int32_t slot);
    // Writes the block's events into every registered input's buffer and sets the counters.
    int32_t (*deliverEvents)(SDirectMIDIClientInterface* client, PIPointerWord reference, int32_t frames);
    int32_t (*setInputName)(SDirectMIDIClientInterface* client, int32_t slot, const char* name);
    int32_t (*setInputBufferLength)(SDirectMIDIClientInterface* client, int32_t slot, int32_t bufferLength);
    int32_t (*setInputEnabled)(SDirectMIDIClientInterface* client, int32_t slot, uint8_t enabled);
    int32_t (*registerOutput)(SDirectMIDIClientInterface* client, int32_t slot, const char* name, uint16_t channelMask,
        int32_t capacity);
    int32_t (*dropOutput)(SDirectMIDIClientInterface* client, int32_t slot);
    int32_t (*setOutputName)(SDirectMIDIClientInterface* client, int32_t slot, const char* name);
};

struct SDirectMIDIClientInterface
{
    const SDirectMIDIOperations* operations;
    int32_t version;
    // Events delivered into each input slot's buffer for the current block, and into the kind-1 input's.
    int32_t inputEventCounts[kDirectMIDISlotCount];
    int32_t kind1EventCount;
    SDirectMIDIOutputBuffer outputs[kDirectMIDISlotCount];
    // The host's own.
    void* host;
};

// The part of a client's node table that the host reads and writes: registration hands the
// interface in `midiInterface` (or leaves it null); the client keeps the version it settled on and
// its node id.
struct SDirectMIDIClientTable
{
    SDirectMIDIClientInterface* midiInterface;
    int32_t version;
    int32_t nodeId;
};
