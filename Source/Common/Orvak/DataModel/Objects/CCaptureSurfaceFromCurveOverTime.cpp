#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include "Orvak/DataModel/Objects/HistoryTiming.h"
#include "Orvak/Math/CConstantFunction.h"

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr int kSurfaceRefreshTimeMs = 100;
constexpr int kSurfaceDurationMs = 10000;
} // namespace

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(ISource* source,
                                                                   System::ITimerProvider* timerProvider)
    : m_source(nullptr),
      m_timerProvider(timerProvider),
      m_tickCommand(this, &CCaptureSurfaceFromCurveOverTime::OnTimer),
      m_info("", ""),
      m_refreshPeriod(static_cast<float>(kSurfaceRefreshTimeMs)),
      m_duration(0.0f),
      m_running(true)
{
    if (source != nullptr)
        Connect(*source);
    SetRefreshTime(kSurfaceRefreshTimeMs);
    SetDuration(kSurfaceDurationMs);
    m_clock.Start();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    HistoryTiming::Unschedule(m_timerProvider, m_tickCommand);
    Disconnect();
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    m_source = nullptr;
    m_history.SetDefaultFunction(Math::CConstantFunction(0.0f));
    m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int ms)
{
    m_refreshPeriod = HistoryTiming::PeriodOf(ms);
    HistoryTiming::Schedule(m_timerProvider, m_tickCommand, m_refreshPeriod);
    m_history.SetSize(HistoryTiming::PointsForWholeMilliseconds(m_duration, m_refreshPeriod));
}

int CCaptureSurfaceFromCurveOverTime::GetRefreshTime() const
{
    return static_cast<int>(m_refreshPeriod);
}

const CSurfaceInfo& CCaptureSurfaceFromCurveOverTime::GetInfo() const
{
    return m_info;
}

CSurfaceInfo& CCaptureSurfaceFromCurveOverTime::GetInfo()
{
    return m_info;
}

const Math::IBinaryFunction& CCaptureSurfaceFromCurveOverTime::GetValue() const
{
    return m_history;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CCaptureSurfaceFromCurveOverTime::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CCaptureSurfaceFromCurveOverTime::IsCaptured() const
{
    return false;
}

void CCaptureSurfaceFromCurveOverTime::Connect(ISource& source)
{
    Disconnect();
    m_source = &source;
    const IConstCurveInfo& description = static_cast<const ISource&>(source).GetInfo();
    m_history.SetDefaultFunction(Math::CConstantFunction(description.GetYInfo().GetDefault()));
    m_info.SetYInfo(description.GetXInfo());
    m_info.SetZInfo(description.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int ms)
{
    m_duration = HistoryTiming::SecondsOf(ms);
    m_history.SetDuration(m_duration);
    m_history.SetSize(HistoryTiming::PointsFor(m_duration, m_refreshPeriod));
    m_info.SetXInfo(HistoryTiming::TimeAxis(m_duration));
    m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetPaused(bool paused)
{
    m_running = !paused;
}

bool CCaptureSurfaceFromCurveOverTime::IsPaused() const
{
    return !m_running;
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!m_running || m_source == nullptr)
        return;
    // A curve no later than the newest one is refused by the history; the tick still notifies.
    m_history.AddCurve(HistoryTiming::SampleTime(m_clock), m_source->GetValue());
    m_valueChanged.Notify();
}
} // namespace Orvak::DataModel::Objects
