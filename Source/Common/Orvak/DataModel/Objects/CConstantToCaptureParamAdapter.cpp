/*
 * Presents a constant as a read-only parameter. The value comes from the held constant at each
 * read, while the description, events and capture mark belong to the adapter. The constructor puts
 * a zero in place of a null constant, so GetValue needs no check.
 */
#include "Orvak/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include "Orvak/Math/CConstant.h"

namespace Orvak::DataModel::Objects
{
// The owned argument applies only to a constant passed in. The substitute is created here and must
// be owned, so (nullptr, 0) still deletes its zero.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, int owned)
    : m_constant(constant ? constant : new Math::CConstant(0.0f), constant ? owned : 1)
{
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() = default;

Core::IEventProvider& CConstantToCaptureParamAdapter::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

float CConstantToCaptureParamAdapter::GetValue() const
{
    // A lent constant is dereferenced on each read, so it must outlive the last one.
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
    return m_capture.GetCaptureEventProvider();
}

Core::IEventProvider& CConstantToCaptureParamAdapter::GetReleaseEventProvider()
{
    return m_capture.GetReleaseEventProvider();
}

bool CConstantToCaptureParamAdapter::IsCaptured() const
{
    return m_capture.IsCaptured();
}
} // namespace Orvak::DataModel::Objects
