/*
 * Joins a message loop that keeps time to a timer that carries its ticks over to the invoker;
 * timer calls go to m_timer, and the enabled state decides whether m_loop runs.
 */
#include "Orvak/System/CThreadedTimer.h"

namespace Orvak::System
{
CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : m_timer(&m_loop, invoker), m_enabled(enabled)
{
    if (m_enabled)
        m_loop.Start();
}

// Reverse declaration order destroys m_timer before m_loop, which it uses.
CThreadedTimer::~CThreadedTimer() = default;

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command)
{
    m_timer.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    m_timer.RemoveTimer(command, deleteCommand);
}

void CThreadedTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_enabled)
        m_loop.Start();
    else
        m_loop.Stop();
    m_enabledChanged.Notify();
}

bool CThreadedTimer::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CThreadedTimer::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}
} // namespace Orvak::System
