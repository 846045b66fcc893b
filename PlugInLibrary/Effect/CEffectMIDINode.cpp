/*
 * Connects an effect's MIDI inputs and outputs to the host's direct MIDI interface. Nodes share an
 * SEffectMIDINodeTable, and a node's index in one of its arrays is also the slot number it gives
 * the host. Open takes a slot, registers with the host and marks the node open, after which name
 * and enabled state can be set. Host operations are reached through GetOperations, which requires
 * a minimum interface version, and their pointers are tested before use. Close tells the host to
 * drop a channel or output slot and then clears it in the table.
 */
#include "PlugInLibrary/Effect/CEffectMIDINode.h"

#include "PlugInLibrary/Effect/EffectCodes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// The interface versions that brought the operations the nodes use.
constexpr int32_t kNamesAndLengthsVersion = 2;
constexpr int32_t kEnabledVersion = 3;
constexpr int32_t kOutputVersion = 7;
// Combined with the channel mask when a kind 1 node is opened enabled.
constexpr int32_t kKind1EnableBit = 4;

} // namespace

CEffectMIDIAbstractNode::CEffectMIDIAbstractNode(SEffectMIDINodeTable* table, const char* name)
    : m_name(name != nullptr ? name : "")
    , m_table(table)
{
}

CEffectMIDIAbstractNode::~CEffectMIDIAbstractNode()
{
    // A node deleted without Close (a refused Open, say) must not stay behind in the table, where
    // renaming would reach it.
    if (m_table == nullptr)
        return;
    // Searches by pointer, so it also works for a node that never got a slot. The cast is needed
    // because std::replace wants the old and new value to have one type.
    for (auto* slots : {&m_table->inputNodes, &m_table->furtherNodes, &m_table->outputNodes})
        std::replace(std::begin(*slots), std::end(*slots), this, static_cast<CEffectMIDIAbstractNode*>(nullptr));
    if (m_table->kind1Node == this)
        m_table->kind1Node = nullptr;
    if (m_table->spareNode == this)
        m_table->spareNode = nullptr;
}

// Read from the table on each use rather than kept, so a change of the table's interface takes
// effect at once.
SDirectMIDIClientInterface* CEffectMIDIAbstractNode::GetInterface() const
{
    return m_table != nullptr ? m_table->midiInterface : nullptr;
}

int32_t CEffectMIDIAbstractNode::GetInterfaceVersion() const
{
    // Version 0 stands for a missing interface and fails a minimum version test such as the one in
    // the output node's Open.
    return GetInterface() != nullptr ? m_table->version : 0;
}

// One null covers a missing table, a missing interface and one that is too old. A result does not
// promise that a given operation is filled in, so callers test that pointer too.
const SDirectMIDIOperations* CEffectMIDIAbstractNode::GetOperations(int32_t minimumVersion) const
{
    const SDirectMIDIClientInterface* client = GetInterface();
    if (client == nullptr || m_table->version < minimumVersion)
        return nullptr;
    return client->operations;
}

std::string CEffectMIDIAbstractNode::MakeDisplayName(const char* name) const
{
    // The name "Synth" in a table with node id 3 becomes "Synth 3"; without a table the number is
    // 0.
    return std::string(name) + " " + std::to_string(m_table != nullptr ? m_table->nodeId : 0);
}

int32_t CEffectMIDIAbstractNode::TakeFirstFreeSlot(CEffectMIDIAbstractNode* (&slots)[kDirectMIDISlotCount])
{
    for (int32_t slot = 0; slot < kDirectMIDISlotCount; ++slot)
    {
        if (slots[slot] == nullptr)
        {
            slots[slot] = this;
            m_slot = slot;
            return 0;
        }
    }
    // All slots are taken; m_slot is left as it was.
    return kEffectMIDINodeRefused;
}

int32_t CEffectMIDIAbstractNode::OpenInSlot(int32_t channelMask, const char* name)
{
    // The slot comes first because registration passes its number to the host. If registration
    // then fails, the node keeps its table entry until it is closed or destroyed.
    if (const int32_t answer = TakeSlot())
        return answer;
    if (const int32_t answer = RegisterWithHost(channelMask, name))
        return answer;
    m_channelMask = channelMask;
    // Set only after the host has accepted the node, because StoreAndShowName refuses a node that
    // is not open.
    m_open = true;
    return 0;
}

int32_t CEffectMIDIAbstractNode::FreeSlot(CEffectMIDIAbstractNode* (&slots)[kDirectMIDISlotCount],
    int32_t minimumVersion, SlotOperation drop)
{
    // HasChannelSlot has to come first, since it guards the index. The comparison with this makes
    // a second Close refuse instead of freeing a slot that another node has taken since.
    if (!HasChannelSlot() || slots[m_slot] != this)
        return kEffectMIDINodeRefused;
    const SDirectMIDIOperations* operations = GetOperations(minimumVersion);
    // A host without the drop operation does not keep the table entry from being cleared.
    if (operations != nullptr && operations->*drop != nullptr)
        (operations->*drop)(GetInterface(), m_slot);
    slots[m_slot] = nullptr;
    return 0;
}

int32_t CEffectMIDIAbstractNode::StoreAndShowName(const char* name, int32_t minimumVersion, NameOperation show)
{
    const SDirectMIDIOperations* operations = GetOperations(minimumVersion);
    if (operations == nullptr || operations->*show == nullptr || name == nullptr || !m_open || !HasChannelSlot())
        return kEffectMIDINodeRefused;
    // Stored without the node id, which is added only to the text shown, so renaming never piles
    // up numbers. The name stays stored even if the host refuses to show it.
    m_name = name;
    const std::string display = MakeDisplayName(m_name.c_str());
    return (operations->*show)(GetInterface(), m_slot, display.c_str());
}

CEffectMIDINode::CEffectMIDINode(SEffectMIDINodeTable* table, const char* name, int32_t kind)
    : CEffectMIDIAbstractNode(table, name)
    , m_kind(kind)
{
}

int32_t CEffectMIDINode::Open(int32_t channelMask, uint8_t enable)
{
    if (GetInterface() == nullptr || m_open)
        return kEffectMIDINodeRefused;
    // A kind 1 node is enabled through its mask, not by a later call: mask 3 with enable 1
    // registers 7, and any other enable value registers 0. It has no name to set.
    if (m_kind == kKind1Node)
        return OpenInSlot(enable == 1 ? (channelMask | kKind1EnableBit) : 0, "");
    // A copy, because SetName assigns to m_name while it reads the text passed in.
    const std::string name = m_name;
    if (const int32_t answer = OpenInSlot(channelMask, name.c_str()))
        return answer;
    // The answer is dropped, so an interface too old for names does not make opening fail. The
    // enabled state does decide the result, but the node is already open by then.
    SetName(name.c_str());
    return SetEnabled(enable);
}

int32_t CEffectMIDINode::GetEventCount() const
{
    const SDirectMIDIClientInterface* client = GetInterface();
    if (client == nullptr)
        return 0;
    if (m_kind == kKind1Node)
        return client->kind1EventCount;
    // The slot test guards the array index; a node without a slot has no events.
    return HasChannelSlot() ? client->inputEventCounts[m_slot] : 0;
}

int32_t CEffectMIDINode::FetchEvents(PIPointerWord reference, int32_t frames)
{
    SDirectMIDIClientInterface* client = GetInterface();
    const SDirectMIDIOperations* operations = GetOperations(kDirectMIDIFirstVersion);
    if (operations == nullptr || operations->deliverEvents == nullptr)
        return kEffectMIDINodeRefused;
    // Addresses the client as a whole, so neither a slot nor an open node is needed.
    return operations->deliverEvents(client, reference, frames);
}

CEffectMIDIBufferedNode::CEffectMIDIBufferedNode(SEffectMIDINodeTable* table, const char* name, int32_t kind,
    void* events)
    : CEffectMIDINode(table, name, kind)
    , m_events(events)
{
}

int32_t CEffectMIDIBufferedNode::TakeSlot()
{
    if (m_table == nullptr)
        return kEffectMIDINodeRefused;
    if (m_kind == kKind1Node)
    {
        // There is a single place for this kind, so a second node is refused. m_slot is not
        // touched, which is why code for this kind must not index with it.
        if (m_table->kind1Node != nullptr)
            return kEffectMIDINodeRefused;
        m_table->kind1Node = this;
        return 0;
    }
    if (m_kind != kChannelNode)
        return kEffectMIDINodeRefused;
    return TakeFirstFreeSlot(m_table->inputNodes);
}

int32_t CEffectMIDIBufferedNode::Close()
{
    if (m_table == nullptr)
        return kEffectMIDINodeRefused;
    if (m_kind == kKind1Node)
    {
        // Clears the place only if this node holds it, and answers 0 either way. No host operation
        // is called for this kind.
        if (m_table->kind1Node == this)
            m_table->kind1Node = nullptr;
        return 0;
    }
    return FreeSlot(m_table->inputNodes, kDirectMIDIFirstVersion, &SDirectMIDIOperations::dropInput);
}

int32_t CEffectMIDIBufferedNode::SetName(const char* name)
{
    if (m_kind != kChannelNode)
        return kEffectMIDINodeRefused;
    return StoreAndShowName(name, kNamesAndLengthsVersion, &SDirectMIDIOperations::setInputName);
}

int32_t CEffectMIDIBufferedNode::SetEnabled(uint8_t enabled)
{
    // Comes before the version test, so asking for the state the node already has succeeds even on
    // an interface without this operation.
    if (enabled == m_enabled)
        return 0;
    SDirectMIDIClientInterface* client = GetInterface();
    const SDirectMIDIOperations* operations = GetOperations(kEnabledVersion);
    if (operations == nullptr || operations->setInputEnabled == nullptr || !m_open || m_kind != kChannelNode ||
        !HasChannelSlot())
        return kEffectMIDINodeRefused;
    const int32_t answer = operations->setInputEnabled(client, m_slot, enabled);
    // Changed only when the host agrees, so a refused request can be tried again.
    if (answer == 0)
        m_enabled = enabled;
    return answer;
}

CEffectMIDIOtherBufferedNode::CEffectMIDIOtherBufferedNode(SEffectMIDINodeTable* table, const char* name,
    int32_t kind, void* events, int32_t bufferLength)
    : CEffectMIDIBufferedNode(table, name, kind, events)
    , m_bufferLength(bufferLength)
{
}

int32_t CEffectMIDIOtherBufferedNode::RegisterWithHost(int32_t channelMask, const char* name)
{
    SDirectMIDIClientInterface* client = GetInterface();
    const SDirectMIDIOperations* operations = GetOperations(kDirectMIDIFirstVersion);
    if (operations == nullptr)
        return kEffectMIDINodeRefused;
    // This kind registers with neither slot nor name, so it is handled before the slot test below,
    // which it could not be expected to pass.
    if (m_kind == kKind1Node)
    {
        if (operations->registerKind1Input == nullptr)
            return kEffectMIDINodeRefused;
        return operations->registerKind1Input(client, channelMask, m_bufferLength, m_events);
    }
    if (m_kind != kChannelNode || !HasChannelSlot() || operations->registerInput == nullptr)
        return kEffectMIDINodeRefused;
    return operations->registerInput(client, m_slot, name != nullptr ? name : "", channelMask, m_bufferLength,
        m_events);
}

int32_t CEffectMIDIOtherBufferedNode::SetBufferLength(int32_t bufferLength)
{
    SDirectMIDIClientInterface* client = GetInterface();
    const SDirectMIDIOperations* operations = GetOperations(kNamesAndLengthsVersion);
    if (operations == nullptr || operations->setInputBufferLength == nullptr || !HasChannelSlot())
        return kEffectMIDINodeRefused;
    const int32_t answer = operations->setInputBufferLength(client, m_slot, bufferLength);
    // The old length stays when the host refuses, so the member keeps matching what was last
    // accepted.
    if (answer == 0)
        m_bufferLength = bufferLength;
    return answer;
}

CEffectMIDIOutputNode::CEffectMIDIOutputNode(SEffectMIDINodeTable* table, const char* name)
    : CEffectMIDIAbstractNode(table, name)
{
}

int32_t CEffectMIDIOutputNode::Open(int32_t channelMask)
{
    // The version test also covers a missing table or interface, which count as version 0.
    if (GetInterfaceVersion() < kOutputVersion || m_open)
        return kEffectMIDINodeRefused;
    const std::string name = m_name;
    if (const int32_t answer = OpenInSlot(channelMask, name.c_str()))
        return answer;
    // Here a refused name is the result of Open, unlike for input nodes, though the node stays
    // registered and open.
    return SetName(name.c_str());
}

CEffectMIDIBufferedOutputNode::CEffectMIDIBufferedOutputNode(SEffectMIDINodeTable* table, const char* name,
    int32_t capacity)
    : CEffectMIDIOutputNode(table, name)
    , m_capacity(capacity)
{
}

int32_t CEffectMIDIBufferedOutputNode::TakeSlot()
{
    if (m_table == nullptr)
        return kEffectMIDINodeRefused;
    return TakeFirstFreeSlot(m_table->outputNodes);
}

int32_t CEffectMIDIBufferedOutputNode::Close()
{
    if (m_table == nullptr)
        return kEffectMIDINodeRefused;
    return FreeSlot(m_table->outputNodes, kOutputVersion, &SDirectMIDIOperations::dropOutput);
}

int32_t CEffectMIDIBufferedOutputNode::SetName(const char* name)
{
    return StoreAndShowName(name, kOutputVersion, &SDirectMIDIOperations::setOutputName);
}

// Appends to the slot's buffer in the client interface, which also holds the count. Success
// answers the new count rather than 0.
int32_t CEffectMIDIBufferedOutputNode::PostEvent(const SDirectMIDIEvent* event)
{
    SDirectMIDIClientInterface* client = GetInterface();
    if (client == nullptr || event == nullptr || !HasChannelSlot())
        return kEffectMIDINodeRefused;
    SDirectMIDIOutputBuffer& buffer = client->outputs[m_slot];
    // With a capacity of 4, counts 0 to 3 are accepted: the fourth event goes to index 3 and
    // answers 4, and the next is refused. A negative count would index before the buffer.
    if (buffer.events == nullptr || buffer.count < 0 || buffer.count >= m_capacity)
        return kEffectMIDINodeRefused;
    std::memcpy(&buffer.events[buffer.count], event, sizeof *event);
    return ++buffer.count;
}

CEffectMIDIRTASBufferedOutputNode::CEffectMIDIRTASBufferedOutputNode(SEffectMIDINodeTable* table,
    const char* name, int32_t capacity)
    : CEffectMIDIBufferedOutputNode(table, name, capacity)
{
}

int32_t CEffectMIDIRTASBufferedOutputNode::RegisterWithHost(int32_t channelMask, const char* name)
{
    SDirectMIDIClientInterface* client = GetInterface();
    const SDirectMIDIOperations* operations = GetOperations(kOutputVersion);
    if (operations == nullptr || operations->registerOutput == nullptr || !HasChannelSlot())
        return kEffectMIDINodeRefused;
    // The host takes a 16-bit mask here, so higher bits are lost: 0x10001 registers as 1. The
    // capacity passed is the same limit PostEvent keeps to.
    return operations->registerOutput(client, m_slot, name != nullptr ? name : "", static_cast<uint16_t>(channelMask),
        m_capacity);
}
