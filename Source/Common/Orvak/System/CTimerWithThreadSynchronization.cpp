#include "Orvak/System/CTimerWithThreadSynchronization.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/IThreadInvoker.h"

#include <utility>

namespace Orvak::System
{
using Core::CAutoLock;
using Core::ICommand;

namespace
{
// Skipped ticks in a row after which a tick is posted although the previous one still waits.
constexpr int kMaxSkippedTicks = 16;
} // namespace

// What a posted tick reaches its timer through. The timer leaves it when destroyed, so that ticks
// still queued on the invoker's thread find nobody; its lock is held while a tick runs, so that the
// timer is never destroyed under a running tick from another thread.
struct CTimerWithThreadSynchronization::SLink
{
    explicit SLink(CTimerWithThreadSynchronization* timer) : owner(timer) {}

    CCriticalSection lock;
    CTimerWithThreadSynchronization* owner;
};

// One tick on its way to the invoker's thread; the invoker deletes it after running or dropping it.
class CTimerWithThreadSynchronization::CPostedTick final : public ICommand
{
public:
    CPostedTick(std::shared_ptr<SLink> link, ICommand* command) : m_link(std::move(link)), m_command(command) {}

    void Execute() override
    {
        CAutoLock guard(m_link->lock);
        if (m_link->owner != nullptr)
            m_link->owner->OnTick(m_command);
    }

private:
    std::shared_ptr<SLink> m_link;
    ICommand* m_command;
};

// The provider's timer for one user command: it runs on the provider's thread and posts ticks.
class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter final : public ICommand
{
public:
    CThreadSyncCommandAdapter(ICommand* command, IThreadInvoker* invoker, std::shared_ptr<SLink> link)
        : m_command(command), m_invoker(invoker), m_link(std::move(link))
    {
    }

    void Execute() override
    {
        {
            CAutoLock guard(m_lock);
            if (!m_ready && m_skipped < kMaxSkippedTicks)
            {
                ++m_skipped;
                return;
            }
            m_ready = false;
            m_skipped = 0;
        }
        // A tick the invoker refuses is not waiting, so the next one may go at once.
        if (m_invoker == nullptr || !m_invoker->Post(new CPostedTick(m_link, m_command), true))
            SetReady();
    }

    void SetReady()
    {
        CAutoLock guard(m_lock);
        m_ready = true;
    }

private:
    ICommand* const m_command;
    IThreadInvoker* const m_invoker;
    const std::shared_ptr<SLink> m_link;
    CCriticalSection m_lock;
    // Guarded by m_lock: no posted tick is waiting, and the ticks skipped in a row since the last post.
    bool m_ready = true;
    int m_skipped = 0;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker)
    : m_provider(provider), m_invoker(invoker), m_link(std::make_shared<SLink>(this))
{
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    std::unordered_map<ICommand*, CThreadSyncCommandAdapter*> adapters;
    {
        CAutoLock guard(m_link->lock);
        m_link->owner = nullptr;
        adapters.swap(m_adapters);
    }
    // The provider deletes each adapter once no tick of it runs any more.
    for (const auto& [command, adapter] : adapters)
    {
        ICommand* timer = adapter;
        m_provider->RemoveTimer(timer, true);
    }
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr)
        return;
    CThreadSyncCommandAdapter* adapter = nullptr;
    {
        CAutoLock guard(m_link->lock);
        CThreadSyncCommandAdapter*& entry = m_adapters[command];
        if (entry == nullptr)
            entry = new CThreadSyncCommandAdapter(command, m_invoker, m_link);
        adapter = entry;
    }
    m_provider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand*& command, bool deleteCommand)
{
    ICommand* timer = nullptr;
    {
        CAutoLock guard(m_link->lock);
        const auto found = m_adapters.find(command);
        if (found != m_adapters.end())
        {
            timer = found->second;
            m_adapters.erase(found);
        }
    }
    // Outside the lock: the provider may wait for a tick of the adapter that is posting right now.
    if (timer != nullptr)
        m_provider->RemoveTimer(timer, true);
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

void CTimerWithThreadSynchronization::OnTick(ICommand* command)
{
    // The command may destroy this timer; the link, and its lock, stay until the guard lets go.
    const std::shared_ptr<SLink> link = m_link;
    CAutoLock guard(link->lock);
    const auto found = m_adapters.find(command);
    if (command == nullptr || found == m_adapters.end())
        return;
    found->second->SetReady();
    command->Execute();
}
} // namespace Orvak::System
