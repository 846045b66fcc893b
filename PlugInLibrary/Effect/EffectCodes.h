#pragma once

#include <stdint.h>

// Codes and keys the effect layer's classes share.
enum : int32_t
{
    kEffectErrNoSuchType = -77,      // no such effect type, or a new process of another class
    kEffectSideChainProperty = 5,    // the type's side-chain input port (inputs + 1) when it has one
    kEffectEngineJoinedKind = 3,     // the plug-in kind of the types the engine renders
    kEffectTypeNameLength = 31,
    kEffectMIDINoNodeID = -7082,     // a MIDI chunk without a node id, or the MIDI client not open
    kEffectMIDINodeRefused = -9145,  // every refusal of a MIDI node
};

constexpr uint32_t kEffectControlChunkId = 0x656C636B; // 'elck'
constexpr uint32_t kEffectMIDIChunkId = 0x6D696469;    // 'midi'
