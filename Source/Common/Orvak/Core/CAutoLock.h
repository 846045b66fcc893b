#pragma once

#include "Orvak/Core/ILock.h"

namespace Orvak::Core
{
// Holds a lock for one scope, so that every early return releases it.
class CAutoLock
{
public:
    explicit CAutoLock(ILock& lock) : m_lock(&lock) { m_lock->Lock(); }
    virtual ~CAutoLock() { m_lock->Unlock(); }

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    ILock* m_lock;
};
} // namespace Orvak::Core
