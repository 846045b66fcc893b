#pragma once

#include "Orvak/Core/ICommand.h"

#include <atomic>

namespace Orvak::System
{
class IThreadInvoker;
}

namespace Orvak::DataModel
{
// Carries a multi-thread proxy's updates to the proxy's thread. Each post is a small command owned
// by the proxy's thread that holds the relay until it has run or been dropped unrun (a thread that
// ends, an invoker that cancels its calls): the relay outlives the proxy for as long as a post is
// queued, so that an update queued for a proxy that has been destroyed since finds no target and does
// nothing, and the last post, run or dropped, frees the relay.
class CProxyUpdateRelay
{
public:
    class ITarget
    {
    public:
        virtual void UpdateValue() = 0;
        virtual void UpdateCaptureState() = 0;

    protected:
        ~ITarget() = default;
    };

    CProxyUpdateRelay(ITarget* target, System::IThreadInvoker* proxyThread);
    CProxyUpdateRelay(const CProxyUpdateRelay&) = delete;
    CProxyUpdateRelay& operator=(const CProxyUpdateRelay&) = delete;

    // From any thread, as long as the target is attached.
    void PostUpdate() { Post(&CProxyUpdateRelay::RunUpdate); }
    void PostCaptureState() { Post(&CProxyUpdateRelay::RunCaptureState); }
    // On the proxy's thread, once nothing can post any more: forgets the target and gives up the
    // target's hold on the relay, which frees itself once no post is queued.
    void Detach();

private:
    class CPost;

    ~CProxyUpdateRelay() = default;
    void Post(void (CProxyUpdateRelay::*run)());
    void RunUpdate();
    void RunCaptureState();
    void Release();

    ITarget* m_target;
    System::IThreadInvoker* m_proxyThread;
    // The target's hold and one per queued post.
    std::atomic<int> m_holds{1};
};
} // namespace Orvak::DataModel
