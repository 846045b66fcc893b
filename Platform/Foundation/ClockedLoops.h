#pragma once

#include <cstdint>

namespace Platform::Foundation
{
// A loop whose timers follow MonotonicNanoseconds. Whoever moves a manual clock (SetClockSource)
// asks every such loop, through RunTimersDueEverywhere, to run what the move made due.
class IClockedLoop
{
public:
    virtual ~IClockedLoop() = default;
    // Whether a timer is due at `now` and has not run yet, or a tick is running. Any thread.
    [[nodiscard]] virtual bool HasTimerDue(uint64_t now) const = 0;
    // Wakes the loop's wait, so that it reads the clock again. Any thread.
    virtual void WakeForClock() = 0;
    // Whether the calling thread is the one that turns the loop.
    [[nodiscard]] virtual bool IsTurnedHere() const = 0;
    // What RunHere runs: the queued calls that another thread waits for, every queued call, or every
    // queued call and then the timers due.
    enum class EWork
    {
        WaitedCalls,
        Calls,
        CallsAndTimers,
    };
    // On the loop's own thread: runs the work named of what is queued or due now.
    virtual void RunHere(EWork work) = 0;
};

// A loop is registered for its whole life: added once made, removed before it is torn down (the
// removal waits until no one asks it anything any more). Neither from inside a loop's answer.
void AddClockedLoop(IClockedLoop& loop);
void RemoveClockedLoop(IClockedLoop& loop);

// After the clock has moved: wakes every loop and returns once none has a timer due by the clock's
// time any more. The loops of other threads run theirs first, while the calling thread's own loop
// serves only the calls they wait for (another loop's tick may wait for one); then the calling
// thread's loop runs what they posted to it, then its own due timers. False when that took longer
// than `maxWaitNs` of real time (a loop that is not turning): what was still due then is left to its
// loop. Not from inside a tick.
bool RunTimersDueEverywhere(uint64_t maxWaitNs);
} // namespace Platform::Foundation
