#pragma once

#include "Platform/HostInterface/DirectMIDIClient.h"
#include "Platform/HostInterface/HostFrameworks.h"
#include "Platform/HostInterface/HostInterface.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace Platform::HostInterface
{
class CStandInDAE;
class CStandInDSI;
class CStandInDSPManager;
}

namespace Host
{
// The host's side of the plug-in interface for one run: its callback and service interface, the
// audio engine framework the plug-in finds by name, and what the plug-in publishes to the engine (its
// objects, the shared data blocks the engine serves them, the workers it renders). One engine is
// active at a time, as one host runs in a process.
//
// Tokens the plug-in dispatches are answered as the engine answers them: a value the plug-in sets is
// reported back through the host's update selector. A token sent on the main thread is answered at
// once; one sent on the audio thread is kept, without allocating or locking, and answered on the main
// thread by AnswerPendingTokens between blocks.
class CBundleEngine final : private IHostServices
{
public:
    // A worker as the plug-in published it: its process callback and the data block the engine
    // hands it, with its input and output port counts.
    struct SWorker
    {
        PIProcessCallback callback = nullptr;
        void* dataObject = nullptr;
        const PIPointerWord* values = nullptr;
        int inputs = 0;
        int outputs = 0;
    };
    using TokenAnswer = std::function<void(const SEngineToken& token)>;

    CBundleEngine();
    ~CBundleEngine();
    CBundleEngine(const CBundleEngine&) = delete;
    CBundleEngine& operator=(const CBundleEngine&) = delete;

    // The callback to hand the plug-in (selector 14).
    static int16_t HostCallback(int16_t request, ComponentRecord* component, char** record);

    // The workers published since the last call, oldest first.
    std::vector<SWorker> TakePublishedWorkers();

    // Called on the main thread with each 'SETV'/'CAVL' token.
    void SetTokenAnswer(TokenAnswer answer) { m_answer = std::move(answer); }
    // Called on the main thread when an instance says its view changed its size ('SETV'/'WNRS').
    void SetViewResizedAnswer(std::function<void()> answer) { m_viewResized = std::move(answer); }
    void AnswerPendingTokens();
    [[nodiscard]] Platform::HostInterface::CStandInDAE& GetEngineFramework() { return *m_dae; }
    // How many direct-MIDI clients registered so far, and the table of the n-th (from 0) while it
    // is still registered; null otherwise.
    [[nodiscard]] size_t CountMIDIClientRegistrations() const;
    [[nodiscard]] SDirectMIDIClientTable* GetMIDIClient(size_t registration) const;
    // Hands the client's input slot the events of the next block.
    void QueueMIDIInput(const SDirectMIDIClientTable* client, int32_t slot, std::vector<SDirectMIDIEvent> events);
    // The client's first registered input slot, or false.
    bool FindMIDIInputSlot(const SDirectMIDIClientTable* client, int32_t& slot) const;
    // Tokens sent on the audio thread and not answered yet: the audio thread stops a run of blocks
    // when half the queue is taken, for the main thread to answer them.
    [[nodiscard]] bool IsTokenQueueHalfFull() const
    {
        return m_pendingCount.load(std::memory_order_relaxed) >= kPendingCapacity / 2;
    }
    // Tokens sent on the audio thread that found the queue full and were not answered.
    [[nodiscard]] int GetLostTokenCount() const { return m_lostTokens.load(); }
    [[nodiscard]] bool HasPendingTokens() const { return m_pendingCount.load(std::memory_order_relaxed) != 0; }

    // The current values the plug-in reports ('CURV' tokens) off the main thread, kept for the
    // controls of these engine names: from these values on, as an engine keeps the values its
    // meters show. Set on the main thread while no block runs; false when there are more names than
    // the engine keeps.
    static constexpr size_t kMostWatchedValues = 64;
    bool WatchCurrentValues(const std::vector<uintptr_t>& nameIds, const std::vector<int32_t>& values);
    // The watched controls' values as last reported, in the order watched: on the thread that runs
    // the blocks, or on the main thread while none runs.
    [[nodiscard]] const int32_t* GetWatchedValues() const { return m_watchedValues.data(); }

    // A token the plug-in dispatched, on whichever thread it did.
    void OnToken(const SEngineToken& token);
    void OnCurrentValue(const SEngineToken& token);
    void OnViewResized();

private:
    static constexpr size_t kPendingCapacity = 1024;

    int16_t ObjectOperation1(void* object, uint8_t kind) override;
    int16_t ObjectOperation2(void* object) override;
    int16_t ObjectOperation3(void* object, void* record) override;

    std::unique_ptr<Platform::HostInterface::CStandInDAE> m_dae;
    std::unique_ptr<Platform::HostInterface::CStandInDSI> m_dsi;
    std::unique_ptr<Platform::HostInterface::CStandInDSPManager> m_dspManager;
    std::thread::id m_mainThread;
    std::map<void*, uint8_t> m_kinds;
    struct SDataBlock
    {
        std::unique_ptr<PIPointerWord[]> words;
        size_t count = 0;
    };
    std::map<void*, SDataBlock> m_blocks;
    std::vector<SWorker> m_published;
    TokenAnswer m_answer;
    std::function<void()> m_viewResized;
    // Written by the audio thread while the main thread waits for its block, read by the main thread
    // after it; the count publishes the tokens.
    std::array<SEngineToken, kPendingCapacity> m_pending{};
    std::atomic<size_t> m_pendingCount{0};
    std::atomic<int> m_lostTokens{0};
    // Written by the thread that runs the blocks, or by the main thread while none runs.
    std::array<uintptr_t, kMostWatchedValues> m_watchedNames{};
    std::array<int32_t, kMostWatchedValues> m_watchedValues{};
    size_t m_watchedCount = 0;
};
} // namespace Host
