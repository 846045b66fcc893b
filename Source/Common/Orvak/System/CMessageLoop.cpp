#include "Orvak/System/CMessageLoop.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/System/CPreciseCPUWatch.h"
#include "Platform/Foundation/ClockedLoops.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace Orvak::System
{
using Core::CAutoLock;
using Core::ICommand;

// Lives on the stack of a thread waiting in InvokeAndWait. `ran` is written before `done` is set
// and read after it, so the event orders it. A waiter that runs a loop of its own is woken through
// that loop too, as it serves the calls made to it while it waits.
struct CMessageLoop::SCompletion
{
    explicit SCompletion(CMessageLoop* waiter) : waiter(waiter) {}

    // The waiting thread may return, and this record go, as soon as `done` is set.
    void Finish(bool hasRun)
    {
        CMessageLoop* const waitingLoop = waiter;
        ran = hasRun;
        done.Set();
        if (waitingLoop != nullptr)
            waitingLoop->m_wake.Set();
    }

    CMessageLoop* const waiter;
    CEvent done{false};
    bool ran = false;
};

struct CMessageLoop::SQueueEntry
{
    SQueueEntry(ICommand* command, bool deleteAfterRun, SCompletion* completion)
        : command(command, deleteAfterRun ? 1 : 0), completion(completion)
    {
    }

    Core::TOwnership<ICommand> command;
    SCompletion* completion;
};

struct CMessageLoop::STimerEntry
{
    STimerEntry(ICommand* command, uint64_t periodTicks) : periodTicks(periodTicks), command(command) {}

    // Guarded by the timer lock.
    CPreciseCPUWatch watch;
    uint64_t periodTicks;
    bool ready = false;

    ICommand* const command;
    // Held while the command runs; `removed` is read and written under it.
    CCriticalSection runLock;
    bool removed = false;
};

// Tells whoever moves a manual clock whether the loop still has timers to run at the clock's time.
struct CMessageLoop::SClockedLoop final : Platform::Foundation::IClockedLoop
{
    explicit SClockedLoop(CMessageLoop& owner) : loop(owner) {}

    // A stopped loop runs nothing: nobody waits for it.
    bool HasTimerDue(uint64_t) const override
    {
        if (!loop.m_inLoop)
            return false;
        CAutoLock guard(loop.m_timerLock);
        if (loop.m_ticking > 0)
            return true;
        // A timer of no period runs at every pass, whatever the clock says: nobody waits for it.
        return std::any_of(loop.m_timers.begin(), loop.m_timers.end(), [](const auto& entry) {
            const STimerEntry& timer = *entry.second;
            return timer.periodTicks > 0 && (timer.ready || timer.watch.GetElapsedTicks() >= timer.periodTicks);
        });
    }

    void WakeForClock() override { loop.m_wake.Set(); }
    bool IsTurnedHere() const override { return loop.m_thread.IsCurrent(); }
    // Only its own thread turns it.
    void RunHere(EWork) override {}

    CMessageLoop& loop;
};

namespace
{
// The loop whose thread this is, if any.
thread_local CMessageLoop* t_currentLoop = nullptr;

uint64_t PeriodTicks(int periodMs)
{
    const CPreciseCPUWatch timebase;
    const double ticks = static_cast<double>(timebase.GetTimebaseDenominator()) / timebase.GetTimebaseNumerator()
                         * 1000000.0 * std::max(periodMs, 0);
    return static_cast<uint64_t>(ticks);
}

// Rounded up, so that the loop never wakes before its next timer is due and then spins on
// zero time-outs until it is.
int TicksToWaitMs(uint64_t ticks, const CPreciseCPUWatch& timebase)
{
    const double ms = static_cast<double>(ticks) * timebase.GetTimebaseNumerator()
                      / (static_cast<double>(timebase.GetTimebaseDenominator()) * 1000000.0);
    const double roundedUp = static_cast<double>(static_cast<uint64_t>(ms)) < ms ? ms + 1.0 : ms;
    return roundedUp >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(roundedUp);
}
} // namespace

CMessageLoop::CMessageLoop()
    : m_thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::Run), 1, false),
      m_timerSerializer(this), m_clocked(std::make_unique<SClockedLoop>(*this))
{
    Platform::Foundation::AddClockedLoop(*m_clocked);
}

CMessageLoop::~CMessageLoop()
{
    Platform::Foundation::RemoveClockedLoop(*m_clocked);
    Stop();
    Clear();
}

bool CMessageLoop::Start()
{
    if (m_thread.IsCurrent())
        return false;
    if (m_running && m_inLoop)
        return true;
    // A loop that was stopped from its own thread may still be leaving: end that thread first.
    m_thread.Join(-1);
    m_running = true;
    if (m_thread.Start() != 0)
    {
        m_running = false;
        return false;
    }
    m_entered.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    if (m_inLoop)
    {
        m_running = false;
        m_wake.Set();
    }
    if (!m_thread.IsCurrent())
        m_thread.Join(-1);
}

bool CMessageLoop::InvokeAndWait(ICommand* command, bool deleteAfterRun)
{
    if (command == nullptr)
        return false;
    if (m_thread.IsCurrent())
    {
        command->Execute();
        if (deleteAfterRun)
            delete command;
        return true;
    }
    CMessageLoop* const waiter = t_currentLoop;
    SCompletion completion(waiter);
    {
        CAutoLock guard(m_queueLock);
        m_queue.emplace_back(command, deleteAfterRun, &completion);
    }
    m_wake.Set();
    if (waiter == nullptr)
    {
        completion.done.Wait(-1);
        return completion.ran;
    }
    // Another loop's thread keeps running the calls that wait for it, so that two loops calling
    // each other never wait on each other. Posted commands stay queued for later.
    while (!completion.done.Wait(0))
    {
        if (!waiter->RunQueuedCommand(true))
            waiter->m_wake.Wait(-1);
    }
    return completion.ran;
}

bool CMessageLoop::Post(ICommand* command, bool deleteAfterRun)
{
    if (command == nullptr)
        return false;
    {
        CAutoLock guard(m_queueLock);
        m_queue.emplace_back(command, deleteAfterRun, nullptr);
    }
    m_wake.Set();
    return true;
}

void CMessageLoop::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr)
        return;
    const uint64_t periodTicks = PeriodTicks(periodMs);
    auto fresh = std::make_shared<STimerEntry>(command, periodTicks);
    {
        CAutoLock guard(m_timerLock);
        const auto found = m_timers.find(command);
        if (found != m_timers.end())
        {
            const TimerEntryPtr& entry = found->second;
            entry->periodTicks = periodTicks;
            entry->watch.Start();
            RemoveFromReadyList(entry);
        }
        else
        {
            fresh->watch.Start();
            m_timers.emplace(command, std::move(fresh));
        }
    }
    m_wake.Set();
}

void CMessageLoop::RemoveTimer(ICommand*& command, bool deleteCommand)
{
    TimerEntryPtr entry;
    {
        CAutoLock guard(m_timerLock);
        const auto found = m_timers.find(command);
        if (found != m_timers.end())
        {
            entry = std::move(found->second);
            m_timers.erase(found);
            RemoveFromReadyList(entry);
        }
    }
    if (entry)
    {
        // Waits for a run of the command on the loop thread to end, without holding the timer lock,
        // which the running command may need; the loop skips an entry it took before the removal.
        CAutoLock guard(entry->runLock);
        entry->removed = true;
    }
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

CTimerSerializer& CMessageLoop::GetTimerSerializer()
{
    return m_timerSerializer;
}

void CMessageLoop::Clear()
{
    std::list<SQueueEntry> dropped;
    {
        CAutoLock guard(m_queueLock);
        dropped.splice(dropped.end(), m_queue);
    }
    while (!dropped.empty())
    {
        SCompletion* completion = dropped.front().completion;
        dropped.pop_front();
        if (completion != nullptr)
            completion->Finish(false);
    }

    std::unordered_map<ICommand*, TimerEntryPtr> timers;
    {
        CAutoLock guard(m_timerLock);
        timers.swap(m_timers);
        m_readyTimers.clear();
    }
    for (auto& [command, entry] : timers)
    {
        CAutoLock guard(entry->runLock);
        entry->removed = true;
    }
}

void CMessageLoop::Run()
{
    CMessageLoop* const outer = std::exchange(t_currentLoop, this);
    m_inLoop = true;
    m_entered.Set();
    for (;;)
    {
        m_wake.Wait(m_waitTimeMs);
        Drain();
        if (!m_running)
            break;
        m_waitTimeMs = ScanTimers();
        if (!m_running)
            break;
    }
    m_inLoop = false;
    t_currentLoop = outer;
}

void CMessageLoop::Drain()
{
    while (m_running)
    {
        const bool ranCommand = RunQueuedCommand(false);
        const bool ranTimer = RunReadyTimer();
        if (!ranCommand && !ranTimer)
            return;
    }
}

bool CMessageLoop::RunQueuedCommand(bool waitedOnly)
{
    std::list<SQueueEntry> taken;
    {
        CAutoLock guard(m_queueLock);
        auto next = m_queue.begin();
        if (waitedOnly)
            next = std::find_if(m_queue.begin(), m_queue.end(),
                                [](const SQueueEntry& entry) { return entry.completion != nullptr; });
        if (next == m_queue.end())
            return false;
        taken.splice(taken.end(), m_queue, next);
    }
    SQueueEntry& entry = taken.front();
    if (ICommand* command = entry.command.GetObject())
        command->Execute();
    SCompletion* completion = entry.completion;
    // An owned command is gone before its invoker is released.
    taken.clear();
    if (completion != nullptr)
        completion->Finish(true);
    return true;
}

bool CMessageLoop::RunReadyTimer()
{
    TimerEntryPtr entry;
    {
        CAutoLock guard(m_timerLock);
        if (m_readyTimers.empty())
            return false;
        entry = std::move(m_readyTimers.front());
        m_readyTimers.pop_front();
        entry->ready = false;
        entry->watch.Start();
        ++m_ticking;
    }
    {
        CAutoLock guard(entry->runLock);
        if (!entry->removed)
            entry->command->Execute();
    }
    CAutoLock guard(m_timerLock);
    --m_ticking;
    return true;
}

// Moves every due timer to the ready list and returns the time-out of the next wait: -1 with no
// timer, 0 with timers ready, otherwise the time until the next one is due.
int CMessageLoop::ScanTimers()
{
    CPreciseCPUWatch scan;
    scan.Start();
    CAutoLock guard(m_timerLock);
    if (m_timers.empty())
        return -1;

    uint64_t nextDue = UINT64_MAX;
    for (auto& [command, entry] : m_timers)
    {
        int64_t remaining = static_cast<int64_t>(entry->periodTicks)
                            - static_cast<int64_t>(entry->watch.GetElapsedTicks());
        if (remaining <= 0)
        {
            // A due timer's time stands still until it has run.
            entry->watch.StopAtZero();
            if (!entry->ready)
            {
                entry->ready = true;
                m_readyTimers.push_back(entry);
            }
            remaining = 0;
        }
        nextDue = std::min(nextDue, scan.GetElapsedTicks() + static_cast<uint64_t>(remaining));
    }
    if (!m_readyTimers.empty())
        return 0;
    const uint64_t elapsed = scan.GetElapsedTicks();
    return TicksToWaitMs(nextDue > elapsed ? nextDue - elapsed : 0, scan);
}

void CMessageLoop::RemoveFromReadyList(const TimerEntryPtr& entry)
{
    if (!entry->ready)
        return;
    const auto found = std::find(m_readyTimers.begin(), m_readyTimers.end(), entry);
    if (found != m_readyTimers.end())
        m_readyTimers.erase(found);
    entry->ready = false;
}

CMessageLoopThread::CMessageLoopThread()
{
    Start();
}

CMessageLoopThread::~CMessageLoopThread() = default;
} // namespace Orvak::System
