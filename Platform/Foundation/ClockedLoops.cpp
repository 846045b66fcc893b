#include "Platform/Foundation/ClockedLoops.h"

#include "Platform/Foundation/MonotonicClock.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Foundation
{
namespace
{
// How long the caller sleeps between two looks at the other loops.
constexpr std::chrono::microseconds kPollInterval{20};

struct SRegistry
{
    std::mutex lock;
    std::vector<IClockedLoop*> loops;
};

// Never destroyed: loops of threads that end during the process's exit still remove themselves.
SRegistry& Registry()
{
    static SRegistry* const registry = new SRegistry;
    return *registry;
}

// Whether a loop of another thread than the caller's still has a timer to run at `now`.
bool OthersHaveTimersDue(uint64_t now)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.lock);
    return std::any_of(registry.loops.begin(), registry.loops.end(),
                       [now](const IClockedLoop* loop) { return !loop->IsTurnedHere() && loop->HasTimerDue(now); });
}
} // namespace

void AddClockedLoop(IClockedLoop& loop)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.lock);
    registry.loops.push_back(&loop);
}

void RemoveClockedLoop(IClockedLoop& loop)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.lock);
    registry.loops.erase(std::remove(registry.loops.begin(), registry.loops.end(), &loop), registry.loops.end());
}

bool RunTimersDueEverywhere(uint64_t maxWaitNs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::nanoseconds(std::min<uint64_t>(maxWaitNs, 3600ull * 1000000000ull));
    // The calling thread's loops cannot go while it is here: only their own thread tears them down.
    std::vector<IClockedLoop*> own;
    {
        SRegistry& registry = Registry();
        const std::lock_guard<std::mutex> guard(registry.lock);
        for (IClockedLoop* loop : registry.loops)
        {
            if (loop->IsTurnedHere())
                own.push_back(loop);
            else
                loop->WakeForClock();
        }
    }
    const uint64_t now = MonotonicNanoseconds();
    while (OthersHaveTimersDue(now))
    {
        if (Clock::now() >= deadline)
            return false;
        for (IClockedLoop* loop : own)
            loop->RunHere(IClockedLoop::EWork::WaitedCalls);
        std::this_thread::sleep_for(kPollInterval);
    }
    // A tick that another loop hands to this thread (a threaded timer's) belongs to this move of the
    // clock, after every other loop's: run earlier, it might show what a slower loop has not yet made;
    // left for a later turn, whether it ran before the next move would depend on the machine's
    // timing, and the hand-over skips the ticks that come while one waits.
    for (IClockedLoop* loop : own)
        loop->RunHere(IClockedLoop::EWork::Calls);
    for (IClockedLoop* loop : own)
    {
        while (loop->HasTimerDue(now))
        {
            if (Clock::now() >= deadline)
                return false;
            loop->RunHere(IClockedLoop::EWork::CallsAndTimers);
        }
    }
    return true;
}
} // namespace Platform::Foundation
