/*
 * Lets a test stand in for a thread: Post queues commands under m_lock and RunQueued executes them
 * on the calling thread. InvokeAndWait bypasses the queue and the post count. An owned command is
 * deleted after its run, on refusal, or by the destructor if it never ran.
 */
#include "Support/FakeThreadInvoker.h"

#include <chrono>
#include <utility>

namespace OrvakTest
{
CFakeThreadInvoker::~CFakeThreadInvoker()
{
    while (!m_queue.empty())
    {
        SCall call = std::move(m_queue.front());
        m_queue.pop_front();
        call.Drop();
    }
}

bool CFakeThreadInvoker::InvokeAndWait(Orvak::Core::ICommand* command, bool deleteAfterRun)
{
    command->Execute();
    if (deleteAfterRun)
        delete command;
    return true;
}

bool CFakeThreadInvoker::Post(Orvak::Core::ICommand* command, bool deleteAfterRun)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // Counted before the refusal check, so refused posts also satisfy WaitForPosts.
    ++m_posts;
    m_lastPoster = Platform::Foundation::CThread::Current();
    // The lock is still held, so a woken waiter returns only after this post is queued or refused.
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

int CFakeThreadInvoker::RunQueued()
{
    std::deque<SCall> taken;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Running outside the lock lets a command call Post without deadlocking. If the first of
        // two queued commands posts a third, this returns 2 and the third waits for the next
        // RunQueued.
        taken.swap(m_queue);
    }
    const int count = static_cast<int>(taken.size());
    for (SCall& call : taken)
        call.Run();
    return count;
}

bool CFakeThreadInvoker::WaitForPosts(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_posted.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_posts >= count; });
}

void CFakeThreadInvoker::SetRefuse(bool refuse)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_refuse = refuse;
}

int CFakeThreadInvoker::Posts() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_posts;
}

int CFakeThreadInvoker::Queued() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_queue.size());
}

std::shared_ptr<Platform::Foundation::CThread> CFakeThreadInvoker::LastPoster() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_lastPoster;
}

void CFakeThreadInvoker::SCall::Run()
{
    command->Execute();
    Drop();
}

void CFakeThreadInvoker::SCall::Drop()
{
    if (owned)
        delete command;
}
} // namespace OrvakTest
