#pragma once

#include "Platform/Foundation/RunLoop.h"

#include <memory>

namespace Platform::Foundation
{
class CThread;

// The run loop of our own threads: a queue of posted calls and a table of timers, waiting on a
// condition variable. Standing alone (tests), it belongs to the thread that constructs it; every
// CThread owns one for its thread.
class CPosixRunLoop final : public IRunLoop
{
public:
    CPosixRunLoop();
    // Ends the loop. Not from inside one of its own calls or ticks.
    ~CPosixRunLoop() override;
    CPosixRunLoop(const CPosixRunLoop&) = delete;
    CPosixRunLoop& operator=(const CPosixRunLoop&) = delete;

    bool Post(std::function<void()> call) override;
    bool PostAndWait(std::function<void()> call) override;
    TimerId AddTimer(uint64_t periodNs, std::function<void()> tick) override;
    bool RemoveTimer(TimerId timer) override;
    bool RunOnce(uint64_t maxWaitNs) override;
    bool RunUntil(const std::function<bool()>& done, uint64_t maxWaitNs) override;
    [[nodiscard]] bool IsCurrent() const override;
    [[nodiscard]] bool HasEnded() const override;

    // Ends the loop: queued calls are destroyed unrun (their waiters return false), timers are
    // removed, and no more work is taken. A tick running at that moment finishes first.
    void End();

private:
    friend class CThread;
    struct SState;

    explicit CPosixRunLoop(int ownerTid);
    bool RunQueuedCalls();
    bool RunDueTimers();

    std::unique_ptr<SState> m_state;
};

// The kernel's id of the calling thread.
[[nodiscard]] int CurrentThreadId();
} // namespace Platform::Foundation
