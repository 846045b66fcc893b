/*
 * Stands in front of a parameter and passes on its events at the pace of a timer. Listeners on the
 * source only set flags; OnTimer compares and clears them and fires the proxy's own events, so a
 * burst of changes between two ticks gives a single notification. The writable variant forwards
 * Capture, Release and SetValue to the source and announces them at once, adjusting the same flags
 * so that the next tick does not repeat them.
 */
#include "Orvak/DataModel/Objects/CCaptureParamTimerProxy.h"

#include "Orvak/System/ITimerProvider.h"

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr int kDefaultRefreshTimeMs = 50;
} // namespace

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(ISource* source, System::ITimerProvider* timerProvider)
    : m_captured(false),
      m_sourceCaptured(false),
      m_valueChangePending(false),
      m_source(source),
      m_timerProvider(timerProvider),
      m_valueListener(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged),
      m_tickCommand(this, &CConstCaptureParamTimerProxy::OnTimer),
      m_captureListener(this, &CConstCaptureParamTimerProxy::OnSourceCaptureStarted),
      m_releaseListener(this, &CConstCaptureParamTimerProxy::OnSourceCaptureReleased),
      m_running(true),
      m_refreshTime(kDefaultRefreshTimeMs)
{
    m_source->GetCaptureEventProvider().AddListener(m_captureListener);
    m_source->GetReleaseEventProvider().AddListener(m_releaseListener);
    m_source->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_timerProvider->AddTimer(kDefaultRefreshTimeMs, &m_tickCommand);
    // A capture that was there before the proxy is taken over in both flags, so the first tick
    // sees no difference and announces nothing.
    const bool captured = m_source->IsCaptured();
    m_captured = captured;
    m_sourceCaptured = captured;
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    Core::ICommand* tick = &m_tickCommand;
    // The commands are members of the proxy, so the timer and the source must let go of them
    // before they are destroyed.
    m_timerProvider->RemoveTimer(tick, false);
    m_source->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_source->GetReleaseEventProvider().RemoveListener(m_releaseListener);
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueListener);
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

float CConstCaptureParamTimerProxy::GetValue() const
{
    // Read straight from the source, so a new value can be seen here before its event has fired.
    return m_source->GetValue();
}

const IConstParamInfo& CConstCaptureParamTimerProxy::GetInfo() const
{
    // The cast selects the const overload; m_source points to a non-const object even inside a
    // const method.
    return static_cast<const ISource*>(m_source)->GetInfo();
}

IConstParamInfo& CConstCaptureParamTimerProxy::GetInfo()
{
    return m_source->GetInfo();
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CConstCaptureParamTimerProxy::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CConstCaptureParamTimerProxy::IsCaptured() const
{
    // Unlike the value, this is the proxy's own state, which follows the source only at a tick.
    return m_captured;
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int ms)
{
    // The tick is a member, re-registered rather than replaced, so that a listener may change the
    // period from inside a tick without freeing the command that is running.
    Core::ICommand* tick = &m_tickCommand;
    m_timerProvider->RemoveTimer(tick, false);
    m_timerProvider->AddTimer(ms, &m_tickCommand);
    m_refreshTime = ms;
}

int CConstCaptureParamTimerProxy::GetRefreshTime() const
{
    return m_refreshTime;
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
    // Taken and cleared in one step: a change that arrives meanwhile waits for the next tick.
    if (m_valueChangePending.exchange(false))
        m_valueChanged.Notify();
}

void CConstCaptureParamTimerProxy::OnTimer()
{
    // The flags stay as they are during a pause, so the first tick after resuming delivers what
    // has gathered.
    if (!m_running)
        return;
    const bool wasCaptured = m_captured;
    const bool captured = m_sourceCaptured;
    // Updated before any event, so a listener that asks IsCaptured gets the new state.
    m_captured = captured;
    // A capture and release that both fall between two ticks leave no difference and are not
    // announced.
    if (captured == wasCaptured)
    {
        UpdateValue();
        return;
    }
    if (captured)
    {
        // A listener that releases the proxy meanwhile announces that release itself.
        m_captureStarted.Notify();
        UpdateValue();
    }
    else
    {
        // The last value goes out before the release, as the start of a capture goes out before
        // its first value: listeners see the changes inside the capture.
        UpdateValue();
        // Unless a listener captured the proxy again, which it announced: the release would be stale.
        if (!m_captured)
            m_captureReleased.Notify();
    }
}

void CConstCaptureParamTimerProxy::SetPaused(bool paused)
{
    // Timer and source listeners stay registered, and the writable variant's own calls still
    // announce at once.
    m_running = !paused;
}

bool CConstCaptureParamTimerProxy::IsPaused() const
{
    return !m_running;
}

void CConstCaptureParamTimerProxy::OnSourceValueChanged()
{
    m_valueChangePending = true;
}

void CConstCaptureParamTimerProxy::OnSourceCaptureStarted()
{
    m_sourceCaptured = true;
}

void CConstCaptureParamTimerProxy::OnSourceCaptureReleased()
{
    m_sourceCaptured = false;
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(IWritableSource* source, System::ITimerProvider* timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_writableSource(source)
{
}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() = default;

void CCaptureParamTimerProxy::Capture()
{
    // Set before the source is captured. The source's event then marks m_sourceCaptured, and the
    // next tick finds both flags equal and stays silent.
    const bool wasCaptured = m_captured.exchange(true);
    m_writableSource->Capture();
    if (!wasCaptured)
        m_captureStarted.Notify();
}

void CCaptureParamTimerProxy::Release()
{
    // The old state is fetched in the same step, so releasing a proxy that was not captured still
    // reaches the source but fires no event here.
    const bool wasCaptured = m_captured.exchange(false);
    m_writableSource->Release();
    if (wasCaptured)
        m_captureReleased.Notify();
}

void CCaptureParamTimerProxy::SetValue(float value)
{
    const float old = m_writableSource->GetValue();
    // A change still waiting for the tick is folded into this announcement, since the exchange
    // below clears its mark.
    const bool wasPending = m_valueChangePending;
    m_writableSource->SetValue(value);
    // The source's own event, fired inside SetValue, marked the change; it is announced here.
    const bool markedMeanwhile = m_valueChangePending.exchange(false);
    // Compares the requested value, not the accepted one: a source held at its maximum of 1 and
    // asked for 5 still causes an event.
    if (value != old || wasPending || markedMeanwhile)
        m_valueChanged.Notify();
}
} // namespace Orvak::DataModel::Objects
