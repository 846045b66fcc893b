#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Host
{
// The host's audio thread: one thread for the whole run that runs one job at a time, as an engine
// runs its render callbacks. The caller starts a job and later waits for it (or does both at once);
// the thread itself never waits on anything but its next job.
class CAudioThread
{
public:
    using Job = void (*)(void* argument);

    CAudioThread();
    ~CAudioThread();
    CAudioThread(const CAudioThread&) = delete;
    CAudioThread& operator=(const CAudioThread&) = delete;

    // Starts the job; a job still running is waited for first.
    void Start(Job job, void* argument);
    // Waits for the job started last, if any.
    void Wait();
    void Run(Job job, void* argument)
    {
        Start(job, argument);
        Wait();
    }

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job = nullptr;
    void* m_argument = nullptr;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};
} // namespace Host
