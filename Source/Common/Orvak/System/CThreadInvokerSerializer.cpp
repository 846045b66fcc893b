/*
 * Posted commands gather in a queue guarded by m_queueLock, and the provider's timer, whose
 * command is this object itself, calls Execute to run them one by one. m_executionLock spans a
 * whole tick; Execute and Clear both take it before m_queueLock, an order that must hold to rule
 * out deadlock. Commands run with m_queueLock free, so other threads can post meanwhile.
 */
#include "Orvak/System/CThreadInvokerSerializer.h"

#include "Orvak/Core/CAutoLock.h"

namespace Orvak::System
{
using Core::CAutoLock;
using Core::ICommand;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider,
                                                   int refreshPeriodMs)
    : m_timerProvider(timerProvider), m_target(target), m_refreshPeriodMs(refreshPeriodMs)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    Clear();
}

bool CThreadInvokerSerializer::InvokeAndWait(ICommand* command, bool deleteAfterRun)
{
    if (m_target != nullptr)
        return m_target->InvokeAndWait(command, deleteAfterRun);
    if (deleteAfterRun)
        delete command;
    return false;
}

bool CThreadInvokerSerializer::Post(ICommand* command, bool deleteAfterRun)
{
    CAutoLock guard(m_queueLock);
    m_queue.emplace_back(command, deleteAfterRun ? 1 : 0);
    return true;
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_refreshPeriodMs)
        return;
    m_refreshPeriodMs = milliseconds;
    if (m_started)
    {
        m_started = false;
        RemoveOwnTimer();
        m_started = true;
        AddOwnTimer();
    }
}

int CThreadInvokerSerializer::GetRefreshTime() const
{
    return m_refreshPeriodMs;
}

void CThreadInvokerSerializer::Execute()
{
    CAutoLock execution(m_executionLock);
    // Checked again before each command, so one that calls Stop leaves the rest queued.
    while (m_started)
    {
        std::list<Core::TOwnership<ICommand>> taken;
        {
            CAutoLock guard(m_queueLock);
            if (m_queue.empty())
                break;
            // Splicing moves the list node with its ownership, so an owned command is deleted when
            // taken goes out of scope, after it ran and outside m_queueLock.
            taken.splice(taken.end(), m_queue, m_queue.begin());
        }
        if (ICommand* command = taken.front().GetObject())
            command->Execute();
    }
}

void CThreadInvokerSerializer::Start()
{
    // A second registration would outlive Stop on a provider that keeps one timer per call.
    if (m_started)
        return;
    m_started = true;
    AddOwnTimer();
}

void CThreadInvokerSerializer::Stop()
{
    m_started = false;
    RemoveOwnTimer();
}

void CThreadInvokerSerializer::Clear()
{
    // Declared before the locks, so it is destroyed after both are released and command
    // destructors run without them.
    std::list<Core::TOwnership<ICommand>> dropped;
    CAutoLock execution(m_executionLock);
    {
        CAutoLock guard(m_queueLock);
        dropped.swap(m_queue);
    }
}

void CThreadInvokerSerializer::AddOwnTimer()
{
    if (m_timerProvider != nullptr)
        m_timerProvider->AddTimer(m_refreshPeriodMs, OwnCommand());
}

void CThreadInvokerSerializer::RemoveOwnTimer()
{
    if (m_timerProvider == nullptr)
        return;
    ICommand* own = OwnCommand();
    // The false keeps the provider from deleting this object.
    m_timerProvider->RemoveTimer(own, false);
}
} // namespace Orvak::System
