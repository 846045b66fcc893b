#pragma once

#include "Orvak/DataModel/TConstObjectMTProxy.h"

namespace Orvak::DataModel
{
// The writable multi-thread proxy of a curve or surface. Capture and Release behave as in the value
// proxies. SetValue holds a clone of the function at once, runs the source's SetValue on its thread
// and waits, and fires nothing itself: the source's report of the change comes back as an update,
// which takes over the source's own function and fires then.
template <class I, class CI, class Info, class F>
class TObjectMTProxy : public TConstObjectMTProxy<CI, Info, F>, public virtual TICaptureObjectProxy<CI, I>
{
public:
    using Base = TConstObjectMTProxy<CI, Info, F>;

    TObjectMTProxy(I* source, System::IThreadInvoker* proxyThread, System::IThreadInvoker* sourceThread);
    ~TObjectMTProxy() override;

    void Capture() override;
    void Release() override;
    void SetValue(const F& function) override;

private:
    I* m_writableSource;
};

using CWritableCurveMTProxy = TObjectMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                             TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                             Objects::IConstCurveInfo, Math::IFunction>;
using CWritableSurfaceMTProxy =
    TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                   TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                   Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

extern template class TObjectMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                     TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                     Objects::IConstCurveInfo, Math::IFunction>;
extern template class TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                                     TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                                     Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
} // namespace Orvak::DataModel
