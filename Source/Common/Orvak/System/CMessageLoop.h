#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CEvent.h"
#include "Orvak/System/CThread.h"
#include "Orvak/System/CTimerSerializer.h"
#include "Orvak/System/IThreadInvoker.h"
#include "Orvak/System/ITimerProvider.h"

#include <atomic>
#include <list>
#include <memory>
#include <unordered_map>

namespace Orvak::System
{
// A command loop on its own thread, which is also a timer provider whose timers run on that
// thread.
//
// Posted and invoked commands share one queue and run in the order they were queued. Queued
// commands and due timers alternate one by one; the thread sleeps until the next timer is due, or
// until a post or a new timer wakes it. A timer's period is measured from the start of its
// previous run.
//
// Timers are identified by their command: adding a command again changes its period and restarts
// its clock. Once RemoveTimer has returned, the command is neither running nor will it run again,
// so the caller may delete it; a timer's command may remove or re-arm its own timer, and others.
//
// Start, Stop and the destructor belong to the loop's owner (Stop may also come from the loop
// thread). Queued commands and timers survive a Stop and run after the next Start.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    CMessageLoop();
    // Stops the loop, then drops what is left without running it: owned commands are deleted, and
    // a thread waiting in InvokeAndWait is released with false.
    ~CMessageLoop() override;

    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Runs the loop on its own thread and returns once it runs. False when the thread could not be
    // created, or when called on the loop thread itself.
    bool Start();
    // Ends a running loop and waits for its thread; on the loop thread it only asks the loop to end
    // after the current command.
    void Stop();

    // From another thread, blocks until the loop has run the command (a loop not yet started runs
    // it once started); on the loop thread, runs it at once. Called on the thread of another loop,
    // that loop runs the commands that others wait for meanwhile, so two loops may wait on each
    // other; its posted commands and timers wait until it is back. False, for a null command or for one
    // the loop dropped without running.
    bool InvokeAndWait(Core::ICommand* command, bool deleteAfterRun) override;
    // False for a null command, which is not queued.
    bool Post(Core::ICommand* command, bool deleteAfterRun) override;

    // A period of 0 ms or less makes the timer due at every pass.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Carries periodic commands on one timer of this loop; use it on the loop thread, or while no
    // tick can run.
    CTimerSerializer& GetTimerSerializer();

protected:
    // Drops every queued command and timer without running them, as the destructor does.
    void Clear();

private:
    struct SCompletion;
    struct SQueueEntry;
    struct STimerEntry;
    struct SClockedLoop;
    using TimerEntryPtr = std::shared_ptr<STimerEntry>;

    void Run();
    void Drain();
    // The first queued command, or with waitedOnly the first that a thread waits for.
    bool RunQueuedCommand(bool waitedOnly);
    bool RunReadyTimer();
    int ScanTimers();
    void RemoveFromReadyList(const TimerEntryPtr& entry);

    CCriticalSection m_queueLock;
    std::list<SQueueEntry> m_queue;
    // Entries are shared with the loop while it runs one, so that removal never frees an entry in use.
    std::unordered_map<Core::ICommand*, TimerEntryPtr> m_timers;
    std::list<TimerEntryPtr> m_readyTimers;
    CCriticalSection m_timerLock;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_inLoop{false};
    CWaitableEvent m_wake{false};
    CWaitableEvent m_entered{false};
    CCommandThread m_thread;
    int m_waitTimeMs = -1;
    CTimerSerializer m_timerSerializer;
    // Timers taken from the ready list and not yet back; under the timer lock.
    int m_ticking = 0;
    // The loop as whoever moves a manual clock sees it.
    std::unique_ptr<SClockedLoop> m_clocked;
};

// A message loop that runs from its construction to its destruction.
class CMessageLoopThread : public CMessageLoop
{
public:
    CMessageLoopThread();
    ~CMessageLoopThread() override;
};
} // namespace Orvak::System
