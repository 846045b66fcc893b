/*
 * Holds each parameter's value in an atomic and fires its events in the thread that made the
 * change. The constructor gives every object its description, which SetValue needs for the range.
 */
#include "Host/CHostParameters.h"

#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <cmath>

namespace Host
{
void CHostParameter::Describe(Orvak::DataModel::Objects::IConstParamInfo& info)
{
    m_info = &info;
    m_value.store(info.GetDefault(), std::memory_order_relaxed);
}

void CHostParameter::SetValue(float value)
{
    // A NaN would pass both range checks below and be stored.
    if (std::isnan(value))
        return;
    const float min = m_info->GetMin();
    const float max = m_info->GetMax();
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    // The exchange gives each setter the value it replaced, so setting the same value again stays
    // silent.
    const float old = m_value.exchange(value, std::memory_order_relaxed);
    if (old < value || old > value)
        m_valueChanged.Notify();
}

void CHostParameter::Capture()
{
    // Captures are not counted: a second one fires nothing, and a single Release ends them.
    if (!m_captured.exchange(true))
        m_captureStarted.Notify();
}

void CHostParameter::Release()
{
    if (m_captured.exchange(false))
        m_captureReleased.Notify();
}

CHostParameters::CHostParameters(Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstParamInfo>& infos)
    : m_count(infos.GetCount() > 0 ? infos.GetCount() : 0), m_params(new CHostParameter[static_cast<size_t>(m_count)])
{
    for (int i = 0; i < m_count; ++i)
        m_params[i].Describe(infos.GetItem(i));
}
} // namespace Host
