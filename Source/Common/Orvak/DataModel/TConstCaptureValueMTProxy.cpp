/*
 * Mirrors a float or a text, and whether its object is captured, from one thread into another
 * through two holders: pending, filled by the source's events, and current, which GetValue shows.
 * ConnectToSource registers the three listeners and copies the starting state. From then on an
 * event handler stores what arrived as pending and posts through the relay where it differs from
 * the current state; UpdateValue or UpdateCaptureState then takes it over and fires the proxy's
 * own event. The overloads in the unnamed namespace hold the differences between floats and
 * lock-guarded texts, so the class template is written once for both.
 */
#include "Orvak/DataModel/TConstCaptureValueMTProxy.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/System/IThreadInvoker.h"

#include <cstring>

namespace Orvak::DataModel
{
using Core::CAutoLock;
using Objects::CParamFloatValueHolder;
using Objects::CStringValueHolder;

namespace
{
// What differs between the float and the text proxies: how a value is copied in and compared.
// The text of the current holder is written under the pending holder's lock, as the source's thread
// compares against it under that lock.
const char* NonNull(const char* text)
{
    return text != nullptr ? text : "";
}

// Null and the empty text count as equal: Differ(nullptr, "") compares "" with "" and answers
// false.
bool Differ(const char* a, const char* b)
{
    return std::strcmp(NonNull(a), NonNull(b)) != 0;
}

void Connect(float value, CParamFloatValueHolder& current, CParamFloatValueHolder& pending)
{
    current.Set(value);
    pending.Set(value);
}

void Connect(const char* text, CStringValueHolder& current, CStringValueHolder& pending)
{
    CAutoLock guard(pending.lock);
    current.text = NonNull(text);
    pending.text = current.text;
}

// Stores before comparing, so the value is kept even when the answer is false. With 1 current, a
// change to 2 answers true; a change back to 1 before the update runs answers false but still
// overwrites the 2, and the queued update then finds 1 equal to 1 and fires nothing.
bool StorePending(float value, const CParamFloatValueHolder& current, CParamFloatValueHolder& pending)
{
    pending.Set(value);
    return value != current.Get();
}

bool StorePending(const char* text, const CStringValueHolder& current, CStringValueHolder& pending)
{
    CAutoLock guard(pending.lock);
    pending.text = NonNull(text);
    return Differ(pending.text.GetString(), current.text.GetString());
}

bool TakePending(CParamFloatValueHolder& current, const CParamFloatValueHolder& pending)
{
    const float value = pending.Get();
    // A NaN differs from every float, itself included, so a pending NaN is taken as a change on
    // each update; -0.0 equals 0.0 and is not.
    if (!(value != current.Get()))
        return false;
    current.Set(value);
    return true;
}

// Leaves pending as it is, so a later TakePending compares it with the value stored here and takes
// it if they differ.
bool StoreCurrentValue(float value, CParamFloatValueHolder& current, CParamFloatValueHolder&)
{
    if (!(value != current.Get()))
        return false;
    current.Set(value);
    return true;
}

bool StoreCurrentValue(const char* text, CStringValueHolder& current, CStringValueHolder& pending)
{
    // Only this thread writes the current text, so reading it needs no lock.
    if (!Differ(text, current.text.GetString()))
        return false;
    // With "abc" held, a pointer to its own "bc" passes the comparison as different, yet leads
    // into the text about to be replaced.
    Core::CCharString copy(NonNull(text)); // the text may be the current one's own
    CAutoLock guard(pending.lock);
    current.text = copy;
    return true;
}

// Copies the pending text out and gives the lock back before StoreCurrentValue, which takes the
// same lock for its write. Comparing pending.text without the lock would let the source thread's
// StorePending replace it midway.
bool TakePending(CStringValueHolder& current, CStringValueHolder& pending)
{
    Core::CCharString taken;
    {
        CAutoLock guard(pending.lock);
        taken = pending.text;
    }
    return StoreCurrentValue(taken.GetString(), current, pending);
}

float CurrentOf(const CParamFloatValueHolder& current)
{
    return current.Get();
}

// The pointer leads into the holder's own text, so it must not be used after StoreCurrentValue has
// replaced that text.
const char* CurrentOf(const CStringValueHolder& current)
{
    return current.text.GetString();
}
} // namespace

template <class CI, class Info, class V, class Holder>
TConstCaptureValueMTProxy<CI, Info, V, Holder>::TConstCaptureValueMTProxy(CI* source,
                                                                          System::IThreadInvoker* proxyThread,
                                                                          System::IThreadInvoker* sourceThread)
    : m_proxyThread(proxyThread),
      m_sourceThread(sourceThread),
      m_source(source),
      m_relay(new CProxyUpdateRelay(this, proxyThread))
{
    // Needs m_relay in place, as the handlers post through it as soon as the listeners are added.
    m_sourceThread->InvokeAndWait(
        new Core::TCommand<TConstCaptureValueMTProxy>(this, &TConstCaptureValueMTProxy::ConnectToSource), true);
    // Fired here and not in ConnectToSource, which runs on the source thread.
    if (m_captured)
        m_captureStarted.Notify();
}

template <class CI, class Info, class V, class Holder>
TConstCaptureValueMTProxy<CI, Info, V, Holder>::~TConstCaptureValueMTProxy()
{
    m_sourceThread->InvokeAndWait(
        new Core::TCommand<TConstCaptureValueMTProxy>(this, &TConstCaptureValueMTProxy::DisconnectFromSource), true);
    // Comes after the disconnect, since a handler still registered could post through the relay.
    m_relay->Detach();
}

template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::ConnectToSource()
{
    using Listener = Core::TCommand<TConstCaptureValueMTProxy>;
    m_captureListener = new Listener(this, &TConstCaptureValueMTProxy::OnSourceCaptureStarted);
    m_source->GetCaptureEventProvider().AddListener(*m_captureListener);
    m_releaseListener = new Listener(this, &TConstCaptureValueMTProxy::OnSourceCaptureReleased);
    m_source->GetReleaseEventProvider().AddListener(*m_releaseListener);
    m_valueChangedListener = new Listener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged);
    m_source->GetValueChangedEventProvider().AddListener(*m_valueChangedListener);

    // Both holders start with the same value, so an update before the first source change finds
    // nothing to take. The current one can be written from the source thread here because the
    // proxy thread is waiting in the constructor.
    Connect(m_source->GetValue(), m_current, m_pending);
    m_captured = m_source->IsCaptured();
    m_pendingCaptured = m_source->IsCaptured();
}

template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::DisconnectFromSource()
{
    m_source->GetCaptureEventProvider().RemoveListener(m_captureListener, true);
    m_source->GetReleaseEventProvider().RemoveListener(m_releaseListener, true);
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueChangedListener, true);
}

template <class CI, class Info, class V, class Holder>
V TConstCaptureValueMTProxy<CI, Info, V, Holder>::GetValue() const
{
    return CurrentOf(m_current);
}

// With 0 current and the source going to 1 and then 2 before the proxy thread runs, both changes
// ask for an update; the first UpdateValue takes 2, and a second would find nothing new.
template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::OnSourceValueChanged()
{
    if (StorePending(m_source->GetValue(), m_current, m_pending))
        m_relay->PostUpdate();
}

template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::OnSourceCaptureStarted()
{
    m_pendingCaptured = true;
    if (!m_captured)
        m_relay->PostCaptureState();
}

// A capture and release that both come before the update cancel out: the capture sets pending to
// true and posts, the release sets it back to false and posts nothing as m_captured is still
// false, and the queued update finds both flags equal.
template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::OnSourceCaptureReleased()
{
    m_pendingCaptured = false;
    if (m_captured)
        m_relay->PostCaptureState();
}

template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::UpdateValue()
{
    if (TakePending(m_current, m_pending))
        m_valueChanged.Notify();
}

template <class CI, class Info, class V, class Holder>
void TConstCaptureValueMTProxy<CI, Info, V, Holder>::UpdateCaptureState()
{
    // Read once into a local, as the source thread may flip the flag at any moment; the state
    // stored and the event fired then agree.
    const bool captured = m_pendingCaptured;
    if (captured == m_captured)
        return;
    m_captured = captured;
    NotifyCaptured(captured);
}

// Fires nothing itself; the answer lets the caller decide on NotifyValueChanged.
template <class CI, class Info, class V, class Holder>
bool TConstCaptureValueMTProxy<CI, Info, V, Holder>::StoreCurrent(V value)
{
    return StoreCurrentValue(value, m_current, m_pending);
}

// The member definitions are visible only here, so another value type needs its own instantiation,
// along with a holder and overloads of the helpers above.
template class TConstCaptureValueMTProxy<TIConstCaptureObject<float, Objects::IConstParamInfo>,
                                         Objects::IConstParamInfo, float, CParamFloatValueHolder>;
template class TConstCaptureValueMTProxy<TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                                         Objects::IConstStringInfo, const char*, CStringValueHolder>;
} // namespace Orvak::DataModel
