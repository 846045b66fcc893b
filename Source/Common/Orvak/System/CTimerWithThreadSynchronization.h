#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/ITimerProvider.h"

#include <memory>
#include <unordered_map>

namespace Orvak::System
{
class IThreadInvoker;

// A timer provider whose ticks come from another provider, on that provider's thread, while the
// commands run on the thread of an invoker: each tick is posted through the invoker.
//
// Ticks of one timer never pile up on the invoker's thread: while a posted tick waits, further
// ticks are skipped, but after 16 skipped ticks in a row the next one is posted anyway. A slow
// thread thus has at most one waiting tick per timer, and a second one only 17 periods after the
// first was posted.
//
// AddTimer, RemoveTimer and the destructor run on the invoker's thread. Once RemoveTimer or the
// destructor has returned, no tick of the removed timers runs any more, whether it was still
// queued on the invoker's thread or not; the provider must outlive the timer.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
    // Removes every remaining timer from the provider; commands are neither run nor deleted.
    ~CTimerWithThreadSynchronization() override;

    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    // Adding a command again hands the provider the same adapter with the new period. A null
    // command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // A tick delivered on the invoker's thread: runs the command unless its timer was removed since
    // the tick was posted.
    void OnTick(Core::ICommand* command);

private:
    class CThreadSyncCommandAdapter;
    class CPostedTick;
    struct SLink;

    ITimerProvider* m_provider;
    IThreadInvoker* m_invoker;
    // Shared with the ticks on their way, which may outlive this timer; its lock also guards the
    // map of adapters.
    std::shared_ptr<SLink> m_link;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_adapters;
};
} // namespace Orvak::System
