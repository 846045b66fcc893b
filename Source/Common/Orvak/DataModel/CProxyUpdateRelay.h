#pragma once

#include "Orvak/Core/TCommand.h"

#include <atomic>

namespace Orvak::System
{
class IThreadInvoker;
}

namespace Orvak::DataModel
{
// Carries a multi-thread proxy's updates to the proxy's thread. The two update commands are posted
// without ownership and allocate nothing per post; they live in this relay, which outlives the proxy
// for as long as a post is queued, so that an update queued for a proxy that has been destroyed
// since finds no target and does nothing (the last one frees the relay).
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
    void PostUpdate() { Post(m_update); }
    void PostCaptureState() { Post(m_captureState); }
    // On the proxy's thread, once nothing can post any more: forgets the target and gives up the
    // target's hold on the relay, which frees itself once no post is queued.
    void Detach();

private:
    ~CProxyUpdateRelay() = default;
    void Post(Core::ICommand& command);
    void RunUpdate();
    void RunCaptureState();
    void Release();

    ITarget* m_target;
    System::IThreadInvoker* m_proxyThread;
    // The target's hold and one per queued post.
    std::atomic<int> m_holds{1};
    Core::TCommand<CProxyUpdateRelay> m_update{this, &CProxyUpdateRelay::RunUpdate};
    Core::TCommand<CProxyUpdateRelay> m_captureState{this, &CProxyUpdateRelay::RunCaptureState};
};
} // namespace Orvak::DataModel
