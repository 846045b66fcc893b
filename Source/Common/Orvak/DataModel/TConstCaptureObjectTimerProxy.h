#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/TICaptureObjectFactory.h"
#include "Orvak/DataModel/TICaptureObjectTimerProxy.h"

#include <atomic>

namespace Orvak::Math
{
class IBinaryFunction;
class IFunction;
} // namespace Orvak::Math

namespace Orvak::DataModel::Objects
{
class IConstCurveInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::System
{
class ITimerProvider;
}

// A display's view of an output that changes at the pace of the audio: the source (a read-only
// model object in factory form) is only marked changed by its events, on whatever thread fires them,
// and each tick of the timer provider takes over its capture state and, when marked, a fresh copy of
// its value, then fires the proxy's own events on the timer's thread: a capture that starts before
// the value of that tick, one that ends after it. A capture that starts and ends between two ticks
// is not seen. While paused the ticks forward nothing; the first tick after resuming forwards what
// arrived meanwhile.
//
// A curve or surface source that hands out no function is shown as the constant 0. The source and
// the timer provider must outlive the proxy. Instances: curves, texts and surfaces.

namespace Orvak::DataModel
{
template <class V, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<V, Info>>
{
public:
    using ISource = TIConstCaptureObjectFactory<V, Info>;
    static constexpr int kDefaultRefreshTimeMs = 50;

    // Registers with the source's events and the timer (50 ms), and takes a first copy of the
    // source's value and capture state; fires nothing.
    TConstCaptureObjectTimerProxy(ISource* source, System::ITimerProvider* timerProvider);
    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;
    ~TConstCaptureObjectTimerProxy() override;

    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    // The copy taken by the last update, valid until the next one.
    [[nodiscard]] V GetValue() const override { return m_value.GetValue(); }
    // The source's own description.
    [[nodiscard]] const Info& GetInfo() const override { return m_source->GetInfo(); }
    Info& GetInfo() override { return m_source->GetInfo(); }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    // A period of 0 or less is taken as 1 ms.
    void SetRefreshTime(int milliseconds) override;
    [[nodiscard]] int GetRefreshTime() const override { return m_refreshTimeMs; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }
    // With a change marked: takes a copy of the source's value and fires the value-changed event
    // (also for a text that turned out unchanged).
    void UpdateValue() override;
    // One tick; meant for the timer only.
    virtual void OnTimer();

    [[nodiscard]] bool IsPaused() const { return !m_running; }
    void SetPaused(bool paused) { m_running = !paused; }

private:
    void OnSourceValueChanged() { m_valuePending = true; }
    void OnSourceCaptureStarted() { m_sourceCaptured = true; }
    void OnSourceCaptureReleased() { m_sourceCaptured = false; }
    void TakeCopy();
    void StartTimer(int milliseconds);

    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    // Written by the source's thread, read and cleared by the timer's.
    std::atomic<bool> m_valuePending{false};
    bool m_captured = false;
    std::atomic<bool> m_sourceCaptured{false};
    Core::TValue<V, Core::CEventProvider> m_value;
    ISource* m_source;
    System::ITimerProvider* m_timerProvider;
    Core::ICommand* m_timerCommand = nullptr;
    Core::ICommand* m_valueChangedListener = nullptr;
    Core::ICommand* m_captureListener = nullptr;
    Core::ICommand* m_releaseListener = nullptr;
    // Set from a skin's switch on the timer's thread or another; read by the ticks.
    std::atomic<bool> m_running{true};
    int m_refreshTimeMs = kDefaultRefreshTimeMs;
};

using CCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CSurfaceTimerProxy = TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
} // namespace Orvak::DataModel
