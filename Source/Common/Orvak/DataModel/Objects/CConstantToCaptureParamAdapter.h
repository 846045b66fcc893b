#pragma once

#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/Math/IConstant.h"

namespace Orvak::DataModel::Objects
{
// A read-only parameter whose value is that of a constant, read on every call: nothing is cached,
// so a constant that changes shows at once. The adapter itself never captures and fires none of its
// events; the classes built on it (formula objects) do. Its owner fills the description in place.
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<float, IConstParamInfo>
{
public:
    // With owned 1 the adapter deletes the constant; any other value lends it. A null constant gives
    // an owned constant 0. The description starts empty (continuous, range and default 0).
    CConstantToCaptureParamAdapter(const Math::IConstant* constant, int owned);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;
    // The listeners are not deleted.
    ~CConstantToCaptureParamAdapter() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] const CParamInfo& GetInfo() const override;
    CParamInfo& GetInfo() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    CParamInfo m_info;
    // Never null.
    Core::TOwnershipWithClone<const Math::IConstant> m_constant;
    Core::CEventProvider m_valueChanged;
    // Captured and released only by the classes built on this one.
    Core::CCapture m_capture;
};
} // namespace Orvak::DataModel::Objects
