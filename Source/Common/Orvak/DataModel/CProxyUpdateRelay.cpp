#include "Orvak/DataModel/CProxyUpdateRelay.h"

#include "Orvak/System/IThreadInvoker.h"

namespace Orvak::DataModel
{
CProxyUpdateRelay::CProxyUpdateRelay(ITarget* target, System::IThreadInvoker* proxyThread)
    : m_target(target), m_proxyThread(proxyThread)
{
}

// One post of an update: it holds the relay until the proxy's thread deletes it, run or not.
class CProxyUpdateRelay::CPost final : public Core::ICommand
{
public:
    CPost(CProxyUpdateRelay& relay, Run run) : m_relay(relay), m_run(run) {}
    CPost(const CPost&) = delete;
    CPost& operator=(const CPost&) = delete;
    ~CPost() override { m_relay.Release(); }
    void Execute() override { (m_relay.*m_run)(); }

private:
    CProxyUpdateRelay& m_relay;
    Run m_run;
};

void CProxyUpdateRelay::Post(Run run)
{
    m_holds.fetch_add(1);
    // Owned by the thread from here on, which deletes it even when it refuses or drops it.
    m_proxyThread->Post(new CPost(*this, run), true);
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
