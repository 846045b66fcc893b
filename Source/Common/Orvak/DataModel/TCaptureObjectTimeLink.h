#pragma once

#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"
#include "Orvak/System/CPreciseCPUWatch.h"
#include "Orvak/System/ITimerProvider.h"

namespace Orvak::DataModel
{
// A link that does not copy the source's value at once: each change of the source starts a
// transition in which the target glides in a straight line from its current value to the source's
// over a fixed duration (250 ms unless set), one step per timer tick (every 50 ms unless set). A new
// change during a transition starts again from where the target is, with the full duration.
//
// The tick is registered with the timer provider for the whole life of the link, whether or not a
// transition runs; an idle tick only tests a flag. Ticks look neither at the enabled nor at the
// paused flag: a transition that started goes on to its end.
//
// Capture: the target is captured with the source at once, but released only when the running
// transition ends, so that it stays held while it still moves; released while no transition runs,
// it is released at once. Only a hold the link took itself is ever released.
//
// No lock: source events arrive in the thread that changes the source, ticks (and with them every
// write to the target) in the timer provider's thread; both are the editor's thread in practice.
template <class Source, class Target>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<Source, Target>, public virtual Core::IRefreshTime
{
public:
    // Disabled, like every link. A null timer provider gives a link whose transitions only move
    // with a duration of 0 or less.
    TCaptureObjectTimeLink(System::ITimerProvider* timerProvider, Source* source, Target* target);
    // Removes the tick from the timer provider (the provider never owns it), then the link part.
    ~TCaptureObjectTimeLink() override;

    // Re-registers the tick with the new period, unless it is the stored one. A period of 0 or
    // less reaches the timer provider as it is.
    void SetRefreshTime(int milliseconds) override;
    [[nodiscard]] int GetRefreshTime() const override;
    // The length of the transitions started from now on; 0 or less moves the target within the
    // source's change.
    virtual void SetDuration(int milliseconds);

    [[nodiscard]] bool IsInTransition() const { return m_inTransition; }

protected:
    // Records where the transition starts and ends; answers whether there is anything to move.
    virtual bool BeginTransition() = 0;
    // Moves the target to the given fraction (0 to 1) of the way; answers whether to go on.
    virtual bool StepTransition(double fraction) = 0;

    // Starts a transition toward the source's value.
    void Synchronize() override;
    // Takes the hold as every link does; a release still pending is called off.
    void OnSourceCaptureStarted() override;
    // Marks the release pending until the running transition ends.
    void OnSourceCaptureReleased() override;

private:
    void OnTick();
    void EndTransition();
    void RegisterTick();
    void UnregisterTick();

    System::CPreciseCPUWatch m_stopwatch;
    bool m_inTransition;
    bool m_releasePending;
    System::ITimerProvider* m_timerProvider;
    double m_duration;
    int m_refreshTime;
    Core::TCommand<TCaptureObjectTimeLink> m_tickCommand;
    // Counts the transitions started, so that a tick can tell that its step started a new one.
    unsigned m_transitionCount;
};

extern template class TCaptureObjectTimeLink<CaptureParamSource, CaptureParamTarget>;
} // namespace Orvak::DataModel
