#pragma once

#include "Support/Patience.h"
#include "Support/TracedCommand.h"

#include "Orvak/System/CEvent.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace OrvakTest
{
inline constexpr uint64_t kMs = kNsPerMs;

// Turns the calling thread's run loop until the condition holds (or patience runs out).
inline bool RunLoopUntil(const std::function<bool()>& done)
{
    return Platform::Foundation::CThread::Current()->RunLoop().RunUntil(done, kPatienceNs);
}

// A thread that takes its thread object and then waits for the test's word without ever turning its
// run loop; once released it ends, and its loop drops whatever was posted to it.
class CIdleThread
{
public:
    CIdleThread()
    {
        m_worker = std::thread([this] {
            std::shared_ptr<Platform::Foundation::CThread> self = Platform::Foundation::CThread::Current();
            {
                const std::lock_guard<std::mutex> guard(m_lock);
                m_object = self;
            }
            m_started.Set();
            m_release.Wait(kPatienceMs);
        });
        m_started.Wait(kPatienceMs);
    }

    ~CIdleThread() { End(); }
    CIdleThread(const CIdleThread&) = delete;
    CIdleThread& operator=(const CIdleThread&) = delete;

    void End()
    {
        if (!m_worker.joinable())
            return;
        m_release.Set();
        m_worker.join();
    }

    [[nodiscard]] std::shared_ptr<Platform::Foundation::CThread> Object()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_object;
    }

private:
    std::mutex m_lock;
    std::shared_ptr<Platform::Foundation::CThread> m_object;
    Orvak::System::CEvent m_started{false};
    Orvak::System::CEvent m_release{false};
    std::thread m_worker;
};
} // namespace OrvakTest
