#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/CProxyUpdateRelay.h"
#include "Orvak/DataModel/TICaptureObjectProxy.h"
#include "Orvak/System/CCriticalSection.h"

#include <atomic>

namespace Orvak::Math
{
class IBinaryFunction;
class IFunction;
} // namespace Orvak::Math

namespace Orvak::DataModel::Objects
{
class IConstCurveInfo;
class IConstSurfaceInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::System
{
class IThreadInvoker;
}

namespace Orvak::DataModel
{
// The multi-thread proxy of a curve or surface (F, the function interface), on the terms of
// TConstCaptureValueMTProxy: the proxy holds its own clone of the source's function. A source change
// clones the new function on the source's thread; while an update is queued, later changes only
// replace (and delete) the pending clone, so at most one update is queued and the proxy takes over
// only the latest function. Functions are not compared: every update that takes one over fires. A
// proxy that never got a function holds the constant 0.
template <class CI, class Info, class F>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<CI>, protected CProxyUpdateRelay::ITarget
{
public:
    TConstObjectMTProxy(CI* source, System::IThreadInvoker* proxyThread, System::IThreadInvoker* sourceThread);
    TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
    TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;
    ~TConstObjectMTProxy() override;

    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    // Valid until the proxy thread takes the next update.
    [[nodiscard]] const F& GetValue() const override { return *m_current; }
    [[nodiscard]] const Info& GetInfo() const override { return m_source->GetInfo(); }
    Info& GetInfo() override { return m_source->GetInfo(); }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }
    void UpdateValue() override;

protected:
    void UpdateCaptureState() override;
    // For writes on the proxy thread: holds a clone of the function as the proxy's own.
    void StoreCurrent(const F& function);
    bool ExchangeCaptured(bool captured) { return m_captured.exchange(captured); }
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
    // Guards the pending clone and its hand-over.
    System::CCriticalSection m_lock;
    // Touched only on the proxy thread once connected.
    F* m_current;
    // Non-null while an update is queued.
    F* m_pending = nullptr;
    std::atomic<bool> m_captured{false};
    std::atomic<bool> m_pendingCaptured{false};
    CI* m_source;
    Core::ICommand* m_valueChangedListener = nullptr;
    Core::ICommand* m_captureListener = nullptr;
    Core::ICommand* m_releaseListener = nullptr;
    CProxyUpdateRelay* m_relay;
};

using CCurveMTProxy = TConstObjectMTProxy<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                          Objects::IConstCurveInfo, Math::IFunction>;
using CSurfaceMTProxy =
    TConstObjectMTProxy<TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                        Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

extern template class TConstObjectMTProxy<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                          Objects::IConstCurveInfo, Math::IFunction>;
extern template class TConstObjectMTProxy<
    TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>, Objects::IConstSurfaceInfo,
    Math::IBinaryFunction>;
} // namespace Orvak::DataModel
