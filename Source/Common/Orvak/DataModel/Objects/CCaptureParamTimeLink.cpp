/*
 * Computes the glide of a target parameter towards a source's value. BeginTransition fixes the
 * start and end values once, and StepTransition interpolates between them for a given fraction, so
 * later source changes do not affect a running glide.
 */
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"

#include "Orvak/DataModel/CLinkWrite.h"

namespace Orvak::DataModel::Objects
{
CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timerProvider, CaptureParamSource* source,
                                             CaptureParamTarget* target)
    : TCaptureObjectTimeLink(timerProvider, source, target), m_startValue(0.0f), m_endValue(0.0f)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::BeginTransition()
{
    if (m_target == nullptr || m_source == nullptr)
        return false;
    m_startValue = m_target->GetValue();
    float end = m_source->GetValue();
    const IConstParamInfo& range = m_target->GetInfo();
    // Written as a negation so that NaN, which fails every comparison, also ends at the maximum.
    if (!(end <= range.GetMax()))
        end = range.GetMax();
    if (end < range.GetMin())
        end = range.GetMin();
    m_endValue = end;
    return m_endValue != m_startValue;
}

bool CCaptureParamTimeLink::StepTransition(double fraction)
{
    if (m_target == nullptr)
        return true;
    // The step that writes the end value still returns true; the following one stops here.
    if (m_target->GetValue() == m_endValue)
        return false;
    // start + fraction·(end − start) need not land on the end itself at fraction 1.
    const float value = fraction >= 1.0
                            ? m_endValue
                            : m_startValue + static_cast<float>(fraction) * (m_endValue - m_startValue);
    const CLinkWrite write(dynamic_cast<const void*>(this), IsInItem());
    // Gliding from 2 to 10, a fraction of 0.25 writes 2 + 0.25 * 8 = 4.
    m_target->SetValue(value);
    return true;
}
} // namespace Orvak::DataModel::Objects
