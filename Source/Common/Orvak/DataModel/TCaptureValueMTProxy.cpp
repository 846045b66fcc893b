/*
 * Writes made through the proxy follow one pattern: exchange the proxy's stored state, run the
 * operation on the source thread through MTProxyWrites, then fire the proxy's event if the
 * exchange reported a difference. The stored state and the events belong to the base class; this
 * class adds the pointer to the source's writable interface.
 */
#include "Orvak/DataModel/TCaptureValueMTProxy.h"

#include "Orvak/DataModel/MTProxyWrites.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Orvak::DataModel
{
template <class I, class CI, class Info, class V, class Holder>
TCaptureValueMTProxy<I, CI, Info, V, Holder>::TCaptureValueMTProxy(I* source, System::IThreadInvoker* proxyThread,
                                                                   System::IThreadInvoker* sourceThread)
    : Base(source, proxyThread, sourceThread), m_writableSource(source)
{
}

template <class I, class CI, class Info, class V, class Holder>
TCaptureValueMTProxy<I, CI, Info, V, Holder>::~TCaptureValueMTProxy() = default;

template <class I, class CI, class Info, class V, class Holder>
void TCaptureValueMTProxy<I, CI, Info, V, Holder>::SetValue(V value)
{
    // The answer is kept in a local because the event must wait until the source has the value.
    // With 0.5 stored, setting 0.5 again still writes to the source but fires nothing.
    const bool changed = this->StoreCurrent(value);
    MTProxyWrites::SetOnSourceThread<V>(this->GetSourceThread(), m_writableSource, value);
    if (changed)
        this->NotifyValueChanged();
}

template <class I, class CI, class Info, class V, class Holder>
void TCaptureValueMTProxy<I, CI, Info, V, Holder>::Capture()
{
    // The exchange returns the previous state, so a second Capture in a row reaches the source
    // again without a second event.
    const bool wasCaptured = this->ExchangeCaptured(true);
    MTProxyWrites::CaptureOnSourceThread(this->GetSourceThread(), m_writableSource, true);
    if (!wasCaptured)
        this->NotifyCaptured(true);
}

template <class I, class CI, class Info, class V, class Holder>
void TCaptureValueMTProxy<I, CI, Info, V, Holder>::Release()
{
    const bool wasCaptured = this->ExchangeCaptured(false);
    MTProxyWrites::CaptureOnSourceThread(this->GetSourceThread(), m_writableSource, false);
    if (wasCaptured)
        this->NotifyCaptured(false);
}

// The header declares these two instances extern, so other template arguments need their own
// instantiation here to link.
template class TCaptureValueMTProxy<TICaptureObject<float, Objects::IConstParamInfo>,
                                    TIConstCaptureObject<float, Objects::IConstParamInfo>, Objects::IConstParamInfo,
                                    float, Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<TICaptureObject<const char*, Objects::IConstStringInfo>,
                                    TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                    Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
} // namespace Orvak::DataModel
