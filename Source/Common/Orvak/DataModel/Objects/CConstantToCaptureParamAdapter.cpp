#include "Orvak/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include "Orvak/Math/CConstant.h"

namespace Orvak::DataModel::Objects
{
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, int owned)
    : m_constant(constant ? constant : new Math::CConstant(0.0f), constant ? owned : 1), m_captured(false)
{
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() = default;

Core::IEventProvider& CConstantToCaptureParamAdapter::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

float CConstantToCaptureParamAdapter::GetValue() const
{
    return m_constant.GetObject()->GetValue();
}

const CParamInfo& CConstantToCaptureParamAdapter::GetInfo() const
{
    return m_info;
}

CParamInfo& CConstantToCaptureParamAdapter::GetInfo()
{
    return m_info;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CConstantToCaptureParamAdapter::IsCaptured() const
{
    return m_captured;
}
} // namespace Orvak::DataModel::Objects
