#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/HostInterface/HostFrameworks.h"
#include "Platform/HostInterface/HostInterface.h"

#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace PlugInTest
{
// The host service interface as a host hands it out: records each operation as its number and object
// and answers as set (0 unless set).
class CRecordingHostServices final : public IHostServices
{
public:
    struct SOperation
    {
        int number = 0;
        void* object = nullptr;
        uintptr_t argument = 0; // the flag or the record's address
        std::vector<PIPointerWord> words; // a message's words, when messages are decoded
    };
    // Runs with every decoded message, while the sender waits: a host may answer through the
    // addresses a message carries.
    using MessageHook = std::function<void(void* object, const std::vector<PIPointerWord>& words)>;

    int16_t ObjectOperation1(void* object, uint8_t flag) override { return Record(1, object, flag); }
    int16_t ObjectOperation2(void* object) override { return Record(2, object, 0); }
    int16_t ObjectOperation3(void* object, void* record) override
    {
        const int16_t answer = Record(3, object, reinterpret_cast<uintptr_t>(record));
        if (m_decode && record != nullptr)
        {
            const auto* message = static_cast<const SPIHostMessage*>(record);
            const size_t count = static_cast<size_t>(message->size) / sizeof(PIPointerWord);
            m_operations.back().words.assign(message->words, message->words + count);
            if (m_hook)
                m_hook(object, m_operations.back().words);
        }
        return answer;
    }

    void SetAnswer(int16_t answer) { m_answer = answer; }
    // Reads operation 3's records as the native objects' messages.
    void DecodeMessages(MessageHook hook = nullptr)
    {
        m_decode = true;
        m_hook = std::move(hook);
    }
    [[nodiscard]] const std::vector<SOperation>& GetOperations() const { return m_operations; }

private:
    int16_t Record(int number, void* object, uintptr_t argument)
    {
        m_operations.push_back(SOperation{number, object, argument, {}});
        return m_answer;
    }

    int16_t m_answer = 0;
    std::vector<SOperation> m_operations;
    bool m_decode = false;
    MessageHook m_hook;
};

// Plays the host's callback: records every request the bundle sends (its code and a copy of its
// record, with the state of the memory block as it arrived) and answers as scripted. One recorder is
// active at a time; Callback reaches it. Request 18 carries the address of an interface pointer
// instead of a block; unless scripted otherwise it is answered with the recorder's host services.
class CHostCallbackRecorder
{
public:
    struct SRequest
    {
        int16_t code = 0;
        bool hadComponent = false;
        bool blockLocked = false;
        bool blockMovedHigh = false;
        std::vector<unsigned char> record;
    };

    CHostCallbackRecorder();
    ~CHostCallbackRecorder();
    CHostCallbackRecorder(const CHostCallbackRecorder&) = delete;
    CHostCallbackRecorder& operator=(const CHostCallbackRecorder&) = delete;

    // The function to hand to the bundle as its host callback.
    static int16_t Callback(int16_t request, ComponentRecord* component, char** record);

    // The answer to a request code (0 unless set), or an action that runs with the record's block.
    void SetAnswer(int16_t code, int16_t answer);
    void SetAction(int16_t code, std::function<int16_t(char** record)> action);

    [[nodiscard]] const std::vector<SRequest>& GetRequests() const { return m_requests; }
    [[nodiscard]] CRecordingHostServices& GetHostServices() { return m_hostServices; }

    // The record of request i read through the host interface's layout; fails the test when the
    // sizes differ.
    template <typename Record>
    [[nodiscard]] Record Decode(size_t i) const
    {
        Record record{};
        if (CheckRecord(i, sizeof record))
            std::memcpy(&record, m_requests[i].record.data(), sizeof record);
        return record;
    }

private:
    bool CheckRecord(size_t i, size_t size) const;
    int16_t Receive(int16_t request, ComponentRecord* component, char** record);

    CRecordingHostServices m_hostServices;
    std::vector<SRequest> m_requests;
    std::map<int16_t, std::function<int16_t(char**)>> m_actions;
};
} // namespace PlugInTest
