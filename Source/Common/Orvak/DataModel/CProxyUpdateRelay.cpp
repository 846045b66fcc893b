#include "Orvak/DataModel/CProxyUpdateRelay.h"

#include "Orvak/System/IThreadInvoker.h"

namespace Orvak::DataModel
{
CProxyUpdateRelay::CProxyUpdateRelay(ITarget* target, System::IThreadInvoker* proxyThread)
    : m_target(target), m_proxyThread(proxyThread)
{
}

void CProxyUpdateRelay::Post(Core::ICommand& command)
{
    m_holds.fetch_add(1);
    if (!m_proxyThread->Post(&command, false))
        Release();
}

// The target is read and cleared only on the proxy's thread, where the posts run too.
void CProxyUpdateRelay::RunUpdate()
{
    if (m_target != nullptr)
        m_target->UpdateValue();
    Release();
}

void CProxyUpdateRelay::RunCaptureState()
{
    if (m_target != nullptr)
        m_target->UpdateCaptureState();
    Release();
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
