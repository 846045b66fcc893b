#pragma once

#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureObjectEvents.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/System/CPreciseCPUWatch.h"

namespace Orvak::Math
{
class ISweptHistory;
}

namespace Orvak::System
{
class ITimerProvider;
}

namespace Orvak::DataModel::Objects
{
// The timing of the objects that record a source over time into a history: the tick registered
// with a timer provider, the sampling period, the length kept, the pause and the clock. On every
// tick, while running and recording, the class built on it records one sample at the time elapsed
// since the clock started, then value-changed fires. Such an object is never captured.
//
// Everything runs in the timer provider's thread. Nothing is locked.
class CHistoryRecorder : public CCaptureObjectEvents, public virtual Core::IRefreshTime
{
public:
    CHistoryRecorder(const CHistoryRecorder&) = delete;
    CHistoryRecorder& operator=(const CHistoryRecorder&) = delete;
    ~CHistoryRecorder() override;

    // Samples every ms milliseconds (1 ms for anything below 2) and empties the history.
    void SetRefreshTime(int ms) override;
    // The period kept, in whole milliseconds.
    [[nodiscard]] int GetRefreshTime() const override;
    // Keeps ms milliseconds of history (a negative length counts as 0): sizes and empties the
    // history and gives the time axis the range -ms/1000 to 0.
    void SetDuration(int ms);
    // A paused recorder takes no samples while its clock goes on, so resuming draws a straight
    // segment across the pause. No event.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const;
    // The tick: one sample, then value-changed.
    void OnTimer();

protected:
    // Running, period refreshTimeMs, no length and no history yet, nothing registered and the clock
    // not started: the class built on it calls Start.
    CHistoryRecorder(System::ITimerProvider* timerProvider, int refreshTimeMs);

    // Records into that history and keeps that time axis from now on: sets the period kept and the
    // length (SetRefreshTime, SetDuration), then starts the clock. Once, from the constructor of the
    // class built on this one.
    void Start(Math::ISweptHistory& history, CParamInfo& timeAxis, int durationMs);
    // Ends the tick's registration: the first thing a destructor does, so that no tick runs once
    // destruction has begun.
    void StopTicks();

    // Whether a source is there to sample.
    [[nodiscard]] virtual bool IsRecording() const = 0;
    // One sample of the source at time (seconds); the history refuses one no later than its newest.
    virtual void Record(float time) = 0;
    // Runs at the end of SetDuration.
    virtual void OnDurationChanged();

private:
    System::ITimerProvider* m_timerProvider;
    Math::ISweptHistory* m_history;
    CParamInfo* m_timeAxis;
    Core::TCommand<CHistoryRecorder> m_tickCommand;
    float m_refreshPeriod;
    // The length stored in the history, in seconds.
    float m_duration;
    bool m_running;
    System::CPreciseCPUWatch m_clock;
};
} // namespace Orvak::DataModel::Objects
