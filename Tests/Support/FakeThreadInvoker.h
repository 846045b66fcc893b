#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/System/IThreadInvoker.h"
#include "Platform/Foundation/Thread.h"
#include "Support/Patience.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace OrvakTest
{
// An invoker whose thread is the test itself: posts from any thread are queued until the test runs
// them, so the test decides when that thread is "blocked". Records how many posts arrived and the
// thread object of the last poster; may refuse posts.
class CFakeThreadInvoker final : public Orvak::System::IThreadInvoker
{
public:
    CFakeThreadInvoker() = default;
    // Drops what is left: owned commands are deleted unrun.
    ~CFakeThreadInvoker() override;
    CFakeThreadInvoker(const CFakeThreadInvoker&) = delete;
    CFakeThreadInvoker& operator=(const CFakeThreadInvoker&) = delete;

    // Runs the command at once: only ever called on the test's own thread.
    bool InvokeAndWait(Orvak::Core::ICommand* command, bool deleteAfterRun) override;
    bool Post(Orvak::Core::ICommand* command, bool deleteAfterRun) override;

    // Runs the calls queued now, in order; answers how many ran.
    int RunQueued();
    // Waits until at least `count` posts have arrived in all.
    bool WaitForPosts(int count, int timeoutMs = kPatienceMs);
    void SetRefuse(bool refuse);

    [[nodiscard]] int Posts() const;
    [[nodiscard]] int Queued() const;
    [[nodiscard]] std::shared_ptr<Platform::Foundation::CThread> LastPoster() const;

private:
    struct SCall
    {
        Orvak::Core::ICommand* command;
        bool owned;

        void Run();
        void Drop();
    };

    mutable std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<SCall> m_queue;
    int m_posts = 0;
    bool m_refuse = false;
    std::shared_ptr<Platform::Foundation::CThread> m_lastPoster;
};
} // namespace OrvakTest
