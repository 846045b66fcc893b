/*
 * Plays the host's half of a direct-MIDI connection. Register builds an SClient for a table and
 * publishes its record; the record's host word leads the static operations back to that SClient,
 * whose owner logs calls and supplies scripted answers. Queued input waits in pending until
 * deliverEvents copies it into the buffers the client registered. Output runs the other way,
 * through buffers allocated here and emptied by TakeOutput. A table has to be registered before
 * anything can be queued for it or read from it.
 */
#include "Platform/HostInterface/StandInDirectMIDI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform::HostInterface
{
struct CStandInDirectMIDI::SClient
{
    // What one slot gets at the next delivery. An entry can hold events, a count to report, or
    // both.
    struct SPending
    {
        std::vector<SDirectMIDIEvent> events;
        int32_t reportedCount = -1; // -1: the number written
    };

    // The part the client reaches through its table. Its address holds for the client's lifetime,
    // because each SClient is a heap object owned through m_clients.
    SDirectMIDIClientInterface record{};
    CStandInDirectMIDI* owner = nullptr;
    // False after a registration that answered nonzero. Unregister clears it but keeps the client,
    // so its slots can still be inspected afterwards.
    bool registered = false;
    SInputSlot inputs[kDirectMIDISlotCount];
    // Kept apart from inputs because its slot number is -1, which cannot index the array.
    SInputSlot kind1;
    SOutputSlot outputs[kDirectMIDISlotCount];
    // Each output's buffer of events, as many as its slot's capacity, zeroed by the allocator: a large
    // one is fresh memory whose pages are only touched once events are written to them.
    struct SFree
    {
        // The buffers come from std::calloc, so they have to go back through std::free and not
        // delete.
        void operator()(SDirectMIDIEvent* events) const { std::free(events); }
    };
    std::unique_ptr<SDirectMIDIEvent, SFree> outputEvents[kDirectMIDISlotCount];
    std::map<int32_t, SPending> pending;

    // Null for a slot outside the array, apart from kKind1Slot. The operations that take a slot
    // from the client test slot >= 0 first, so -1 does not reach kind1 through them.
    SInputSlot* Input(int32_t slot)
    {
        if (slot == kKind1Slot)
            return &kind1;
        return slot >= 0 && slot < kDirectMIDISlotCount ? &inputs[slot] : nullptr;
    }
    SOutputSlot* Output(int32_t slot) { return slot >= 0 && slot < kDirectMIDISlotCount ? &outputs[slot] : nullptr; }
    // Makes no range check: the slot must be kKind1Slot or a valid input index, as in the loop of
    // DeliverEvents.
    int32_t* Counter(int32_t slot) { return slot == kKind1Slot ? &record.kind1EventCount : &record.inputEventCounts[slot]; }
};

// The operations the interfaces hand out; each finds its client through the record's host word.
struct SDirectMIDIStandInOperations
{
    using SClient = CStandInDirectMIDI::SClient;
    // The answer when a slot's state or an argument rules the call out. Scripted answers are
    // passed back unchanged instead.
    static constexpr int32_t kRefused = -1;

    static SClient* ClientOf(SDirectMIDIClientInterface* client)
    {
        return client != nullptr ? static_cast<SClient*>(client->host) : nullptr;
    }
    static intptr_t Word(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

    // The call is logged before anything is checked, so refused attempts appear in GetCalls too. A
    // slot already taken is refused: the client has to drop it before registering it again.
    static int32_t RegisterInput(SDirectMIDIClientInterface* client, int32_t slot, const char* name, int32_t mask,
        int32_t bufferLength, void* events)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("registerInput", {slot, Word(name), mask, bufferLength, Word(events)}, name);
        CStandInDirectMIDI::SInputSlot* input = slot >= 0 ? owner->Input(slot) : nullptr;
        // A scripted answer takes precedence over the refusal: with 5 scripted, even a slot out of
        // range answers 5. In both cases the slot stays as it was.
        if (answer != 0 || input == nullptr || input->registered)
            return answer != 0 ? answer : kRefused;
        *input = CStandInDirectMIDI::SInputSlot{true, name != nullptr ? name : "", mask, bufferLength, events, 1};
        return 0;
    }
    static int32_t RegisterKind1Input(SDirectMIDIClientInterface* client, int32_t mask, int32_t bufferLength, void* events)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("registerKind1Input", {mask, bufferLength, Word(events)});
        if (answer != 0)
            return answer;
        // The kind-1 input is never dropped: registering it again replaces it.
        owner->kind1 = CStandInDirectMIDI::SInputSlot{true, "", mask, bufferLength, events, 1};
        return 0;
    }
    static int32_t DropInput(SDirectMIDIClientInterface* client, int32_t slot)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("dropInput", {slot});
        CStandInDirectMIDI::SInputSlot* input = slot >= 0 ? owner->Input(slot) : nullptr;
        if (answer != 0 || input == nullptr || !input->registered)
            return answer != 0 ? answer : kRefused;
        *input = CStandInDirectMIDI::SInputSlot{};
        // Otherwise the count of the last delivery would go on describing events for a slot that
        // is no longer registered.
        owner->record.inputEventCounts[slot] = 0;
        return 0;
    }
    // Serves all inputs in one call. Each counter is reset, then a slot with a pending entry gets
    // its events and the entry is erased. Events queued for an unregistered or disabled slot are
    // therefore dropped, not held for later.
    static int32_t DeliverEvents(SDirectMIDIClientInterface* client, PIPointerWord reference, int32_t frames)
    {
        SClient* owner = ClientOf(client);
        CStandInDirectMIDI& host = *owner->owner;
        const int32_t answer =
            host.m_recording ? host.Record("deliverEvents", {reference, frames}) : host.AnswerOf("deliverEvents");
        // A scripted answer leaves counters and pending alone, so queued events wait for the next
        // delivery that answers 0.
        if (answer != 0)
            return answer;
        // Starts at -1 so that the kind-1 input is served along with the numbered slots.
        for (int32_t slot = CStandInDirectMIDI::kKind1Slot; slot < kDirectMIDISlotCount; ++slot)
        {
            CStandInDirectMIDI::SInputSlot& input = *owner->Input(slot);
            int32_t& counter = *owner->Counter(slot);
            counter = 0;
            // The remaining counters still have to be zeroed when nothing is queued, so the loop
            // goes on instead of returning.
            if (owner->pending.empty())
                continue;
            const auto pending = owner->pending.find(slot);
            if (pending == owner->pending.end())
                continue;
            if (input.registered && input.enabled != 0 && input.events != nullptr)
            {
                // Whole records within the buffer the client registered.
                const size_t room = static_cast<size_t>(std::max(input.bufferLength, 0)) / sizeof(SDirectMIDIEvent);
                // With room for 4 records and 6 events queued, 4 are copied and counted; the other
                // 2 go when the entry is erased.
                const size_t written = std::min(room, pending->second.events.size());
                // An empty vector may have a null data pointer, which memcpy does not accept even
                // for a length of 0.
                if (written != 0)
                    std::memcpy(input.events, pending->second.events.data(), written * sizeof(SDirectMIDIEvent));
                counter = static_cast<int32_t>(written);
            }
            // Applies even where nothing was written, for example to a disabled slot. It lasts for
            // one delivery, since it is erased with the entry.
            if (pending->second.reportedCount >= 0)
                counter = pending->second.reportedCount;
            owner->pending.erase(pending);
        }
        return 0;
    }
    // Records the call, then changes the registered input slot.
    template <typename Change>
    static int32_t ChangeInput(SDirectMIDIClientInterface* client, const char* operation, int32_t slot,
        std::vector<intptr_t> words, const char* text, Change change)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record(operation, std::move(words), text);
        CStandInDirectMIDI::SInputSlot* input = slot >= 0 ? owner->Input(slot) : nullptr;
        if (answer != 0)
            return answer;
        if (input == nullptr || !input->registered)
            return kRefused;
        // Reached only with an answer of 0 and a registered slot, so a change can write to the
        // slot without checks of its own.
        change(*input);
        return 0;
    }
    static int32_t SetInputName(SDirectMIDIClientInterface* client, int32_t slot, const char* name)
    {
        return ChangeInput(client, "setInputName", slot, {slot, Word(name)}, name,
            [name](CStandInDirectMIDI::SInputSlot& input) { input.name = name != nullptr ? name : ""; });
    }
    static int32_t SetInputBufferLength(SDirectMIDIClientInterface* client, int32_t slot, int32_t bufferLength)
    {
        return ChangeInput(client, "setInputBufferLength", slot, {slot, bufferLength}, nullptr,
            [bufferLength](CStandInDirectMIDI::SInputSlot& input) { input.bufferLength = bufferLength; });
    }
    // A disabled input stays registered with its buffer, but DeliverEvents writes nothing to it
    // and discards what was queued for it.
    static int32_t SetInputEnabled(SDirectMIDIClientInterface* client, int32_t slot, uint8_t enabled)
    {
        return ChangeInput(client, "setInputEnabled", slot, {slot, enabled}, nullptr,
            [enabled](CStandInDirectMIDI::SInputSlot& input) { input.enabled = enabled; });
    }
    static int32_t RegisterOutput(SDirectMIDIClientInterface* client, int32_t slot, const char* name, uint16_t mask,
        int32_t capacity)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("registerOutput", {slot, Word(name), mask, capacity}, name);
        CStandInDirectMIDI::SOutputSlot* output = owner->Output(slot);
        if (answer != 0 || output == nullptr || output->registered || capacity < 0)
            return answer != 0 ? answer : kRefused;
        // A capacity of 0 is accepted and still gets room for one event: calloc may return null
        // for a size of 0, which the next check would take for a failed allocation.
        const size_t count = std::max<size_t>(static_cast<size_t>(capacity), 1);
        SDirectMIDIEvent* events = static_cast<SDirectMIDIEvent*>(std::calloc(count, sizeof(SDirectMIDIEvent)));
        if (events == nullptr)
            return kRefused;
        owner->outputEvents[slot].reset(events);
        *output = CStandInDirectMIDI::SOutputSlot{true, name != nullptr ? name : "", mask, capacity};
        // The record holds only a plain pointer to the buffer and a count of 0; outputEvents keeps
        // the ownership.
        owner->record.outputs[slot] = {events, 0};
        return 0;
    }
    static int32_t DropOutput(SDirectMIDIClientInterface* client, int32_t slot)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("dropOutput", {slot});
        CStandInDirectMIDI::SOutputSlot* output = owner->Output(slot);
        if (answer != 0 || output == nullptr || !output->registered)
            return answer != 0 ? answer : kRefused;
        *output = CStandInDirectMIDI::SOutputSlot{};
        // Cleared before the buffer is freed, so that the record does not point at released
        // memory.
        owner->record.outputs[slot] = {nullptr, 0};
        owner->outputEvents[slot].reset();
        return 0;
    }
    static int32_t SetOutputName(SDirectMIDIClientInterface* client, int32_t slot, const char* name)
    {
        SClient* owner = ClientOf(client);
        const int32_t answer = owner->owner->Record("setOutputName", {slot, Word(name)}, name);
        CStandInDirectMIDI::SOutputSlot* output = owner->Output(slot);
        // A null name is refused here, whereas setInputName stores an empty name for it.
        if (answer != 0 || output == nullptr || !output->registered || name == nullptr)
            return answer != 0 ? answer : kRefused;
        output->name = name;
        return 0;
    }

    // Version v offers the operations of the versions up to it.
    static const SDirectMIDIOperations* ForVersion(int32_t version)
    {
        // Built once, on first use, and kept until the program ends, so the pointers placed in
        // client records stay valid.
        static const auto sets = [] {
            std::vector<SDirectMIDIOperations> made(kDirectMIDILastVersion);
            for (int32_t v = kDirectMIDIFirstVersion; v <= kDirectMIDILastVersion; ++v)
            {
                // Version v sits at index v - 1, so version 7 is at index 6. The lookup at the end
                // uses the same offset and relies on Register having checked the range.
                SDirectMIDIOperations& set = made[static_cast<size_t>(v - 1)];
                set = SDirectMIDIOperations{};
                set.registerInput = &RegisterInput;
                set.registerKind1Input = &RegisterKind1Input;
                set.dropInput = &DropInput;
                set.deliverEvents = &DeliverEvents;
                // Operations added after version v stay unset: a client that asks for version 2
                // can rename an input but has no setInputEnabled and no output operations.
                if (v >= 2)
                {
                    set.setInputName = &SetInputName;
                    set.setInputBufferLength = &SetInputBufferLength;
                }
                if (v >= 3)
                    set.setInputEnabled = &SetInputEnabled;
                if (v >= 7)
                {
                    set.registerOutput = &RegisterOutput;
                    set.dropOutput = &DropOutput;
                    set.setOutputName = &SetOutputName;
                }
            }
            return made;
        }();
        return &sets[static_cast<size_t>(version - 1)];
    }
};

// Defaulted here and not in the header, where SClient is incomplete: destroying the unique_ptrs in
// m_clients needs the full type.
CStandInDirectMIDI::CStandInDirectMIDI() = default;

CStandInDirectMIDI::~CStandInDirectMIDI() = default;

void CStandInDirectMIDI::SetRegistration(int32_t version, int32_t answer, bool withInterface)
{
    m_registrations[version] = {answer, withInterface};
}

void CStandInDirectMIDI::SetOperationAnswer(const std::string& operation, int32_t answer)
{
    // Erasing instead of storing 0 keeps the map empty when nothing is scripted, which is what the
    // early return in AnswerOf tests.
    if (answer == 0)
        m_operationAnswers.erase(operation);
    else
        m_operationAnswers[operation] = answer;
}

// A null table or a version out of range answers -1 and changes nothing. Any other call creates a
// client, even when the scripted answer is a failure, so a failure can still come with an
// interface.
int32_t CStandInDirectMIDI::Register(int32_t version, SDirectMIDIClientTable* table)
{
    if (table == nullptr || version < kDirectMIDIFirstVersion || version > kDirectMIDILastVersion)
        return -1;
    const auto scripted = m_registrations.find(version);
    const int32_t answer = scripted != m_registrations.end() ? scripted->second.first : 0;
    const bool withInterface = scripted != m_registrations.end() ? scripted->second.second : true;
    // Registering again starts the table's client afresh.
    auto client = std::make_unique<SClient>();
    client->owner = this;
    client->registered = answer == 0;
    client->record.operations = SDirectMIDIStandInOperations::ForVersion(version);
    client->record.version = version;
    // Holds the address of the SClient and not of the record, because ClientOf casts it straight
    // back to SClient.
    client->record.host = client.get();
    // Without an interface the table's pointer is left as it was, not set to null.
    if (withInterface)
        table->midiInterface = &client->record;
    // Destroys an earlier client of the same table with its slots, queued events and output
    // buffers, so pointers got from GetInput or GetOutput end here.
    m_clients[table] = std::move(client);
    return answer;
}

int32_t CStandInDirectMIDI::Unregister(SDirectMIDIClientTable* table)
{
    if (m_unregisterAnswer != 0)
        return m_unregisterAnswer;
    // A table that is not known also answers 0; there is simply nothing to mark.
    const auto client = m_clients.find(table);
    if (client != m_clients.end())
        client->second->registered = false;
    return 0;
}

CStandInDirectMIDI::SClient* CStandInDirectMIDI::FindClient(const SDirectMIDIClientTable* table) const
{
    const auto client = m_clients.find(table);
    return client != m_clients.end() ? client->second.get() : nullptr;
}

bool CStandInDirectMIDI::IsRegistered(const SDirectMIDIClientTable* table) const
{
    const SClient* client = FindClient(table);
    return client != nullptr && client->registered;
}

int32_t CStandInDirectMIDI::GetRegisteredVersion(const SDirectMIDIClientTable* table) const
{
    const SClient* client = FindClient(table);
    return client != nullptr && client->registered ? client->record.version : 0;
}

// A slot that is not registered is returned too, with registered false. Null means an unknown
// table or a slot out of range.
const CStandInDirectMIDI::SInputSlot* CStandInDirectMIDI::GetInput(const SDirectMIDIClientTable* table,
    int32_t slot) const
{
    SClient* client = FindClient(table);
    return client != nullptr ? client->Input(slot) : nullptr;
}

const CStandInDirectMIDI::SOutputSlot* CStandInDirectMIDI::GetOutput(const SDirectMIDIClientTable* table,
    int32_t slot) const
{
    SClient* client = FindClient(table);
    return client != nullptr ? client->Output(slot) : nullptr;
}

// Replaces events still waiting for the slot instead of adding to them, and keeps a count set by
// SetReportedCount. An unknown table or slot is ignored.
void CStandInDirectMIDI::QueueInput(const SDirectMIDIClientTable* table, int32_t slot,
    std::vector<SDirectMIDIEvent> events)
{
    SClient* client = FindClient(table);
    if (client != nullptr && client->Input(slot) != nullptr)
        client->pending[slot].events = std::move(events);
}

// Creates the entry if there is none, so a count can be reported with no events behind it. A
// negative count goes back to reporting the number written.
void CStandInDirectMIDI::SetReportedCount(const SDirectMIDIClientTable* table, int32_t slot, int32_t count)
{
    SClient* client = FindClient(table);
    if (client != nullptr && client->Input(slot) != nullptr)
        client->pending[slot].reportedCount = count;
}

std::vector<SDirectMIDIEvent> CStandInDirectMIDI::TakeOutput(const SDirectMIDIClientTable* table, int32_t slot)
{
    SClient* client = FindClient(table);
    if (client == nullptr || client->Output(slot) == nullptr)
        return {};
    SDirectMIDIOutputBuffer& buffer = client->record.outputs[slot];
    const SDirectMIDIEvent* events = client->outputEvents[slot].get();
    // The count lies in memory the client writes, so it is limited before use as a length: with a
    // capacity of 8, a count of 12 takes 8 events and -1 takes none.
    const int32_t count = events != nullptr ? std::clamp(buffer.count, 0, client->Output(slot)->capacity) : 0;
    // After a drop both the buffer pointer and the count are zero, which gives an empty range.
    std::vector<SDirectMIDIEvent> taken(events, events + count);
    // Without this the next call would return the same events again.
    buffer.count = 0;
    return taken;
}

std::vector<SFrameworkCall> CStandInDirectMIDI::GetCalls(const std::string& name) const
{
    return CallsNamed(m_calls, name);
}

int32_t CStandInDirectMIDI::AnswerOf(const char* name) const
{
    // Asked on every block: without scripted answers, no name is looked up.
    if (m_operationAnswers.empty())
        return 0;
    const auto answer = m_operationAnswers.find(name);
    return answer != m_operationAnswers.end() ? answer->second : 0;
}

// Logs first, so calls that get a scripted failure are recorded as well. The text is copied
// because the caller's string need not outlive the call.
int32_t CStandInDirectMIDI::Record(const char* name, std::vector<intptr_t> words, const char* text)
{
    m_calls.push_back(SFrameworkCall{name, std::move(words), text != nullptr ? text : ""});
    return AnswerOf(name);
}
} // namespace Platform::HostInterface
