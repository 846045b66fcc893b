#pragma once

#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Objects
{
// The writable float parameter of the model. Its owner fills the description in place through the
// non-const GetInfo; construction notifies nothing.
//
// A value is clamped when it is set, never later: a range changed afterwards leaves the stored value
// as it is until the next SetValue. The value and the capture state are independent. Not
// synchronised: one thread at a time.
class CCaptureParam : public virtual TICaptureObject<float, IConstParamInfo>
{
public:
    // The empty description (continuous, range and default 0), value 0, not captured.
    CCaptureParam();
    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;
    // The listeners are not deleted.
    ~CCaptureParam() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] const CParamInfo& GetInfo() const override;
    CParamInfo& GetInfo() override;
    // Raises the value to min, then lowers anything not at or below max to max (so NaN becomes max,
    // and with min above max every value becomes max); stores and notifies value-changed only when
    // the result is less or greater than the stored value (-0 equals +0); then notifies value-set,
    // unless a listener of the change destroyed the parameter (a link from it to the count of the
    // collection whose item holds it).
    void SetValue(float value) override;
    void Capture() override;
    void Release() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

    // Fired at the end of every SetValue, changed or not.
    Core::IEventProvider& GetValueSetEventProvider();

private:
    Core::CLifeline m_lifeline;
    CParamInfo m_info;
    float m_value;
    Core::CEventProvider m_valueChanged;
    Core::CCapture m_capture;
    Core::CEventProvider m_valueSet;
};
} // namespace Orvak::DataModel::Objects
