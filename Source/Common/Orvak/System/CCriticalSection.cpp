#include "Orvak/System/CCriticalSection.h"

#include <new>
#include <pthread.h>

namespace Orvak::System
{
namespace
{
static_assert(sizeof(pthread_mutex_t) <= sizeof(CMutexStorage) && alignof(pthread_mutex_t) <= alignof(CMutexStorage));

pthread_mutex_t* MutexIn(CMutexStorage& storage)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(storage.bytes));
}
} // namespace

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (m_mutex.bytes) pthread_mutex_t, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(MutexIn(m_mutex));
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(MutexIn(m_mutex));
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(MutexIn(m_mutex));
}
} // namespace Orvak::System
