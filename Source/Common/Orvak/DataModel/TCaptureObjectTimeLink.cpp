/*
 * Moves the target to the source's value over a set time instead of at once. Synchronize starts a
 * transition, and a periodic timer tick, registered for the link's whole life, turns the elapsed
 * time into a fraction from 0 to 1 and hands it to StepTransition. A release by the source during
 * a transition waits for EndTransition, so the target stays captured while it moves. The timer
 * provider may be null; otherwise it must outlive the link, whose destructor unregisters the tick.
 */
#include "Orvak/DataModel/TCaptureObjectTimeLink.h"

namespace Orvak::DataModel
{
template <class Source, class Target>
TCaptureObjectTimeLink<Source, Target>::TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, Source* source,
                                                               Target* target)
    : TBaseCaptureObjectLink<Source, Target>(source, target),
      m_inTransition(false),
      m_releasePending(false),
      m_timerProvider(timerProvider),
      m_duration(250.0),
      m_refreshTime(50),
      m_tickCommand(this, &TCaptureObjectTimeLink::OnTick),
      m_transitionCount(0)
{
    UnregisterTick();
    RegisterTick();
}

template <class Source, class Target>
TCaptureObjectTimeLink<Source, Target>::~TCaptureObjectTimeLink()
{
    UnregisterTick();
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_refreshTime)
        return;
    m_refreshTime = milliseconds;
    UnregisterTick();
    RegisterTick();
}

template <class Source, class Target>
int TCaptureObjectTimeLink<Source, Target>::GetRefreshTime() const
{
    return m_refreshTime;
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::SetDuration(int milliseconds)
{
    // A running transition uses the new length at its next tick: 100 ms into 250 is 0.4, and after
    // a change to 125 the same moment counts as 0.8.
    if (milliseconds != m_duration)
        m_duration = milliseconds;
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::Synchronize()
{
    m_stopwatch.Start();
    ++m_transitionCount;
    m_inTransition = BeginTransition();
    if (!m_inTransition)
    {
        // Nothing to move: a release waiting for the end of a glide has nothing left to wait for.
        EndTransition();
        return;
    }
    // With no time to fill, the single step with fraction 1 is made here and not left to the
    // timer.
    if (m_duration <= 0.0)
        OnTick();
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::OnSourceCaptureStarted()
{
    const Core::CLifeline::CWatch link(this->m_lifeline);
    TBaseCaptureObjectLink<Source, Target>::OnSourceCaptureStarted();
    // A new capture cancels the waiting release, which would otherwise drop the hold when the
    // transition ends.
    if (link.IsAlive())
        m_releasePending = false;
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::OnSourceCaptureReleased()
{
    m_releasePending = true;
    if (!m_inTransition)
        EndTransition();
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::OnTick()
{
    if (!m_inTransition)
        return;
    double fraction = 1.0;
    if (m_duration > 0.0)
    {
        // With the default 250 ms and a tick every 50, the steps get about 0.2, 0.4, 0.6, 0.8 and
        // 1. A late tick at 275 gives 1.1 and is cut to exactly 1.0, which the comparison after
        // the step relies on.
        fraction = m_stopwatch.GetElapsedMilliseconds() / m_duration;
        if (fraction >= 1.0)
            fraction = 1.0;
    }
    if (fraction <= 0.0)
        fraction = 0.0;
    const unsigned transition = m_transitionCount;
    const Core::CLifeline::CWatch link(this->m_lifeline);
    const bool goOn = StepTransition(fraction);
    // The step's own notifications may have destroyed the link, or started a new transition: that one
    // runs on.
    if (!link.IsAlive() || transition != m_transitionCount)
        return;
    if (fraction == 1.0 || !goOn)
        EndTransition();
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::EndTransition()
{
    m_inTransition = false;
    if (!m_releasePending)
        return;
    m_releasePending = false;
    if (this->m_targetHeld && this->m_target != nullptr)
    {
        // The flags are settled before Release, which may destroy the link; nothing of it is
        // touched afterwards.
        this->m_targetHeld = false;
        this->m_target->Release();
    }
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::RegisterTick()
{
    if (m_timerProvider != nullptr)
        m_timerProvider->AddTimer(m_refreshTime, &m_tickCommand);
}

template <class Source, class Target>
void TCaptureObjectTimeLink<Source, Target>::UnregisterTick()
{
    if (m_timerProvider == nullptr)
        return;
    Core::ICommand* tick = &m_tickCommand;
    m_timerProvider->RemoveTimer(tick, false);
}

template class TCaptureObjectTimeLink<CaptureParamSource, CaptureParamTarget>;
} // namespace Orvak::DataModel
