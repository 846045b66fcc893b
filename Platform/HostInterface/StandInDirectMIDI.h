#pragma once

// The host's side of direct-MIDI clients, for the tests and the stand-in host: what the engine
// stand-in's FicRegisterDirectMIDIClient and FicUnRegisterDirectMIDIClient do. Each registered
// client table gets an interface record of its own with the operation set of the version it asked
// for. Tests choose per version what registration answers and whether an interface comes with it,
// queue the events an input slot receives at the next delivery, take what output slots posted, and
// read every call of the interface's operations.

#include "Platform/HostInterface/DirectMIDIClient.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::HostInterface
{
class CStandInDirectMIDI
{
public:
    // The slot number that names the kind-1 input.
    static constexpr int32_t kKind1Slot = -1;

    struct SInputSlot
    {
        bool registered = false;
        std::string name; // the display name last given
        int32_t channelMask = 0;
        int32_t bufferLength = 0;
        void* events = nullptr;
        uint8_t enabled = 1;
    };
    struct SOutputSlot
    {
        bool registered = false;
        std::string name;
        uint16_t channelMask = 0;
        int32_t capacity = 0;
    };

    CStandInDirectMIDI();
    ~CStandInDirectMIDI();
    CStandInDirectMIDI(const CStandInDirectMIDI&) = delete;
    CStandInDirectMIDI& operator=(const CStandInDirectMIDI&) = delete;

    // What registering with the version answers, and whether the interface comes with the answer.
    // Unset versions answer 0 with an interface.
    void SetRegistration(int32_t version, int32_t answer, bool withInterface);
    // What unregistering answers (0 unless set); a table is only let go of on 0.
    void SetUnregisterAnswer(int32_t answer) { m_unregisterAnswer = answer; }
    // An operation (by its recorded name) answers this instead of doing its work; 0 restores it.
    void SetOperationAnswer(const std::string& operation, int32_t answer);

    // The engine's registration calls.
    int32_t Register(int32_t version, SDirectMIDIClientTable* table);
    int32_t Unregister(SDirectMIDIClientTable* table);

    [[nodiscard]] bool IsRegistered(const SDirectMIDIClientTable* table) const;
    // The version the table last registered with; 0 for none.
    [[nodiscard]] int32_t GetRegisteredVersion(const SDirectMIDIClientTable* table) const;
    // An input slot (0 to 15, or kKind1Slot) or output slot of the table's client; null for none.
    [[nodiscard]] const SInputSlot* GetInput(const SDirectMIDIClientTable* table, int32_t slot) const;
    [[nodiscard]] const SOutputSlot* GetOutput(const SDirectMIDIClientTable* table, int32_t slot) const;
    // Events the input slot receives at the next delivery: as many as its buffer length holds.
    void QueueInput(const SDirectMIDIClientTable* table, int32_t slot, std::vector<SDirectMIDIEvent> events);
    // The count the next delivery reports for the slot, whatever it wrote (a host that miscounts).
    void SetReportedCount(const SDirectMIDIClientTable* table, int32_t slot, int32_t count);
    // The events the output slot posted since last taken; its buffer is emptied.
    std::vector<SDirectMIDIEvent> TakeOutput(const SDirectMIDIClientTable* table, int32_t slot);

    // The calls of the interfaces' operations: the operation's name, its arguments as words after
    // the interface, a text argument copied.
    [[nodiscard]] const std::vector<SFrameworkCall>& GetCalls() const { return m_calls; }
    [[nodiscard]] std::vector<SFrameworkCall> GetCalls(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }

private:
    struct SClient;
    friend struct SDirectMIDIStandInOperations;

    [[nodiscard]] SClient* FindClient(const SDirectMIDIClientTable* table) const;
    // Records the call; a scripted failure when set, else 0.
    int32_t Record(const char* name, std::vector<intptr_t> words, const char* text = nullptr);

    std::map<int32_t, std::pair<int32_t, bool>> m_registrations;
    std::map<std::string, int32_t> m_operationAnswers;
    int32_t m_unregisterAnswer = 0;
    std::map<const SDirectMIDIClientTable*, std::unique_ptr<SClient>> m_clients;
    std::vector<SFrameworkCall> m_calls;
};
} // namespace Platform::HostInterface
