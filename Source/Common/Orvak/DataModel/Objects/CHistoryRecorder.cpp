/*
 * Drives the sampling of a source into a history supplied by the class built on this one. Start
 * has to run before SetRefreshTime or SetDuration is used, because the history and time axis
 * pointers are null until then. Each timer tick goes through OnTimer to Record and on to the
 * listeners, while both setters size the history from the length and the period together.
 */
#include "Orvak/DataModel/Objects/CHistoryRecorder.h"

#include "Orvak/DataModel/Objects/HistoryTiming.h"
#include "Orvak/Math/ISweptHistory.h"

namespace Orvak::DataModel::Objects
{
CHistoryRecorder::CHistoryRecorder(System::ITimerProvider* timerProvider, int refreshTimeMs)
    : m_timerProvider(timerProvider),
      m_history(nullptr),
      m_timeAxis(nullptr),
      m_tickCommand(this, &CHistoryRecorder::OnTimer),
      m_refreshPeriod(static_cast<float>(refreshTimeMs)),
      m_duration(0.0f),
      m_running(true)
{
}

CHistoryRecorder::~CHistoryRecorder() = default;

void CHistoryRecorder::SetRefreshTime(int ms)
{
    // The period is stored first, since the schedule and the point count are both derived from it.
    m_refreshPeriod = HistoryTiming::PeriodOf(ms);
    HistoryTiming::Schedule(m_timerProvider, m_tickCommand, m_refreshPeriod);
    m_history->SetSize(HistoryTiming::PointsForWholeMilliseconds(m_duration, m_refreshPeriod));
}

int CHistoryRecorder::GetRefreshTime() const
{
    return static_cast<int>(m_refreshPeriod);
}

void CHistoryRecorder::SetDuration(int ms)
{
    m_duration = HistoryTiming::SecondsOf(ms);
    m_history->SetDuration(m_duration);
    m_history->SetSize(HistoryTiming::PointsFor(m_duration, m_refreshPeriod));
    m_timeAxis->SetInfo(HistoryTiming::TimeAxis(m_duration));
    OnDurationChanged();
}

void CHistoryRecorder::SetPaused(bool paused)
{
    m_running = !paused;
}

bool CHistoryRecorder::IsPaused() const
{
    return !m_running;
}

void CHistoryRecorder::OnTimer()
{
    // A paused tick, or one without a source, leaves before the clock is read and notifies nobody.
    if (!m_running || !IsRecording())
        return;
    // A sample no later than the newest one is refused by the history; the tick still notifies.
    Record(HistoryTiming::SampleTime(m_clock));
    m_valueChanged.Notify();
}

void CHistoryRecorder::Start(Math::ISweptHistory& history, CParamInfo& timeAxis, int durationMs)
{
    m_history = &history;
    m_timeAxis = &timeAxis;
    // The length is still 0 here, so the history gets its real size from SetDuration: 10000 ms at
    // a period of 50 ms make 200 samples.
    SetRefreshTime(static_cast<int>(m_refreshPeriod));
    SetDuration(durationMs);
    m_clock.Start();
}

void CHistoryRecorder::OnDurationChanged()
{
}

void CHistoryRecorder::StopTicks()
{
    HistoryTiming::Unschedule(m_timerProvider, m_tickCommand);
}
} // namespace Orvak::DataModel::Objects
