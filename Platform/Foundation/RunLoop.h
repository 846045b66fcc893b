#pragma once

#include <cstdint>
#include <functional>

namespace Platform::Foundation
{
// Identity of a timer added to a run loop; the default value names no timer.
class TimerId
{
public:
    constexpr TimerId() = default;
    constexpr explicit TimerId(uint64_t value) : m_value(value) {}

    [[nodiscard]] constexpr uint64_t Value() const { return m_value; }
    [[nodiscard]] constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(TimerId a, TimerId b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(TimerId a, TimerId b) { return a.m_value != b.m_value; }

private:
    uint64_t m_value = 0;
};

// The loop of one thread: calls posted from any thread run there in the order they were posted,
// and repeating timers tick there. Only the owning thread runs the loop (RunOnce, RunUntil); it may
// do so again from inside a call or a tick, as a modal loop does. Time is read from
// MonotonicNanoseconds, so tests drive timers with a fake clock and step the loop with RunOnce(0).
class IRunLoop
{
public:
    virtual ~IRunLoop() = default;

    // Queues a call. False, and the call is destroyed unrun, when the loop has ended.
    virtual bool Post(std::function<void()> call) = 0;

    // Runs a call on the loop's thread and returns once it has run: at once when called on that
    // thread, otherwise queued like Post while the caller waits for as long as that thread takes to
    // turn its loop (two threads waiting on each other this way never return). False when the loop
    // has ended, or ends before the call runs (the call is then destroyed unrun).
    virtual bool PostAndWait(std::function<void()> call) = 0;

    // Adds a repeating timer whose first tick comes one period from now and each next one period
    // later. A loop that falls behind ticks once and keeps the original phase. A zero period ticks
    // once, at the next turn of the loop, and removes itself. A timer never ticks inside its own
    // tick. No timer (a null id) when the loop has ended.
    virtual TimerId AddTimer(uint64_t periodNs, std::function<void()> tick) = 0;

    // Removes a timer; it never ticks again. Its tick function is destroyed on the loop's thread
    // once not running. Called from another thread while the tick runs, waits until the tick has
    // returned, so that what the tick uses may be freed afterwards. False when the loop has no such
    // timer.
    virtual bool RemoveTimer(TimerId timer) = 0;

    // One turn of the loop: runs the calls queued when it starts, then every timer that is due,
    // each once. When nothing is ready, first waits up to `maxWaitNs` (real time) for a call or the
    // next timer. True when anything ran. False, running nothing, on another thread than the
    // owner's and on an ended loop.
    virtual bool RunOnce(uint64_t maxWaitNs) = 0;

    // Turns the loop until `done` answers true (asked before each turn) or `maxWaitNs` of real time
    // have passed. Returns the last answer of `done`.
    virtual bool RunUntil(const std::function<bool()>& done, uint64_t maxWaitNs) = 0;

    // Whether the calling thread is the loop's owner.
    [[nodiscard]] virtual bool IsCurrent() const = 0;

    // Whether the loop has ended (its thread has ended); it then takes no more work.
    [[nodiscard]] virtual bool HasEnded() const = 0;
};
} // namespace Platform::Foundation
