#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CBaseValueParam.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Objects
{
// A read-only parameter whose value is a curve read at the value of another parameter:
// curve(x). Computed on every read, never cached.
//
// Its description is a copy of the curve's y axis, taken again whenever the curve's description
// changes; without a curve or an x parameter the value is that description's default. Capture and
// value events follow CBaseValueParam. Neither source is owned.
class CCaptureCurveValueParam : public CBaseValueParam
{
public:
    // Either source may be null: the model connects them by name once it has found them.
    CCaptureCurveValueParam(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* curve,
                            TIConstCaptureObject<float, IConstParamInfo>* xParam);
    // Disconnects both sources.
    ~CCaptureCurveValueParam() override;

    // SetCurve (null), then SetXParam (null).
    void Disconnect() override;
    [[nodiscard]] float GetValue() const override;

    // Moves the listeners from the previous curve to this one and copies its y axis into the own
    // description (which notifies the description's listeners). Fires no value-changed event.
    void SetCurve(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* curve);
    // Moves the listeners from the previous x parameter to this one; fires no value-changed event.
    void SetXParam(TIConstCaptureObject<float, IConstParamInfo>* xParam);

private:
    enum
    {
        kCurveSource,
        kXSource,
        kSourceCount
    };

    void OnCurveInfoChanged();

    TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* m_curve = nullptr;
    TIConstCaptureObject<float, IConstParamInfo>* m_xParam = nullptr;
    Core::TCommand<CCaptureCurveValueParam> m_infoListener;
};
} // namespace Orvak::DataModel::Objects
