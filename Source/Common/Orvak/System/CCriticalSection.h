#pragma once

#include "Orvak/Core/ILock.h"
#include "Orvak/System/SystemObjectStorage.h"

namespace Orvak::System
{
// A recursive mutex: the thread that holds it may take it again, and releases it after as many
// unlocks as it took locks. Locking allocates nothing.
class CCriticalSection : public virtual Core::ILock
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() override;
    void Unlock() override;
    // Takes the lock when no other thread holds it, without waiting; true when taken (then Unlock
    // once).
    bool TryLock();

private:
    CMutexStorage m_mutex;
};
} // namespace Orvak::System
