#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectTimerProxy.h"

#include <atomic>

namespace Orvak::System
{
class ITimerProvider;
}

namespace Orvak::DataModel::Objects
{
// A read-only parameter that shows another parameter (its source) to the editor's thread. The
// source's events, which may fire in any thread, only mark the proxy; each tick of the timer
// provider then fires, in the timer's thread, what was marked since the previous tick: a capture
// start before the value change made under it, a release after the last value change, and one
// value-changed event however many changes there were. A source captured and released between two
// ticks gives no capture event at all.
//
// GetValue and GetInfo read the source at the call, without a lock: the source must allow reads
// from the timer's thread while it changes (the host parameter objects do). The source and the
// timer provider must outlive the proxy. The proxy's own events are not synchronised: they fire in
// the timer's thread, or in the thread of a writer of the writable proxy, which is the same thread.
class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>>
{
public:
    using ISource = TIConstCaptureObject<float, IConstParamInfo>;

    // Listens to the source's capture-started, capture-released and value-changed events and ticks
    // every 50 ms from now on. The proxy starts with the source's capture state, announcing nothing.
    // Neither argument may be null.
    CConstCaptureParamTimerProxy(ISource* source, System::ITimerProvider* timerProvider);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;
    // Ends the timer registration first, so that no tick runs once destruction has begun, then
    // leaves the source's events. The proxy's own listeners are not deleted.
    ~CConstCaptureParamTimerProxy() override;

    // The proxy's own events, never the source's.
    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] float GetValue() const override;
    [[nodiscard]] const IConstParamInfo& GetInfo() const override;
    IConstParamInfo& GetInfo() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    // The capture state last announced.
    [[nodiscard]] bool IsCaptured() const override;
    // Moves the tick to a period of ms, restarting it, whatever the value; no check is made here,
    // the timer provider decides what a period of 0 or less means.
    void SetRefreshTime(int ms) override;
    [[nodiscard]] int GetRefreshTime() const override;
    // Fires value-changed when a source change is waiting, and forgets it.
    void UpdateValue() override;
    // The tick: announces the capture state and the value change gathered since the last tick.
    virtual void OnTimer();

    // A paused proxy announces nothing; it keeps following the source, so the first tick after
    // resuming announces the latest capture state and at most one value change. No event.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const;

protected:
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    // Written by the source's listeners in any thread, read by the tick: atomics.
    std::atomic<bool> m_captured;
    std::atomic<bool> m_sourceCaptured;
    std::atomic<bool> m_valueChangePending;

private:
    void OnSourceValueChanged();
    void OnSourceCaptureStarted();
    void OnSourceCaptureReleased();
    void RegisterTick(int ms);

    ISource* m_source;
    System::ITimerProvider* m_timerProvider;
    Core::TCommand<CConstCaptureParamTimerProxy> m_valueListener;
    Core::TCommand<CConstCaptureParamTimerProxy> m_tickCommand;
    Core::TCommand<CConstCaptureParamTimerProxy> m_captureListener;
    Core::TCommand<CConstCaptureParamTimerProxy> m_releaseListener;
    std::atomic<bool> m_running;
    int m_refreshTime;
};

// The writable parameter proxy: writes and captures go to the source at once, in the caller's
// thread, and are announced by the proxy at once, not again at the next tick.
class CCaptureParamTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>,
      public CConstCaptureParamTimerProxy
{
public:
    using IWritableSource = TICaptureObject<float, IConstParamInfo>;

    CCaptureParamTimerProxy(IWritableSource* source, System::ITimerProvider* timerProvider);
    ~CCaptureParamTimerProxy() override;

    // Captures the source; capture-started fires at once when the proxy was not captured.
    void Capture() override;
    // Releases the source; capture-released fires at once when the proxy was captured.
    void Release() override;
    // Sets the source's value. value-changed fires at once when value differs from the source's
    // value before the call (the value asked for is compared, not the one the source kept), or when
    // a change of the source was waiting for the next tick or arrived during the call: that change
    // is announced now instead.
    void SetValue(float value) override;

private:
    IWritableSource* m_writableSource;
};
} // namespace Orvak::DataModel::Objects
