#pragma once

#include "Orvak/System/CCriticalSection.h"

#include <list>

namespace Orvak::GUI
{
class IObjectAdapter;

// The list of adapters through which the native layer has adopted foreign native objects. The
// list owns none of them while they live; whatever is left at the end is detached, so that no
// foreign object keeps a class that is about to disappear, and deleted. Thread-safe; the lock is
// recursive because adapters remove themselves from inside DetachAll.
class CLockedObjectList
{
public:
    CLockedObjectList();
    // Detaches and deletes every adapter still listed.
    ~CLockedObjectList();

    CLockedObjectList(const CLockedObjectList&) = delete;
    CLockedObjectList& operator=(const CLockedObjectList&) = delete;

    void Add(IObjectAdapter* adapter);
    // Removes every entry of the adapter.
    void Remove(IObjectAdapter* adapter);
    // Detaches and deletes each listed adapter once, however often it was listed and whatever it
    // removes from the list meanwhile, and leaves the list empty.
    void DetachAll();

private:
    System::CCriticalSection m_lock;
    std::list<IObjectAdapter*> m_adapters;
};
} // namespace Orvak::GUI
