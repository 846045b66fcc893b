/*
 * Stores a float clamped to its description's range and reports it in two stages: value-changed
 * for a real change, then value-set for every call that the parameter survives.
 */
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include "Orvak/DataModel/CValueTelling.h"

namespace Orvak::DataModel::Objects
{
CCaptureParam::CCaptureParam() : m_value(0.0f) {}

CCaptureParam::~CCaptureParam() = default;

Core::IEventProvider& CCaptureParam::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

float CCaptureParam::GetValue() const
{
    return m_value;
}

const CParamInfo& CCaptureParam::GetInfo() const
{
    return m_info;
}

CParamInfo& CCaptureParam::GetInfo()
{
    return m_info;
}

void CCaptureParam::SetValue(float value)
{
    const float min = m_info.GetMin();
    if (value < min)
        value = min;
    const float max = m_info.GetMax();
    // Written as a negation to catch NaN, which passes the min test untouched: with range 0 to 1,
    // both 1.5 and NaN become 1.
    if (!(value <= max))
        value = max;
    // Compares the clamped value: with 1 stored and a maximum of 1, setting 5 skips this block and
    // fires value-set alone.
    if (value < m_value || value > m_value)
    {
        m_value = value;
        // Created before notifying, since the lifeline member itself may be gone afterwards.
        const Core::CLifeline::CWatch param(m_lifeline);
        {
            // The inner scope ends this object before value-set is fired.
            const CValueTelling telling;
            m_valueChanged.Notify();
        }
        if (!param.IsAlive())
            return;
    }
    m_valueSet.Notify();
}

void CCaptureParam::Capture()
{
    m_capture.Capture();
}

void CCaptureParam::Release()
{
    m_capture.Release();
}

Core::IEventProvider& CCaptureParam::GetCaptureEventProvider()
{
    return m_capture.GetCaptureEventProvider();
}

Core::IEventProvider& CCaptureParam::GetReleaseEventProvider()
{
    return m_capture.GetReleaseEventProvider();
}

bool CCaptureParam::IsCaptured() const
{
    return m_capture.IsCaptured();
}

Core::IEventProvider& CCaptureParam::GetValueSetEventProvider()
{
    return m_valueSet;
}
} // namespace Orvak::DataModel::Objects
