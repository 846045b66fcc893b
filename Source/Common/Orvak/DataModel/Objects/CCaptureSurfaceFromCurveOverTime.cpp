/*
 * Collects clones of a curve over time and presents them as a surface. Connect sets the source,
 * the constant shown outside the samples and two of the axes; the recorder base then works through
 * IsRecording and Record to add curves. Disconnect stops the supply but leaves the history in
 * place.
 */
#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"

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
    : CHistoryRecorder(timerProvider, kSurfaceRefreshTimeMs), m_source(nullptr), m_info("", "")
{
    if (source != nullptr)
        Connect(*source);
    // Runs after Connect, so the source, default and axes are set when the clock starts. The x
    // axis goes to the recorder because it is time; Connect fills only y and z.
    Start(m_history, m_info.GetXInfo(), kSurfaceDurationMs);
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    // This cannot be left to the base destructor: by then m_history is destroyed and the overrides
    // of this class are no longer reached.
    StopTicks();
    Disconnect();
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    m_source = nullptr;
    m_history.SetDefaultFunction(Math::CConstantFunction(0.0f));
    m_valueChanged.Notify();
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

void CCaptureSurfaceFromCurveOverTime::Connect(ISource& source)
{
    Disconnect();
    m_source = &source;
    // The cast selects the const overload of GetInfo, so the curve's description is only read.
    const IConstCurveInfo& description = static_cast<const ISource&>(source).GetInfo();
    m_history.SetDefaultFunction(Math::CConstantFunction(description.GetYInfo().GetDefault()));
    // The axes move up by one because time takes x: a curve of gain over frequency gives frequency
    // on y and gain on z.
    m_info.SetYInfo(description.GetXInfo());
    m_info.SetZInfo(description.GetYInfo());
}

bool CCaptureSurfaceFromCurveOverTime::IsRecording() const
{
    return m_source != nullptr;
}

void CCaptureSurfaceFromCurveOverTime::Record(float time)
{
    // Needs a connected source, as the pointer is not checked here; IsRecording tells the recorder
    // whether there is one.
    m_history.AddCurve(time, m_source->GetValue());
}

void CCaptureSurfaceFromCurveOverTime::OnDurationChanged()
{
    m_valueChanged.Notify();
}
} // namespace Orvak::DataModel::Objects
