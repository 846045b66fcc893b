#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/Objects/CCaptureObjectEvents.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Objects
{
// A read-only curve model object: a function of one variable with its description. It fires none
// of its events itself; the classes built on it (the writable curve, formula objects) change the
// value, the capture mark and notify.
class CConstCaptureCurve : public CCaptureObjectEvents,
                           public virtual TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // With owned 1 the object deletes the function; any other value lends it. A null function
    // gives an owned identity, so a new curve is y = x. The description starts with empty names and
    // axes.
    CConstCaptureCurve(const Math::IFunction* value, int owned);
    CConstCaptureCurve(const CConstCaptureCurve&) = delete;
    CConstCaptureCurve& operator=(const CConstCaptureCurve&) = delete;
    // The listeners are not deleted.
    ~CConstCaptureCurve() override;

    [[nodiscard]] const Math::IFunction& GetValue() const override;
    [[nodiscard]] const CCurveInfo& GetInfo() const override;
    CCurveInfo& GetInfo() override;

protected:
    CCurveInfo m_info;
    // Never null.
    Core::TOwnershipWithClone<const Math::IFunction> m_value;
};

// The writable curve. Its value is always a private clone: the caller may destroy the function it
// passed right after SetValue.
class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // The identity.
    CCaptureCurve();
    ~CCaptureCurve() override;

    // Replaces the curve with a clone of the function and notifies on every call: functions are not
    // compared. The object's own value may be passed back.
    void SetValue(const Math::IFunction& value) override;
    void Capture() override;
    void Release() override;
};
} // namespace Orvak::DataModel::Objects
