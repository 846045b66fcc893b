#include "Orvak/GUI/Mac/CLockedObjectList.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/GUI/Mac/IObjectAdapter.h"

namespace Orvak::GUI
{
CLockedObjectList::CLockedObjectList() = default;

CLockedObjectList::~CLockedObjectList()
{
    DetachAll();
}

void CLockedObjectList::Add(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(m_lock);
    m_adapters.push_back(adapter);
}

void CLockedObjectList::Remove(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(m_lock);
    m_adapters.remove(adapter);
}

void CLockedObjectList::DetachAll()
{
    Core::CAutoLock guard(m_lock);
    // Always from the live front: an adapter's detach or destruction edits the list, so no
    // position taken beforehand can be trusted. Its other entries go before it is deleted.
    while (!m_adapters.empty())
    {
        IObjectAdapter* adapter = m_adapters.front();
        m_adapters.remove(adapter);
        if (adapter == nullptr)
            continue;
        adapter->Detach();
        delete adapter;
    }
}
} // namespace Orvak::GUI
