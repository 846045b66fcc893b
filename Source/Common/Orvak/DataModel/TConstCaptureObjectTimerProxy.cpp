/*
 * Events of the source set atomic flags, and the timer's tick turns those flags into a copied
 * value and events of the proxy. The constructor registers the listeners and the timer and takes
 * the first copy; the destructor undoes the registrations. Between ticks, readers see the last
 * copy and the capture state last forwarded.
 */
#include "Orvak/DataModel/TConstCaptureObjectTimerProxy.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/System/ITimerProvider.h"

#include <algorithm>

namespace Orvak::DataModel
{
namespace
{
// What a source that hands out nothing is shown as: a text stays null, a function becomes 0.
char* OrDefault(char* text)
{
    return text;
}

Math::IFunction* OrDefault(Math::IFunction* function)
{
    // GetValue hands functions out by reference, which cannot be null, so a replacement object is
    // needed here.
    return function != nullptr ? function : new Math::CConstantFunction(0.0f);
}

Math::IBinaryFunction* OrDefault(Math::IBinaryFunction* function)
{
    return function != nullptr ? function : new Math::CConstantBinaryFunction(0.0f);
}
} // namespace

template <class V, class Info>
TConstCaptureObjectTimerProxy<V, Info>::TConstCaptureObjectTimerProxy(ISource* source,
                                                                      System::ITimerProvider* timerProvider)
    : m_source(source), m_timerProvider(timerProvider)
{
    using Listener = Core::TCommand<TConstCaptureObjectTimerProxy>;
    // The listeners are registered before the first copy is taken: a change that arrives in
    // between marks the value pending, and a later tick copies it again. In the other order it
    // would be lost.
    m_captureListener = new Listener(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureStarted);
    m_source->GetCaptureEventProvider().AddListener(*m_captureListener);
    m_releaseListener = new Listener(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureReleased);
    m_source->GetReleaseEventProvider().AddListener(*m_releaseListener);
    m_valueChangedListener = new Listener(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged);
    m_source->GetValueChangedEventProvider().AddListener(*m_valueChangedListener);

    StartTimer(kDefaultRefreshTimeMs);
    TakeCopy();
    m_sourceCaptured = m_source->IsCaptured();
    // Both states start equal, so a source that is already captured causes no capture event at the
    // first tick.
    m_captured = m_sourceCaptured;
}

template <class V, class Info>
TConstCaptureObjectTimerProxy<V, Info>::~TConstCaptureObjectTimerProxy()
{
    // The listeners and the timer command hold a pointer to this proxy, so they have to leave the
    // source and the timer provider before it goes.
    m_source->GetCaptureEventProvider().RemoveListener(m_captureListener, true);
    m_source->GetReleaseEventProvider().RemoveListener(m_releaseListener, true);
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueChangedListener, true);
    m_timerProvider->RemoveTimer(m_timerCommand, true);
}

// Overwrites the stored command, so an earlier timer must be removed first, as SetRefreshTime
// does.
template <class V, class Info>
void TConstCaptureObjectTimerProxy<V, Info>::StartTimer(int milliseconds)
{
    m_timerCommand = new Core::TCommand<TConstCaptureObjectTimerProxy>(this, &TConstCaptureObjectTimerProxy::OnTimer);
    m_timerProvider->AddTimer(milliseconds, m_timerCommand);
    m_refreshTimeMs = milliseconds;
}

template <class V, class Info>
void TConstCaptureObjectTimerProxy<V, Info>::SetRefreshTime(int milliseconds)
{
    m_timerProvider->RemoveTimer(m_timerCommand, true);
    // A timer of no period would run at every pass of its loop.
    StartTimer(std::max(milliseconds, 1));
}

template <class V, class Info>
void TConstCaptureObjectTimerProxy<V, Info>::TakeCopy()
{
    m_value.AdoptValue(OrDefault(m_source->CreateValue()));
}

template <class V, class Info>
void TConstCaptureObjectTimerProxy<V, Info>::UpdateValue()
{
    // The mark is cleared before the copy, so a change during copying sets it again and the next
    // tick copies once more. Three changes between two ticks give one copy and one event.
    if (!m_valuePending.exchange(false))
        return;
    TakeCopy();
    m_valueChanged.Notify();
}

template <class V, class Info>
void TConstCaptureObjectTimerProxy<V, Info>::OnTimer()
{
    // Leaving before the marks are read keeps them for the first tick after the pause. UpdateValue
    // does not test the pause, so a direct call still forwards a value.
    if (!m_running)
        return;
    // Read once, because the source's thread may switch it during the tick and both tests below
    // must agree.
    const bool captured = m_sourceCaptured;
    const bool changed = captured != m_captured;
    m_captured = captured;
    if (changed && captured)
        m_captureStarted.Notify();
    UpdateValue();
    if (changed && !captured)
        m_captureReleased.Notify();
}

// A further instance also needs an OrDefault overload for the pointer its source's CreateValue
// returns.
template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
} // namespace Orvak::DataModel
