#include "Orvak/DataModel/CProxyUpdateRelay.h"

#include "Orvak/System/IThreadInvoker.h"

namespace Orvak::DataModel
{
CProxyUpdateRelay::CProxyUpdateRelay(ITarget* target, System::IThreadInvoker* proxyThread)
    : m_target(target), m_proxyThread(proxyThread)
{
}

// One post's hold on the relay, given back when the invoker deletes it: after running it, or on
// dropping it unrun.
class CProxyUpdateRelay::CPost final : public Core::ICommand
{
public:
    CPost(CProxyUpdateRelay* relay, void (CProxyUpdateRelay::*run)()) : m_relay(relay), m_run(run)
    {
        m_relay->m_holds.fetch_add(1);
    }
    ~CPost() override { m_relay->Release(); }
    CPost(const CPost&) = delete;
    CPost& operator=(const CPost&) = delete;

    void Execute() override { (m_relay->*m_run)(); }

private:
    CProxyUpdateRelay* m_relay;
    void (CProxyUpdateRelay::*m_run)();
};

void CProxyUpdateRelay::Post(void (CProxyUpdateRelay::*run)())
{
    // The invoker owns the post from here on, refused or not.
    m_proxyThread->Post(new CPost(this, run), true);
}

// The target is read and cleared only on the proxy's thread, where the posts run too.
void CProxyUpdateRelay::RunUpdate()
{
    if (m_target != nullptr)
        m_target->UpdateValue();
}

void CProxyUpdateRelay::RunCaptureState()
{
    if (m_target != nullptr)
        m_target->UpdateCaptureState();
}

void CProxyUpdateRelay::Detach()
{
    m_target = nullptr;
    Release();
}

void CProxyUpdateRelay::Release()
{
    if (m_holds.fetch_sub(1) == 1)
        delete this;
}
} // namespace Orvak::DataModel
