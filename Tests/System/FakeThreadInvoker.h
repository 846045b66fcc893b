#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/IThreadInvoker.h"
#include "Platform/Foundation/Thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace OrvakTests
{
// An invoker whose thread is the test itself: posts from any thread are queued until the test runs
// them, so the test decides when that thread is "blocked". Records how many posts arrived and the
// thread object of the last poster; may refuse posts.
class CFakeThreadInvoker final : public Orvak::System::IThreadInvoker
{
public:
    CFakeThreadInvoker() = default;
    // Drops what is left: owned commands are deleted unrun.
    ~CFakeThreadInvoker() override
    {
        while (!m_queue.empty())
        {
            SCall call = std::move(m_queue.front());
            m_queue.pop_front();
            call.Drop();
        }
    }

    CFakeThreadInvoker(const CFakeThreadInvoker&) = delete;
    CFakeThreadInvoker& operator=(const CFakeThreadInvoker&) = delete;

    bool InvokeAndWait(Orvak::Core::ICommand* command, bool deleteAfterRun) override
    {
        // Only ever called on the test's thread here.
        command->Execute();
        if (deleteAfterRun)
            delete command;
        return true;
    }

    bool Post(Orvak::Core::ICommand* command, bool deleteAfterRun) override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        ++m_posts;
        m_lastPoster = Platform::Foundation::CThread::Current();
        m_posted.notify_all();
        if (m_refuse)
        {
            if (deleteAfterRun)
                delete command;
            return false;
        }
        m_queue.push_back(SCall{command, deleteAfterRun});
        return true;
    }

    // Runs the calls queued now, in order; answers how many ran.
    int RunQueued()
    {
        std::deque<SCall> taken;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            taken.swap(m_queue);
        }
        const int count = static_cast<int>(taken.size());
        for (SCall& call : taken)
            call.Run();
        return count;
    }

    // Waits until at least `count` posts have arrived in all.
    bool WaitForPosts(int count, int timeoutMs = 20000)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_posted.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_posts >= count; });
    }

    void SetRefuse(bool refuse)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_refuse = refuse;
    }

    [[nodiscard]] int Posts() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_posts;
    }

    [[nodiscard]] int Queued() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return static_cast<int>(m_queue.size());
    }

    [[nodiscard]] std::shared_ptr<Platform::Foundation::CThread> LastPoster() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_lastPoster;
    }

private:
    struct SCall
    {
        Orvak::Core::ICommand* command;
        bool owned;

        void Run()
        {
            command->Execute();
            Drop();
        }

        void Drop()
        {
            if (owned)
                delete command;
        }
    };

    mutable std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<SCall> m_queue;
    int m_posts = 0;
    bool m_refuse = false;
    std::shared_ptr<Platform::Foundation::CThread> m_lastPoster;
};
} // namespace OrvakTests
