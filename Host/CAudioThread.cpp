/*
 * Runs queued jobs in order on one worker thread. Callers advance m_started and the worker
 * advances m_finished, both under one mutex, and the waits compare the two counters.
 */
#include "Host/CAudioThread.h"

namespace Host
{
CAudioThread::CAudioThread() : m_thread([this] { Loop(); })
{
}

CAudioThread::~CAudioThread()
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

uint64_t CAudioThread::Start(Job job, void* argument)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Keeps an unfinished job's slot from being overwritten: with 2 started and 0 finished, the
    // next would land in slot 2 % 2 = 0.
    m_changed.wait(lock, [this] { return m_started - m_finished < kDepth; });
    m_jobs[m_started % kDepth] = SJob{job, argument};
    const uint64_t number = ++m_started;
    lock.unlock();
    // Callers and the worker sleep on the same condition, so waking only one could miss the
    // worker.
    m_changed.notify_all();
    return number;
}

void CAudioThread::WaitFor(uint64_t number)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, number] { return m_finished >= number; });
}

void CAudioThread::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_finished == m_started; });
}

void CAudioThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return m_quit || m_finished < m_started; });
        if (m_finished < m_started)
        {
            const SJob next = m_jobs[m_finished % kDepth];
            // Unlocked while the job runs, so that Start can queue the next one meanwhile.
            lock.unlock();
            next.job(next.argument);
            lock.lock();
            ++m_finished;
            m_changed.notify_all();
            continue;
        }
        if (m_quit)
            return;
    }
}
} // namespace Host
