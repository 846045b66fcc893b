// Replaces the blocking lock entry point of the test executable. It forwards to the sanitizer's
// interceptor when there is one, else to the C library's, so locks still work and the sanitizer sees
// them; it only counts, and only on a thread that asked.

#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>

// A ThreadSanitizer's interceptor of the entry point, where one is in the process.
extern "C" int __interceptor_pthread_mutex_lock(pthread_mutex_t* mutex) __attribute__((weak));

namespace
{
thread_local bool t_counting = false;
thread_local long t_count = 0;

using LockFunction = int (*)(pthread_mutex_t*);

LockFunction NextLock()
{
    // The dynamic loader takes its own locks internally, never through this entry point. A sanitizer's
    // run time linked into the program (clang's) is no next definition: its interceptor is named.
    static const LockFunction next = [] {
        if (__interceptor_pthread_mutex_lock != nullptr)
            return &__interceptor_pthread_mutex_lock;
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
