/*
 * Attaches the log to its parameter on construction and detaches it on destruction, so the
 * parameter has to outlive the log.
 */
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"

#include <cmath>

namespace OrvakTest
{
CParamLog::CParamLog(Orvak::DataModel::Objects::CCaptureParam& param) : m_param(param)
{
    m_param.GetCaptureEventProvider().AddListener(m_captureListener);
    m_param.GetReleaseEventProvider().AddListener(m_releaseListener);
    m_param.GetValueChangedEventProvider().AddListener(m_valueListener);
}

CParamLog::~CParamLog()
{
    m_param.GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_param.GetReleaseEventProvider().RemoveListener(m_releaseListener);
    m_param.GetValueChangedEventProvider().RemoveListener(m_valueListener);
}

void CParamLog::OnValue()
{
    // Rounding rather than truncating keeps small float errors out of the text: 0.25 becomes "250"
    // even if the product falls just below 250.
    m_entries.push_back(std::to_string(std::lround(m_param.GetValue() * 1000.0F)));
}
} // namespace OrvakTest
