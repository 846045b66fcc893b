#pragma once

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace FoundationTest
{
inline constexpr uint64_t kMs = 1000000;
// Long enough never to end a healthy test, short enough to end a hung one.
inline constexpr uint64_t kPatience = 10000 * kMs;

// A worker thread that serves its run loop until stopped.
class CLoopThread
{
public:
    CLoopThread()
    {
        m_worker = std::thread([this] {
            std::shared_ptr<Platform::Foundation::CThread> self = Platform::Foundation::CThread::Current();
            {
                const std::lock_guard<std::mutex> guard(m_lock);
                m_object = self;
            }
            m_started.notify_all();
            while (!m_stop.load())
                self->RunLoop().RunUntil([this] { return m_stop.load(); }, kPatience);
        });
        std::unique_lock<std::mutex> guard(m_lock);
        m_started.wait(guard, [this] { return m_object != nullptr; });
    }

    ~CLoopThread() { Stop(); }
    CLoopThread(const CLoopThread&) = delete;
    CLoopThread& operator=(const CLoopThread&) = delete;

    // Ends the worker after the calls already posted to it; its thread object then has ended.
    void Stop()
    {
        if (!m_worker.joinable())
            return;
        m_object->RunLoop().Post([this] { m_stop.store(true); });
        m_worker.join();
    }

    [[nodiscard]] Platform::Foundation::CThread& Thread() const { return *m_object; }
    [[nodiscard]] Platform::Foundation::IRunLoop& Loop() const { return m_object->RunLoop(); }

private:
    std::mutex m_lock;
    std::condition_variable m_started;
    std::shared_ptr<Platform::Foundation::CThread> m_object;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
} // namespace FoundationTest
