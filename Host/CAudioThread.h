#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Host
{
// The host's audio thread: one thread for the whole run that runs its jobs one at a time, in the
// order started, as an engine runs its render callbacks. A job may be started while the one before
// it still runs, so that the thread goes on to it without waiting for the caller; the caller later
// waits for a job (or does both at once). The thread itself never waits on anything but its next job.
class CAudioThread
{
public:
    using Job = void (*)(void* argument);
    // Jobs started and not finished, at most: a further start waits for the oldest.
    static constexpr int kDepth = 2;

    CAudioThread();
    ~CAudioThread();
    CAudioThread(const CAudioThread&) = delete;
    CAudioThread& operator=(const CAudioThread&) = delete;

    // Queues the job behind those started before it; answers its number, for WaitFor.
    uint64_t Start(Job job, void* argument);
    // Waits until the job of that number, and so every job before it, has finished.
    void WaitFor(uint64_t number);
    // Waits for every job started.
    void Wait();
    void Run(Job job, void* argument) { WaitFor(Start(job, argument)); }

private:
    struct SJob
    {
        Job job = nullptr;
        void* argument = nullptr;
    };
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    SJob m_jobs[kDepth];
    // Jobs are numbered from 1 in the order started.
    uint64_t m_started = 0;
    uint64_t m_finished = 0;
    bool m_quit = false;
    std::thread m_thread;
};
} // namespace Host
