/*
 * Implements two kinds of event on a mutex and a condition variable, both waiting through the
 * shared WaitUntil loop. The signal state is read and written under the mutex, and the condition
 * only tells waiters to look again. CEvent leaves its flag set and also counts its Set calls,
 * while CWaitableEvent clears its flag as a wait returns. Time-outs become absolute deadlines on
 * the same clock the conditions are set up with.
 */
#include "Orvak/System/CEvent.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace Orvak::System
{
namespace
{
pthread_mutex_t* MutexIn(CMutexStorage& storage)
{
    return ObjectIn<pthread_mutex_t>(storage);
}

pthread_cond_t* ConditionIn(CConditionStorage& storage)
{
    return ObjectIn<pthread_cond_t>(storage);
}

// Deadlines are taken on the monotonic clock, so that a change of the time of day neither cuts a
// wait short nor stretches it.
void InitMonotonicCondition(pthread_cond_t& condition)
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

timespec DeadlineAfter(int timeoutMs)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // Keeps the nanoseconds below one second, as a timed wait requires. At 10.7 s, a time-out of
    // 1500 ms gives 11 s and 1200000000 ns, which becomes 12 s and 200000000 ns.
    if (deadline.tv_nsec > 999999999L)
    {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
    }
    return deadline;
}

// Waits on the condition (mutex held) until done() holds or the time-out elapses.
template <typename Predicate>
void WaitUntil(pthread_cond_t& condition, pthread_mutex_t& mutex, int timeoutMs, Predicate done)
{
    if (timeoutMs < 0)
    {
        // The wait releases the mutex while it sleeps and holds it again on return, so done()
        // reads the state under the lock.
        while (!done())
            pthread_cond_wait(&condition, &mutex);
        return;
    }
    // Computed once, before the loop, so that repeated wake-ups do not prolong the total wait.
    const timespec deadline = DeadlineAfter(timeoutMs);
    while (!done())
    {
        const int result = pthread_cond_timedwait(&condition, &mutex, &deadline);
        // A time-out or an error ends the loop without a verdict; the caller examines the state
        // itself afterwards.
        if (result != 0 && result != EINTR)
            return;
    }
}
} // namespace

CEvent::CEvent(bool initiallySignalled) : m_signalled(initiallySignalled)
{
    InitMonotonicCondition(*CreateIn<pthread_cond_t>(m_condition));
    pthread_mutex_init(CreateIn<pthread_mutex_t>(m_mutex), nullptr);
}

CEvent::~CEvent()
{
    pthread_cond_destroy(ConditionIn(m_condition));
    pthread_mutex_destroy(MutexIn(m_mutex));
}

bool CEvent::Set()
{
    pthread_mutex_lock(MutexIn(m_mutex));
    m_signalled = true;
    // Lets a waiter notice this call even if Reset clears the flag before the waiter gets the
    // mutex back.
    ++m_setCount;
    const bool woken = pthread_cond_broadcast(ConditionIn(m_condition)) == 0;
    pthread_mutex_unlock(MutexIn(m_mutex));
    return woken;
}

bool CEvent::Reset()
{
    pthread_mutex_lock(MutexIn(m_mutex));
    m_signalled = false;
    pthread_mutex_unlock(MutexIn(m_mutex));
    return true;
}

bool CEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(MutexIn(m_mutex));
    // With a count of 4 here, a Set followed by a Reset leaves the flag false but the count at 5,
    // and the wait still succeeds.
    const uint64_t setCountAtStart = m_setCount;
    const auto done = [&] { return m_signalled || m_setCount != setCountAtStart; };
    // A time-out of 0 only polls the state and never sleeps.
    if (!done() && timeoutMs != 0)
        WaitUntil(*ConditionIn(m_condition), *MutexIn(m_mutex), timeoutMs, done);
    // Asked again after the wait, so a Set that arrives just as the time runs out still counts.
    const bool signalled = done();
    pthread_mutex_unlock(MutexIn(m_mutex));
    return signalled;
}

CWaitableEvent::CWaitableEvent(bool initiallySignalled) : m_signalled(initiallySignalled)
{
    InitMonotonicCondition(*CreateIn<pthread_cond_t>(m_condition));
    pthread_mutex_init(CreateIn<pthread_mutex_t>(m_mutex), nullptr);
}

CWaitableEvent::~CWaitableEvent()
{
    pthread_cond_destroy(ConditionIn(m_condition));
    pthread_mutex_destroy(MutexIn(m_mutex));
}

bool CWaitableEvent::Set()
{
    pthread_mutex_lock(MutexIn(m_mutex));
    m_signalled = true;
    // One waiter is enough, since the first to see the flag clears it.
    const bool woken = pthread_cond_signal(ConditionIn(m_condition)) == 0;
    pthread_mutex_unlock(MutexIn(m_mutex));
    return woken;
}

bool CWaitableEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(MutexIn(m_mutex));
    if (!m_signalled && timeoutMs != 0)
        WaitUntil(*ConditionIn(m_condition), *MutexIn(m_mutex), timeoutMs, [this] { return m_signalled; });
    const bool signalled = m_signalled;
    // Cleared under the same lock that read it, so two waiters cannot consume one Set. After a
    // time-out the flag is already false and this changes nothing.
    m_signalled = false;
    pthread_mutex_unlock(MutexIn(m_mutex));
    return signalled;
}
} // namespace Orvak::System
