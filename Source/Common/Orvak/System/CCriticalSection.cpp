/*
 * Wraps a POSIX mutex that lives inside the object's own storage, created by the constructor and
 * destroyed by the destructor, so no thread may hold or want the lock when the object goes.
 */
#include "Orvak/System/CCriticalSection.h"

#include <pthread.h>

namespace Orvak::System
{

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(CreateIn<pthread_mutex_t>(m_mutex), &attributes);
    // The mutex no longer needs the attributes once it is initialised.
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(ObjectIn<pthread_mutex_t>(m_mutex));
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(ObjectIn<pthread_mutex_t>(m_mutex));
}

bool CCriticalSection::TryLock()
{
    // A thread that already holds the mutex succeeds again and owes one more Unlock.
    return pthread_mutex_trylock(ObjectIn<pthread_mutex_t>(m_mutex)) == 0;
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(ObjectIn<pthread_mutex_t>(m_mutex));
}
} // namespace Orvak::System
