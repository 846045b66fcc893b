#pragma once

#include "Platform/Foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform::Foundation
{
class CThread;

// Replaces how a loop waits for work, so that the loop can live inside another event loop (a
// toolkit's) that must keep serving its own events while ours waits.
class IRunLoopWaitDriver
{
public:
    virtual ~IRunLoopWaitDriver() = default;

    // Work arrived or the loop ended: a waiting Wait should return soon. Called from any thread,
    // with the loop's lock held, so it must not call back into the loop.
    virtual void Wake() = 0;

    // Called on the owner thread, without the loop's lock, when nothing is ready: waits at most
    // `maxNs` (real time, or less), serving the host loop meanwhile. Answers whether it was woken.
    virtual bool Wait(uint64_t maxNs) = 0;
};

// What a loop has to do now, for a wait driver deciding whether to run it.
struct SRunLoopReadyState
{
    // Calls are queued or a timer is due.
    bool ready = false;
    // Nanoseconds until the next timer may tick: 0 when one is due, UINT64_MAX when there is none.
    uint64_t nsToNextTimer = UINT64_MAX;
};

// Identity of a turn observer; zero names none.
using TurnObserverId = uint64_t;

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

    // Every call and tick runs inside an autorelease pool of its own, and the thread's loose pool
    // is drained at the end of every turn.

    // Adds a function run at the end of every turn, after its calls and timers and before the next
    // wait, each inside its own pool, in the order added. For work that gathers up what a turn
    // changed (a display pass). Owner thread only.
    TurnObserverId AddTurnObserver(std::function<void()> observer);

    // Removes a turn observer; it runs no more, even later in a turn already running. False for an
    // unknown id.
    bool RemoveTurnObserver(TurnObserverId id);

    // Hands waiting to a driver; null restores waiting on the loop's own condition. The caller keeps
    // the driver alive until it is replaced. Owner thread only.
    void SetWaitDriver(IRunLoopWaitDriver* driver);

    // What the loop would do if turned now. Any thread.
    [[nodiscard]] SRunLoopReadyState GetReadyState() const;

    // A mark in the loop's ticks: HasEveryTimerTickedSince then tells whether each timer has ticked
    // after it (a timer added after the mark counts as having ticked). Any thread.
    [[nodiscard]] uint64_t MarkTicks();
    [[nodiscard]] bool HasEveryTimerTickedSince(uint64_t mark) const;
    // Ticks once, now, every timer that has not ticked since the mark, each keeping its schedule.
    // Owner thread only, and not from inside a tick; answers how many ticked.
    int TickTimersNotTickedSince(uint64_t mark);

private:
    friend class CThread;
    struct SState;

    explicit CPosixRunLoop(int ownerTid);
    // The calls queued now (with `waitedOnly`, only those another thread waits for), in order; a
    // call queued meanwhile waits for the next turn.
    bool RunQueuedCalls(bool waitedOnly = false);
    bool RunDueTimers();
    // Runs one tick of the timer unless it was removed or is ticking; with `reschedule`, its next
    // tick moves one period on from its due time (past `now`). Answers whether it ticked.
    bool RunTick(uint64_t id, bool reschedule, uint64_t now);
    void RunTurnObservers();
    struct SClockedLoop;

    std::unique_ptr<SState> m_state;
};

// The kernel's id of the calling thread.
[[nodiscard]] int CurrentThreadId();
} // namespace Platform::Foundation
