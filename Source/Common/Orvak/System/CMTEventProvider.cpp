#include "Orvak/System/CMTEventProvider.h"

#include "Orvak/Core/CAutoLock.h"

#ifdef __linux__
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// ThreadSanitizer does not see fences, so it could neither check the path that notifies without the
// lock nor trust it: its builds take the lock for every notification, which it does check.
#if defined(__SANITIZE_THREAD__)
#define ORVAK_FENCED_NOTIFY 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVAK_FENCED_NOTIFY 0
#endif
#endif
#ifndef ORVAK_FENCED_NOTIFY
#define ORVAK_FENCED_NOTIFY 1
#endif

namespace Orvak::System
{
using Core::CAutoLock;

namespace
{
// Whether the process orders memory with expedited barriers: one system call on the side that adds a
// first listener makes every thread of the process pass a full barrier, so the notifying side needs
// none. Registered once; without them both sides use a full fence.
bool ExpeditedBarriers()
{
    static const bool registered = [] {
#ifdef __linux__
        return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
        return false;
#endif
    }();
    return registered;
}

#if ORVAK_FENCED_NOTIFY
// Between a notifier's writes and its test for listeners.
void LightBarrier()
{
    if (ExpeditedBarriers())
        std::atomic_signal_fence(std::memory_order_seq_cst);
    else
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

// Between raising the flag for a first listener and anything its owner reads next.
void HeavyBarrier()
{
#ifdef __linux__
    if (ExpeditedBarriers() && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0)
        return;
#endif
    std::atomic_thread_fence(std::memory_order_seq_cst);
}
#else
void HeavyBarrier() {}
#endif
} // namespace

CMTEventProvider::CMTEventProvider()
{
    // Registered here rather than by a first notification, which may come from the audio thread.
    (void)ExpeditedBarriers();
}

void CMTEventProvider::UpdateListenersFlag() const
{
    const bool listened = HasListeners();
    if (listened == m_hasListeners.load(std::memory_order_relaxed))
        return;
    m_hasListeners.store(listened, std::memory_order_relaxed);
    // A notifier that still saw no listener took no lock: what it wrote before must be visible
    // to the new listener's owner.
    if (listened)
        HeavyBarrier();
}

bool CMTEventProvider::AnyListener() const
{
#if ORVAK_FENCED_NOTIFY
    LightBarrier();
    return m_hasListeners.load(std::memory_order_relaxed);
#else
    return true;
#endif
}

CMTEventProvider::~CMTEventProvider()
{
    // Lets a notification still running on another thread finish before the list goes.
    CAutoLock guard(m_lock);
}

void CMTEventProvider::AddListener(Core::ICommand& listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::AddListener(listener);
    UpdateListenersFlag();
}

void CMTEventProvider::AddListener(Core::ICommand* listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::AddListener(listener);
    UpdateListenersFlag();
}

void CMTEventProvider::RemoveListener(Core::ICommand*& listener, bool deleteListener)
{
    CAutoLock guard(m_lock);
    CEventProvider::RemoveListener(listener, deleteListener);
    UpdateListenersFlag();
}

void CMTEventProvider::RemoveListener(const Core::ICommand& listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::RemoveListener(listener);
    UpdateListenersFlag();
}

void CMTEventProvider::Notify() const
{
    if (!AnyListener())
        return;
    CAutoLock guard(m_lock);
    CEventProvider::Notify();
    // Entries removed while their listeners ran are gone only now.
    UpdateListenersFlag();
}

bool CMTEventProvider::TryNotify() const
{
    if (!AnyListener())
        return true;
    if (!m_lock.TryLock())
        return false;
    // Released however the listeners leave, without taking the lock a second time.
    struct SRelease
    {
        CCriticalSection& lock;
        ~SRelease() { lock.Unlock(); }
    } release{m_lock};
    CEventProvider::Notify();
    UpdateListenersFlag();
    return true;
}
} // namespace Orvak::System
