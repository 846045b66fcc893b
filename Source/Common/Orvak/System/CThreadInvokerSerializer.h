#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/IThreadInvoker.h"
#include "Orvak/System/ITimerProvider.h"

#include <atomic>
#include <list>

namespace Orvak::System
{
// Collects posted commands and runs them in order from a timer tick, so that any number of posts
// cost one run per refresh period on the timer provider's thread. InvokeAndWait is not queued: it
// goes straight to the target invoker.
//
// Start, Stop and SetRefreshTime run on the timer provider's thread; Post and GetRefreshTime on
// any thread. Posts made while stopped wait for the first tick after Start. The owner calls Stop
// before destroying the serializer.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider, int refreshPeriodMs);
    // Deletes the owned commands still queued, without running them.
    ~CThreadInvokerSerializer() override;

    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    // The target's result; without a target, false, and an owned command is deleted unrun.
    bool InvokeAndWait(Core::ICommand* command, bool deleteAfterRun) override;
    bool Post(Core::ICommand* command, bool deleteAfterRun) override;

    void SetRefreshTime(int milliseconds) override;
    [[nodiscard]] int GetRefreshTime() const override;

    // The tick: runs the queue, including commands posted while it runs.
    void Execute() override;

    // Does nothing when already started.
    void Start();
    // Queued commands stay queued.
    void Stop();
    // Drops every queued command without running it; owned commands are deleted. Waits for a
    // running tick to finish.
    void Clear();

private:
    Core::ICommand* OwnCommand() { return this; }
    void AddOwnTimer();
    void RemoveOwnTimer();

    std::list<Core::TOwnership<Core::ICommand>> m_queue;
    ITimerProvider* m_timerProvider;
    IThreadInvoker* m_target;
    CCriticalSection m_queueLock;
    CCriticalSection m_executionLock;
    std::atomic<int> m_refreshPeriodMs;
    std::atomic<bool> m_started{false};
};
} // namespace Orvak::System
