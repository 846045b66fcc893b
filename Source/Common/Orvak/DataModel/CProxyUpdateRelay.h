#pragma once

#include "Orvak/Core/TCommand.h"

#include <atomic>

namespace Orvak::System
{
class IThreadInvoker;
}

namespace Orvak::DataModel
{
// Carries a multi-thread proxy's updates to the proxy's thread. Each post is a small command that the
// proxy's thread owns and deletes, after running it or when it drops it unrun (a skin that unloads
// empties its queue); the relay outlives the proxy for as long as a post of it exists, so that an update
// queued for a proxy that has been destroyed since finds no target and does nothing (the last post
// gone frees the relay).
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
    using Run = void (CProxyUpdateRelay::*)();

    ~CProxyUpdateRelay() = default;
    void Post(Run run);
    void RunUpdate();
    void RunCaptureState();
    void Release();

    ITarget* m_target;
    System::IThreadInvoker* m_proxyThread;
    // The target's hold and one per post not yet deleted.
    std::atomic<int> m_holds{1};
};
} // namespace Orvak::DataModel
