#include "Orvak/System/CMTEventProvider.h"

#include "Orvak/Core/CAutoLock.h"

namespace Orvak::System
{
using Core::CAutoLock;

CMTEventProvider::CMTEventProvider() = default;

CMTEventProvider::~CMTEventProvider()
{
    // Lets a notification still running on another thread finish before the list goes.
    CAutoLock guard(m_lock);
}

void CMTEventProvider::AddListener(Core::ICommand& listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListener(Core::ICommand* listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::RemoveListener(Core::ICommand*& listener, bool deleteListener)
{
    CAutoLock guard(m_lock);
    CEventProvider::RemoveListener(listener, deleteListener);
}

void CMTEventProvider::RemoveListener(const Core::ICommand& listener)
{
    CAutoLock guard(m_lock);
    CEventProvider::RemoveListener(listener);
}

void CMTEventProvider::Notify() const
{
    CAutoLock guard(m_lock);
    CEventProvider::Notify();
}

bool CMTEventProvider::TryNotify() const
{
    if (!m_lock.TryLock())
        return false;
    // Taken once already: the guard's own lock is the recursive second take, so both are released.
    CAutoLock guard(m_lock);
    m_lock.Unlock();
    CEventProvider::Notify();
    return true;
}
} // namespace Orvak::System
