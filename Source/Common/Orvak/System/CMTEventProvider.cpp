#include "Orvak/System/CMTEventProvider.h"

#include "Orvak/Core/CAutoLock.h"

namespace Orvak::System
{
using Core::CAutoLock;

// The listener flag is only ever changed and read by read-modify-write operations, which always see
// the latest value in the flag's single modification order. So either a notifier's read comes after
// the change that raised the flag (and it takes the lock and notifies), or the change comes after
// the read, reads what the read wrote and acquires what the notifier released: everything the
// notifier wrote before it. Plain acquire/release pairs, which ThreadSanitizer checks as they run.
CMTEventProvider::CMTEventProvider() = default;

void CMTEventProvider::UpdateListenersFlag() const
{
    const bool listened = HasListeners();
    if (listened == (m_hasListeners.load(std::memory_order_relaxed) != 0))
        return;
    // Acquires the writes of every notifier that still saw no listener.
    (void)m_hasListeners.exchange(listened ? 1 : 0, std::memory_order_acq_rel);
}

bool CMTEventProvider::AnyListener() const
{
    // A read-modify-write that changes nothing: it releases the notifier's earlier writes to the
    // next change of the flag, and acquires the listener list's publication when it sees one.
    return m_hasListeners.fetch_or(0, std::memory_order_acq_rel) != 0;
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
} // namespace Orvak::System
