/*
 * Samples a parameter over time and presents the samples as a curve. Connect sets the source, the
 * default value and the y axis; the recorder base then works through IsRecording and Record to add
 * one value at a time. GetValue returns the history itself, so later samples show through the same
 * reference.
 */
#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"

namespace Orvak::DataModel::Objects
{
namespace
{
// A sample each 50 ms over 10000 ms makes 200 samples for the full duration.
constexpr int kCurveRefreshTimeMs = 50;
constexpr int kCurveDurationMs = 10000;
} // namespace

CCurveFromParamOverTime::CCurveFromParamOverTime(ISource* source, System::ITimerProvider* timerProvider)
    : CHistoryRecorder(timerProvider, kCurveRefreshTimeMs), m_source(nullptr), m_info("", "")
{
    if (source != nullptr)
        Connect(*source);
    Start(m_history, m_info.GetXInfo(), kCurveDurationMs);
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    // Must come before m_history is destroyed, because Record writes into it.
    StopTicks();
    Disconnect();
}

void CCurveFromParamOverTime::Disconnect()
{
    m_source = nullptr;
    m_history.SetDefaultValue(0.0f);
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

void CCurveFromParamOverTime::Connect(ISource& source)
{
    Disconnect();
    m_source = &source;
    const IConstParamInfo& description = static_cast<const ISource&>(source).GetInfo();
    m_history.SetDefaultValue(description.GetDefault());
    // Only y follows the parameter; x is time and is handed to the recorder by the constructor.
    m_info.SetYInfo(description);
}

bool CCurveFromParamOverTime::IsRecording() const
{
    return m_source != nullptr;
}

void CCurveFromParamOverTime::Record(float time)
{
    // Needs a connected source: the pointer is not checked here, and IsRecording reports whether
    // it is set.
    m_history.AddValue(time, m_source->GetValue());
}
} // namespace Orvak::DataModel::Objects
