#include "Platform/Foundation/PosixRunLoop.h"

#include "Platform/Foundation/ClockedLoops.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Runtime/Autorelease.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Foundation
{
namespace
{
using SteadyClock = std::chrono::steady_clock;

// One wait never exceeds this, so that any "wait at most" stays within what the clocks can add.
constexpr uint64_t kLongestWaitNs = 3600ull * 1000000000ull;

// Times far in the future stay there instead of wrapping round into the past.
uint64_t AddSaturated(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// What a caller of PostAndWait waits on; it outlives the loop if need be.
struct SWaiter
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool ran = false;

    void Finish(bool hasRun)
    {
        const std::lock_guard<std::mutex> guard(lock);
        done = true;
        ran = hasRun;
        finished.notify_all();
    }

    bool Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        finished.wait(guard, [this] { return done; });
        return ran;
    }
};

// A queued call. However it leaves the queue, run or dropped, its waiter learns of it once the
// call itself has been destroyed.
struct SPosted
{
    SPosted(std::function<void()> c, std::shared_ptr<SWaiter> w) : call(std::move(c)), waiter(std::move(w)) {}
    SPosted(SPosted&&) = default;
    // Taking a call from the middle of the queue moves the ones behind it up: the one replaced is
    // over first, as if destroyed.
    SPosted& operator=(SPosted&& other) noexcept
    {
        if (this == &other)
            return *this;
        Finish();
        call = std::move(other.call);
        waiter = std::move(other.waiter);
        ran = other.ran;
        return *this;
    }
    SPosted(const SPosted&) = delete;
    SPosted& operator=(const SPosted&) = delete;

    ~SPosted() { Finish(); }

    void Finish()
    {
        call = nullptr;
        if (waiter)
            std::exchange(waiter, nullptr)->Finish(ran);
    }

    void Run()
    {
        const Runtime::CAutoreleaseScope pool;
        call();
        ran = true;
    }

    std::function<void()> call;
    std::shared_ptr<SWaiter> waiter;
    bool ran = false;
};

struct STimer
{
    uint64_t period = 0;
    uint64_t due = 0;
    std::function<void()> tick;
    bool firing = false;
    bool removed = false;
    // The loop's tick serial when it last ticked, or when it was added.
    uint64_t lastTick = 0;
};
} // namespace

struct CPosixRunLoop::SState
{
    explicit SState(int owner) : ownerTid(owner) {}

    // Callers hold the lock.
    bool HasReadyWork(uint64_t now) const
    {
        if (!posted.empty())
            return true;
        return std::any_of(timers.begin(), timers.end(), [now](const auto& entry) {
            return !entry.second.firing && !entry.second.removed && entry.second.due <= now;
        });
    }

    // Callers hold the lock. Nanoseconds until the next timer that may tick, capped at `cap`.
    uint64_t TimeToNextTimer(uint64_t now, uint64_t cap) const
    {
        uint64_t wait = cap;
        for (const auto& [id, timer] : timers)
        {
            if (!timer.firing && !timer.removed)
                wait = std::min(wait, timer.due > now ? timer.due - now : 0);
        }
        return wait;
    }

    // Callers hold the lock. Tells whoever waits for work that some arrived.
    void Notify()
    {
        ++changes;
        wake.notify_all();
        if (driver != nullptr)
            driver->Wake();
    }

    const int ownerTid;
    mutable std::mutex lock;
    // Signalled whenever work arrives or the loop ends; `changes` tells a waiting loop that it did.
    std::condition_variable wake;
    uint64_t changes = 0;
    // Signalled whenever a tick returns.
    std::condition_variable tickReturned;
    std::deque<SPosted> posted;
    std::map<uint64_t, STimer> timers;
    uint64_t nextTimerId = 1;
    bool ended = false;
    IRunLoopWaitDriver* driver = nullptr;
    // Shared, so that an observer removed while the observers run is still whole until it returns.
    std::map<TurnObserverId, std::shared_ptr<std::function<void()>>> turnObservers;
    TurnObserverId nextObserverId = 1;
    // Counts ticks and marks (MarkTicks).
    uint64_t tickSerial = 0;
    std::unique_ptr<SClockedLoop> clocked;
};

// The loop as whoever moves a manual clock sees it.
struct CPosixRunLoop::SClockedLoop final : IClockedLoop
{
    explicit SClockedLoop(CPosixRunLoop& owner) : loop(owner) {}

    bool HasTimerDue(uint64_t now) const override
    {
        const SState& s = *loop.m_state;
        const std::lock_guard<std::mutex> guard(s.lock);
        return std::any_of(s.timers.begin(), s.timers.end(), [now](const auto& entry) {
            return !entry.second.removed && (entry.second.firing || entry.second.due <= now);
        });
    }

    void WakeForClock() override
    {
        SState& s = *loop.m_state;
        const std::lock_guard<std::mutex> guard(s.lock);
        s.Notify();
    }

    bool IsTurnedHere() const override { return loop.IsCurrent(); }

    void RunHere(EWork work) override
    {
        if (work == EWork::CallsAndTimers)
        {
            loop.RunOnce(0);
            return;
        }
        loop.RunQueuedCalls(work == EWork::WaitedCalls);
        Runtime::DrainLoosePool();
    }

    CPosixRunLoop& loop;
};

int CurrentThreadId()
{
    thread_local const int tid = static_cast<int>(gettid());
    return tid;
}

CPosixRunLoop::CPosixRunLoop() : CPosixRunLoop(CurrentThreadId()) {}

CPosixRunLoop::CPosixRunLoop(int ownerTid) : m_state(std::make_unique<SState>(ownerTid))
{
    m_state->clocked = std::make_unique<SClockedLoop>(*this);
    AddClockedLoop(*m_state->clocked);
}

CPosixRunLoop::~CPosixRunLoop()
{
    RemoveClockedLoop(*m_state->clocked);
    End();
}

bool CPosixRunLoop::IsCurrent() const
{
    return CurrentThreadId() == m_state->ownerTid;
}

bool CPosixRunLoop::HasEnded() const
{
    const std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->ended;
}

bool CPosixRunLoop::Post(std::function<void()> call)
{
    SState& s = *m_state;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        if (!s.ended)
        {
            s.posted.emplace_back(std::move(call), nullptr);
            s.Notify();
            return true;
        }
    }
    return false;
}

bool CPosixRunLoop::PostAndWait(std::function<void()> call)
{
    SState& s = *m_state;
    if (IsCurrent())
    {
        if (HasEnded())
            return false;
        call();
        return true;
    }
    auto waiter = std::make_shared<SWaiter>();
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        if (s.ended)
            return false;
        s.posted.emplace_back(std::move(call), waiter);
        s.Notify();
    }
    return waiter->Wait();
}

TimerId CPosixRunLoop::AddTimer(uint64_t periodNs, std::function<void()> tick)
{
    SState& s = *m_state;
    const uint64_t now = MonotonicNanoseconds();
    const std::lock_guard<std::mutex> guard(s.lock);
    if (s.ended)
        return TimerId();
    const uint64_t id = s.nextTimerId++;
    STimer& timer = s.timers[id];
    timer.period = periodNs;
    timer.due = AddSaturated(now, periodNs);
    timer.tick = std::move(tick);
    timer.lastTick = s.tickSerial;
    s.Notify();
    return TimerId(id);
}

bool CPosixRunLoop::RemoveTimer(TimerId id)
{
    SState& s = *m_state;
    std::function<void()> unused;
    {
        std::unique_lock<std::mutex> guard(s.lock);
        const auto found = s.timers.find(id.Value());
        if (found == s.timers.end() || found->second.removed)
            return false;
        if (!found->second.firing)
        {
            unused = std::move(found->second.tick);
            s.timers.erase(found);
        }
        else
        {
            // The loop erases it when the tick returns; a tick on this very thread is further up
            // the stack and cannot be waited for.
            found->second.removed = true;
            if (!IsCurrent())
                s.tickReturned.wait(guard, [&] { return s.timers.count(id.Value()) == 0; });
        }
    }
    return true;
}

bool CPosixRunLoop::RunOnce(uint64_t maxWaitNs)
{
    SState& s = *m_state;
    if (!IsCurrent())
        return false;
    {
        std::unique_lock<std::mutex> guard(s.lock);
        if (s.ended)
            return false;
        const uint64_t now = MonotonicNanoseconds();
        if (!s.HasReadyWork(now) && maxWaitNs > 0)
        {
            const uint64_t changes = s.changes;
            const uint64_t waitNs = s.TimeToNextTimer(now, std::min(maxWaitNs, kLongestWaitNs));
            if (IRunLoopWaitDriver* driver = s.driver)
            {
                guard.unlock();
                driver->Wait(waitNs);
                guard.lock();
            }
            else
            {
                s.wake.wait_for(guard, std::chrono::nanoseconds(waitNs), [&] { return s.changes != changes; });
            }
        }
        if (s.ended)
            return false;
    }
    const bool ranCalls = RunQueuedCalls();
    const bool ranTimers = RunDueTimers();
    RunTurnObservers();
    Runtime::DrainLoosePool();
    return ranCalls || ranTimers;
}

void CPosixRunLoop::RunTurnObservers()
{
    SState& s = *m_state;
    std::vector<std::pair<TurnObserverId, std::shared_ptr<std::function<void()>>>> observers;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        observers.assign(s.turnObservers.begin(), s.turnObservers.end());
    }
    for (const auto& [id, observer] : observers)
    {
        {
            const std::lock_guard<std::mutex> guard(s.lock);
            if (s.turnObservers.count(id) == 0)
                continue;
        }
        const Runtime::CAutoreleaseScope pool;
        (*observer)();
    }
}

TurnObserverId CPosixRunLoop::AddTurnObserver(std::function<void()> observer)
{
    SState& s = *m_state;
    if (!observer)
        return 0;
    const std::lock_guard<std::mutex> guard(s.lock);
    const TurnObserverId id = s.nextObserverId++;
    s.turnObservers.emplace(id, std::make_shared<std::function<void()>>(std::move(observer)));
    return id;
}

bool CPosixRunLoop::RemoveTurnObserver(TurnObserverId id)
{
    SState& s = *m_state;
    std::shared_ptr<std::function<void()>> removed;
    const std::lock_guard<std::mutex> guard(s.lock);
    const auto found = s.turnObservers.find(id);
    if (found == s.turnObservers.end())
        return false;
    removed = std::move(found->second);
    s.turnObservers.erase(found);
    return true;
}

void CPosixRunLoop::SetWaitDriver(IRunLoopWaitDriver* driver)
{
    SState& s = *m_state;
    const std::lock_guard<std::mutex> guard(s.lock);
    s.driver = driver;
}

SRunLoopReadyState CPosixRunLoop::GetReadyState() const
{
    const SState& s = *m_state;
    const uint64_t now = MonotonicNanoseconds();
    const std::lock_guard<std::mutex> guard(s.lock);
    SRunLoopReadyState state;
    state.ready = !s.ended && s.HasReadyWork(now);
    state.nsToNextTimer = s.TimeToNextTimer(now, UINT64_MAX);
    return state;
}

bool CPosixRunLoop::RunQueuedCalls(bool waitedOnly)
{
    SState& s = *m_state;
    std::size_t count = 0;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        count = s.posted.size();
    }
    // Only the calls queued at the start: a call that posts again runs at the next turn.
    bool ran = false;
    for (; count > 0; --count)
    {
        std::unique_lock<std::mutex> guard(s.lock);
        // A nested turn from inside a call may have taken some already.
        if (s.posted.empty() || s.ended)
            break;
        auto next = s.posted.begin();
        if (waitedOnly)
            next = std::find_if(s.posted.begin(), s.posted.end(), [](const SPosted& call) { return call.waiter; });
        if (next == s.posted.end())
            break;
        SPosted item = std::move(*next);
        s.posted.erase(next);
        guard.unlock();
        item.Run();
        ran = true;
    }
    return ran;
}

bool CPosixRunLoop::RunDueTimers()
{
    SState& s = *m_state;
    const uint64_t now = MonotonicNanoseconds();
    std::vector<std::pair<uint64_t, uint64_t>> due; // (due time, id): earliest first, then oldest
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        for (const auto& [id, timer] : s.timers)
        {
            if (!timer.firing && !timer.removed && timer.due <= now)
                due.emplace_back(timer.due, id);
        }
    }
    std::sort(due.begin(), due.end());

    bool ran = false;
    for (const auto& [when, id] : due)
        ran = RunTick(id, true, now) || ran;
    return ran;
}

bool CPosixRunLoop::RunTick(uint64_t id, bool reschedule, uint64_t now)
{
    SState& s = *m_state;
    std::function<void()>* tick = nullptr;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        const auto found = s.timers.find(id);
        // Removed or already ticking (a nested turn) since the caller found it.
        if (found == s.timers.end() || found->second.removed || found->second.firing)
            return false;
        STimer& timer = found->second;
        timer.firing = true;
        timer.lastTick = ++s.tickSerial;
        if (timer.period == 0)
            timer.removed = true;
        else if (reschedule && (timer.due = AddSaturated(timer.due, timer.period)) <= now)
            timer.due = AddSaturated(timer.due, ((now - timer.due) / timer.period + 1) * timer.period);
        // Map nodes stay put, and a firing timer is never erased by anyone but this tick.
        tick = &timer.tick;
    }

    // Ends the tick even when it throws: the timer is erased if it was removed meanwhile.
    struct STickEnd
    {
        SState& s;
        uint64_t id;
        ~STickEnd()
        {
            std::function<void()> unused;
            const std::lock_guard<std::mutex> guard(s.lock);
            const auto found = s.timers.find(id);
            found->second.firing = false;
            if (found->second.removed)
            {
                unused = std::move(found->second.tick);
                s.timers.erase(found);
            }
            s.tickReturned.notify_all();
        }
    } end{s, id};
    const Runtime::CAutoreleaseScope pool;
    (*tick)();
    return true;
}

uint64_t CPosixRunLoop::MarkTicks()
{
    const std::lock_guard<std::mutex> guard(m_state->lock);
    return ++m_state->tickSerial;
}

bool CPosixRunLoop::HasEveryTimerTickedSince(uint64_t mark) const
{
    const SState& s = *m_state;
    const std::lock_guard<std::mutex> guard(s.lock);
    return std::all_of(s.timers.begin(), s.timers.end(),
                       [mark](const auto& entry) { return entry.second.removed || entry.second.lastTick >= mark; });
}

int CPosixRunLoop::TickTimersNotTickedSince(uint64_t mark)
{
    SState& s = *m_state;
    if (!IsCurrent())
        return 0;
    std::vector<uint64_t> stale;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        for (const auto& [id, timer] : s.timers)
        {
            if (!timer.removed && !timer.firing && timer.lastTick < mark)
                stale.push_back(id);
        }
    }
    int ticked = 0;
    for (const uint64_t id : stale)
        ticked += RunTick(id, false, 0) ? 1 : 0;
    Runtime::DrainLoosePool();
    return ticked;
}

bool CPosixRunLoop::RunUntil(const std::function<bool()>& done, uint64_t maxWaitNs)
{
    // Counted down in slices, so that a "forever" of UINT64_MAX never overflows a time point.
    uint64_t left = maxWaitNs;
    for (;;)
    {
        if (done())
            return true;
        if (!IsCurrent() || HasEnded())
            return false;
        const uint64_t slice = std::min(left, kLongestWaitNs);
        const SteadyClock::time_point start = SteadyClock::now();
        RunOnce(slice);
        if (left == 0)
            return done();
        const auto spent = static_cast<uint64_t>(std::chrono::nanoseconds(SteadyClock::now() - start).count());
        left -= std::min(left, spent);
    }
}

void CPosixRunLoop::End()
{
    SState& s = *m_state;
    std::deque<SPosted> dropped;
    std::vector<std::function<void()>> ticks;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        s.ended = true;
        dropped.swap(s.posted);
        for (auto it = s.timers.begin(); it != s.timers.end();)
        {
            if (it->second.firing)
            {
                it->second.removed = true;
                ++it;
            }
            else
            {
                ticks.push_back(std::move(it->second.tick));
                it = s.timers.erase(it);
            }
        }
        s.Notify();
    }
    // Destroyed here, outside the lock: what they hold may reach back into the loop.
}
} // namespace Platform::Foundation
