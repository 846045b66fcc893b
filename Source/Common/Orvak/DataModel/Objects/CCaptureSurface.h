#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/Objects/CCaptureObjectEvents.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::DataModel::Objects
{
// A read-only surface model object: a function of two variables with its description. It fires
// none of its events itself; the classes built on it (the writable surface, formula objects) change
// the value, the capture mark and notify.
class CConstCaptureSurface : public CCaptureObjectEvents,
                             public virtual TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // With owned 1 the object deletes the function; any other value lends it. A null function
    // gives an owned average, so a new surface is (x + y) / 2. The description starts with empty
    // names and axes.
    CConstCaptureSurface(const Math::IBinaryFunction* value, int owned);
    CConstCaptureSurface(const CConstCaptureSurface&) = delete;
    CConstCaptureSurface& operator=(const CConstCaptureSurface&) = delete;
    // The listeners are not deleted.
    ~CConstCaptureSurface() override;

    [[nodiscard]] const Math::IBinaryFunction& GetValue() const override;
    [[nodiscard]] const CSurfaceInfo& GetInfo() const override;
    CSurfaceInfo& GetInfo() override;

protected:
    CSurfaceInfo m_info;
    // Never null.
    Core::TOwnershipWithClone<const Math::IBinaryFunction> m_value;
};

// The writable surface. Its value is always a private clone: the caller may destroy the function it
// passed right after SetValue.
class CCaptureSurface : public CConstCaptureSurface,
                        public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // The average of x and y.
    CCaptureSurface();
    ~CCaptureSurface() override;

    // Replaces the surface with a clone of the function and notifies on every call: functions are
    // not compared. The object's own value may be passed back.
    void SetValue(const Math::IBinaryFunction& value) override;
    void Capture() override;
    void Release() override;
};
} // namespace Orvak::DataModel::Objects
