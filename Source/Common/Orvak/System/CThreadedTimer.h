#pragma once

#include "Orvak/Core/IEnable.h"
#include "Orvak/System/CMTEventProvider.h"
#include "Orvak/System/CMessageLoop.h"
#include "Orvak/System/CTimerWithThreadSynchronization.h"
#include "Orvak/System/ITimerProvider.h"

namespace Orvak::System
{
class IThreadInvoker;

// A timer provider that keeps time on a message-loop thread of its own and runs its commands on
// the thread of an invoker, never more than one waiting tick per timer (see
// CTimerWithThreadSynchronization). Enabled means the loop thread runs; while it is stopped, timers
// keep their entries, and those whose periods passed meanwhile run once it restarts.
//
// Every operation belongs to the owner's thread, which is the invoker's thread.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    // Safe while enabled: the timers leave the loop before the loop stops.
    ~CThreadedTimer() override;

    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Starts or stops the loop thread and fires the enabled-changed event, only on a real change.
    // Disabling returns once the loop thread has ended, so it must not come from a command running
    // on that loop. Ticks posted before still run on the invoker's thread.
    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;

private:
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_timer;
    bool m_enabled;
    CMTEventProvider m_enabledChanged;
};
} // namespace Orvak::System
