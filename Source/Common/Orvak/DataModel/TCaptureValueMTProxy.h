#pragma once

#include "Orvak/DataModel/TConstCaptureValueMTProxy.h"

namespace Orvak::DataModel
{
// The writable multi-thread proxy of a float parameter or a text (I, the source's writable
// interface). SetValue, Capture and Release run the source's own operation on the source thread
// and wait for it, always, also when the proxy holds that state already. The proxy stores the new
// state before the source runs the write, so the source's echo of it posts nothing, and fires its
// own event afterwards only when its state changed. A value the source does not keep (a parameter
// clamping it) comes back as an ordinary update; a source that reports no change (it held the
// clamped value already) leaves the proxy with the value it was given.
template <class I, class CI, class Info, class V, class Holder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<CI, Info, V, Holder>,
                             public virtual TICaptureObjectProxy<CI, I>
{
public:
    using Base = TConstCaptureValueMTProxy<CI, Info, V, Holder>;

    TCaptureValueMTProxy(I* source, System::IThreadInvoker* proxyThread, System::IThreadInvoker* sourceThread);
    ~TCaptureValueMTProxy() override;

    void Capture() override;
    void Release() override;
    // A null text counts as the empty one.
    void SetValue(V value) override;

private:
    I* m_writableSource;
};

using CWritableParamMTProxy = TCaptureValueMTProxy<TICaptureObject<float, Objects::IConstParamInfo>,
                                                   TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                                   Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
using CWritableStringMTProxy =
    TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                         TIConstCaptureObject<const char*, Objects::IConstStringInfo>, Objects::IConstStringInfo,
                         const char*, Objects::CStringValueHolder>;

extern template class TCaptureValueMTProxy<TICaptureObject<float, Objects::IConstParamInfo>,
                                           TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                           Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
extern template class TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                                           TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                           Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
} // namespace Orvak::DataModel
