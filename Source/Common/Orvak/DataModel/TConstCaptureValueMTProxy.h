#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/CProxyUpdateRelay.h"
#include "Orvak/DataModel/Objects/CParamFloatValueHolder.h"
#include "Orvak/DataModel/Objects/CStringValueHolder.h"
#include "Orvak/DataModel/TICaptureObjectProxy.h"

#include <atomic>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
class IConstStringInfo;
} // namespace Orvak::DataModel::Objects

// Multi-thread proxies: a model object of another thread (the source, with its thread's invoker)
// seen in the model of this thread (the proxy thread). The proxy keeps its own copy of the value and
// capture state, which change and fire their events only on the proxy thread. The source is read
// only on its own thread: its events there store the new state as pending and post an update to the
// proxy thread, never waiting; connecting (the constructor) and disconnecting (the destructor) run
// on the source thread while the proxy thread waits. Updates queued for a proxy that is gone since
// do nothing.
//
// The source and both invokers must outlive the proxy. The description is the source's own object.

namespace Orvak::System
{
class IThreadInvoker;
}

namespace Orvak::DataModel
{
// Values held by value: float parameters (CParamFloatValueHolder) and texts (CStringValueHolder).
// The proxy fires only when its own value really changes, and at most once for any number of
// source changes that reach it between two runs of the proxy thread.
template <class CI, class Info, class V, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<CI>, protected CProxyUpdateRelay::ITarget
{
public:
    // On the proxy thread; returns once connected. A source captured already makes the proxy
    // captured, announced once.
    TConstCaptureValueMTProxy(CI* source, System::IThreadInvoker* proxyThread, System::IThreadInvoker* sourceThread);
    TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
    TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;
    // On the proxy thread; returns once no listener is left on the source.
    ~TConstCaptureValueMTProxy() override;

    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    // A text stays valid until the proxy thread takes the next update.
    [[nodiscard]] V GetValue() const override;
    [[nodiscard]] const Info& GetInfo() const override { return m_source->GetInfo(); }
    Info& GetInfo() override { return m_source->GetInfo(); }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }
    // Takes over the pending value; with nothing new, nothing happens.
    void UpdateValue() override;

protected:
    void UpdateCaptureState() override;
    // For writes on the proxy thread: stores the value as the proxy's own, true when it differed.
    bool StoreCurrent(V value);
    // Sets the captured flag and answers its previous state.
    bool ExchangeCaptured(bool captured) { return m_captured.exchange(captured); }
    void NotifyValueChanged() { m_valueChanged.Notify(); }
    void NotifyCaptured(bool captured) { (captured ? m_captureStarted : m_captureReleased).Notify(); }
    System::IThreadInvoker* GetSourceThread() const { return m_sourceThread; }

private:
    void ConnectToSource();
    void DisconnectFromSource();
    void OnSourceValueChanged();
    void OnSourceCaptureStarted();
    void OnSourceCaptureReleased();

    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    System::IThreadInvoker* m_proxyThread;
    System::IThreadInvoker* m_sourceThread;
    // Written on the proxy thread (under the pending text's lock for texts), compared on the source's.
    Holder m_current;
    Holder m_pending;
    std::atomic<bool> m_captured{false};
    std::atomic<bool> m_pendingCaptured{false};
    CI* m_source;
    Core::ICommand* m_valueChangedListener = nullptr;
    Core::ICommand* m_captureListener = nullptr;
    Core::ICommand* m_releaseListener = nullptr;
    CProxyUpdateRelay* m_relay;
};

using CParamMTProxy = TConstCaptureValueMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                                Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
using CStringMTProxy = TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                                 Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;

extern template class TConstCaptureValueMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                                Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
extern template class TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                                Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;
} // namespace Orvak::DataModel
