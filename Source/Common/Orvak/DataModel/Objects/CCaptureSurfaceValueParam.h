#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CBaseValueParam.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::DataModel::Objects
{
// A read-only parameter whose value is a surface read at the values of two other parameters:
// surface(x, y). Computed on every read, never cached.
//
// Its description is a copy of the surface's z axis, taken again whenever the surface's
// description changes; while any source is missing the value is that description's default.
// Capture and value events follow CBaseValueParam; x and y may be the same parameter. No source
// is owned.
class CCaptureSurfaceValueParam : public CBaseValueParam
{
public:
    // Any source may be null: the model connects them by name once it has found them.
    CCaptureSurfaceValueParam(TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>* surface,
                              TIConstCaptureObject<float, IConstParamInfo>* xParam,
                              TIConstCaptureObject<float, IConstParamInfo>* yParam);
    // Disconnects every source.
    ~CCaptureSurfaceValueParam() override;

    // SetSurface, SetXParam and SetYParam with null, in that order.
    void Disconnect() override;
    [[nodiscard]] float GetValue() const override;

    // Moves the listeners from the previous surface to this one and copies its z axis into the own
    // description (which notifies the description's listeners). Fires no value-changed event.
    void SetSurface(TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>* surface);
    // Move the listeners from the previous parameter to this one; fire no value-changed event.
    void SetXParam(TIConstCaptureObject<float, IConstParamInfo>* xParam);
    void SetYParam(TIConstCaptureObject<float, IConstParamInfo>* yParam);

private:
    enum
    {
        kSurfaceSource,
        kXSource,
        kYSource,
        kSourceCount
    };

    void OnSurfaceInfoChanged();
    void SetParam(TIConstCaptureObject<float, IConstParamInfo>*& slot, int sourceIndex,
                  TIConstCaptureObject<float, IConstParamInfo>* param);

    TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>* m_surface = nullptr;
    TIConstCaptureObject<float, IConstParamInfo>* m_xParam = nullptr;
    TIConstCaptureObject<float, IConstParamInfo>* m_yParam = nullptr;
    Core::TCommand<CCaptureSurfaceValueParam> m_infoListener;
};
} // namespace Orvak::DataModel::Objects
