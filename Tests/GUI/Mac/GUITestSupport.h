#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/CEvent.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace GUITest
{
inline constexpr uint64_t kMs = 1000000;
// Long enough never to end a healthy test, short enough to end a hung one.
inline constexpr uint64_t kPatienceNs = 20000 * kMs;
inline constexpr int kPatienceMs = 20000;

// What happened to a command, readable from any thread.
struct STrace
{
    std::atomic<int> runs{0};
    std::atomic<bool> deleted{false};
    std::atomic<bool> ranElsewhere{false};
    std::atomic<bool> deletedElsewhere{false};
};

// A command that records its runs and its deletion, and whether each happened on the expected
// thread; it may do something more when it runs.
class CTracedCommand final : public Orvak::Core::ICommand
{
public:
    explicit CTracedCommand(STrace& trace, std::thread::id expected = std::this_thread::get_id(),
                            std::function<void()> action = {})
        : m_trace(trace), m_expected(expected), m_action(std::move(action))
    {
    }

    ~CTracedCommand() override
    {
        if (std::this_thread::get_id() != m_expected)
            m_trace.deletedElsewhere = true;
        m_trace.deleted = true;
    }

    void Execute() override
    {
        if (std::this_thread::get_id() != m_expected)
            m_trace.ranElsewhere = true;
        ++m_trace.runs;
        if (m_action)
            m_action();
    }

private:
    STrace& m_trace;
    std::thread::id m_expected;
    std::function<void()> m_action;
};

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
} // namespace GUITest
