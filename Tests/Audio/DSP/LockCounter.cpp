// Replaces the blocking lock entry point of the test executable. It forwards to the next definition
// in the search order (the sanitizer's interceptor when there is one, else the C library's), so locks
// still work; it only counts, and only on a thread that asked.

#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>

namespace
{
thread_local bool t_counting = false;
thread_local long t_count = 0;

using LockFunction = int (*)(pthread_mutex_t*);

LockFunction NextLock()
{
    // The dynamic loader takes its own locks internally, never through this entry point.
    static const LockFunction next = [] {
        auto found = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        if (found == nullptr)
            std::abort();
        return found;
    }();
    return next;
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    if (t_counting)
        ++t_count;
    return NextLock()(mutex);
}

namespace OrvakTest
{
CountLocks::CountLocks()
{
    NextLock();
    t_count = 0;
    t_counting = true;
}

CountLocks::~CountLocks()
{
    t_counting = false;
}

long CountLocks::GetCount() const
{
    return t_count;
}
} // namespace OrvakTest
