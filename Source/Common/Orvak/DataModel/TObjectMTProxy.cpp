/*
 * Carries captures, releases and new functions from a proxy to the writable source on the source's
 * thread. The three operations first update the state held by the base class, then go through
 * MTProxyWrites with the pointer kept here, which is the same object the base was constructed
 * with.
 */
#include "Orvak/DataModel/TObjectMTProxy.h"

#include "Orvak/DataModel/MTProxyWrites.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel
{
template <class I, class CI, class Info, class F>
TObjectMTProxy<I, CI, Info, F>::TObjectMTProxy(I* source, System::IThreadInvoker* proxyThread,
                                               System::IThreadInvoker* sourceThread)
    : Base(source, proxyThread, sourceThread), m_writableSource(source)
{
}

template <class I, class CI, class Info, class F>
TObjectMTProxy<I, CI, Info, F>::~TObjectMTProxy() = default;

template <class I, class CI, class Info, class F>
void TObjectMTProxy<I, CI, Info, F>::SetValue(const F& function)
{
    // Stored first, so the proxy already holds the new function when the source reports its
    // change.
    this->StoreCurrent(function);
    MTProxyWrites::SetOnSourceThread<const F&>(this->GetSourceThread(), m_writableSource, function);
}

template <class I, class CI, class Info, class F>
void TObjectMTProxy<I, CI, Info, F>::Capture()
{
    // The previous flag decides about the notification: of two captures in a row the first gets
    // false and notifies, the second gets true and stays silent.
    const bool wasCaptured = this->ExchangeCaptured(true);
    // Reached even when the flag was already set, so repeated captures still go to the source.
    MTProxyWrites::CaptureOnSourceThread(this->GetSourceThread(), m_writableSource, true);
    if (!wasCaptured)
        this->NotifyCaptured(true);
}

template <class I, class CI, class Info, class F>
void TObjectMTProxy<I, CI, Info, F>::Release()
{
    // Releasing a proxy that is not captured still calls the source but notifies nobody.
    const bool wasCaptured = this->ExchangeCaptured(false);
    MTProxyWrites::CaptureOnSourceThread(this->GetSourceThread(), m_writableSource, false);
    if (wasCaptured)
        this->NotifyCaptured(false);
}

// The member definitions are visible only here, so a combination declared extern in the header
// needs its instantiation in this place to link.
template class TObjectMTProxy<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                              Objects::IConstCurveInfo, Math::IFunction>;
template class TObjectMTProxy<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                              Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
} // namespace Orvak::DataModel
