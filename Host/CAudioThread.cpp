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

void CAudioThread::Start(Job job, void* argument)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    m_job = job;
    m_argument = argument;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();
}

void CAudioThread::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void CAudioThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return m_quit || m_busy; });
        if (m_busy)
        {
            const Job job = m_job;
            void* argument = m_argument;
            lock.unlock();
            job(argument);
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
            continue;
        }
        if (m_quit)
            return;
    }
}
} // namespace Host
