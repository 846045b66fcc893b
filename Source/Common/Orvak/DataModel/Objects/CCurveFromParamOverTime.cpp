#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"

#include "Orvak/DataModel/Objects/HistoryTiming.h"

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr int kCurveRefreshTimeMs = 50;
constexpr int kCurveDurationMs = 10000;
} // namespace

CCurveFromParamOverTime::CCurveFromParamOverTime(ISource* source, System::ITimerProvider* timerProvider)
    : m_source(nullptr),
      m_timerProvider(timerProvider),
      m_tickCommand(this, &CCurveFromParamOverTime::OnTimer),
      m_info("", ""),
      m_refreshPeriod(static_cast<float>(kCurveRefreshTimeMs)),
      m_duration(0.0f),
      m_running(true)
{
    if (source != nullptr)
        Connect(*source);
    SetRefreshTime(kCurveRefreshTimeMs);
    SetDuration(kCurveDurationMs);
    m_clock.Start();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    HistoryTiming::Unschedule(m_timerProvider, m_tickCommand);
    ClearSource();
}

void CCurveFromParamOverTime::Disconnect()
{
    ClearSource();
}

void CCurveFromParamOverTime::SetRefreshTime(int ms)
{
    m_refreshPeriod = HistoryTiming::PeriodOf(ms);
    HistoryTiming::Schedule(m_timerProvider, m_tickCommand, m_refreshPeriod);
    m_history.SetSize(HistoryTiming::PointsForWholeMilliseconds(m_duration, m_refreshPeriod));
}

int CCurveFromParamOverTime::GetRefreshTime() const
{
    return static_cast<int>(m_refreshPeriod);
}

const CCurveInfo& CCurveFromParamOverTime::GetInfo() const
{
    return m_info;
}

CCurveInfo& CCurveFromParamOverTime::GetInfo()
{
    return m_info;
}

const Math::IFunction& CCurveFromParamOverTime::GetValue() const
{
    return m_history;
}

Core::IEventProvider& CCurveFromParamOverTime::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

Core::IEventProvider& CCurveFromParamOverTime::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CCurveFromParamOverTime::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CCurveFromParamOverTime::IsCaptured() const
{
    return false;
}

void CCurveFromParamOverTime::Connect(ISource& source)
{
    ClearSource();
    m_source = &source;
    const IConstParamInfo& description = static_cast<const ISource&>(source).GetInfo();
    m_history.SetDefaultValue(description.GetDefault());
    m_info.SetYInfo(description);
}

void CCurveFromParamOverTime::SetDuration(int ms)
{
    m_duration = HistoryTiming::SecondsOf(ms);
    m_history.SetDuration(m_duration);
    m_history.SetSize(HistoryTiming::PointsFor(m_duration, m_refreshPeriod));
    m_info.SetXInfo(HistoryTiming::TimeAxis(m_duration));
}

void CCurveFromParamOverTime::SetPaused(bool paused)
{
    m_running = !paused;
}

bool CCurveFromParamOverTime::IsPaused() const
{
    return !m_running;
}

void CCurveFromParamOverTime::OnTimer()
{
    if (!m_running || m_source == nullptr)
        return;
    // A sample no later than the newest one is refused by the history; the tick still notifies.
    m_history.AddValue(HistoryTiming::SampleTime(m_clock), m_source->GetValue());
    m_valueChanged.Notify();
}

void CCurveFromParamOverTime::ClearSource()
{
    m_source = nullptr;
    m_history.SetDefaultValue(0.0f);
}
} // namespace Orvak::DataModel::Objects
