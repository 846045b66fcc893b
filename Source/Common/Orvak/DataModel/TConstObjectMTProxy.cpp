/*
 * Mirrors a function object from one thread into another by handing over clones, each owned by one
 * pointer at a time. The source's change event clones the function into m_pending under m_lock,
 * and UpdateValue moves that pointer to m_current on the proxy thread and deletes the function
 * held before. A null m_pending means no clone is waiting, which is also how the handler knows
 * whether it must post an update. Capture changes travel separately, through two atomic flags.
 */
#include "Orvak/DataModel/TConstObjectMTProxy.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/System/IThreadInvoker.h"

#include <utility>

namespace Orvak::DataModel
{
using Core::CAutoLock;

namespace
{
// The unnamed pointer argument only selects the overload for F; the caller owns the function
// returned.
Math::IFunction* DefaultFunction(Math::IFunction*)
{
    return new Math::CConstantFunction(0.0f);
}

Math::IBinaryFunction* DefaultFunction(Math::IBinaryFunction*)
{
    return new Math::CConstantBinaryFunction(0.0f);
}
} // namespace

// m_current starts as the default function because GetValue dereferences it unchecked, so it must
// never be null. ConnectToSource then replaces it with a clone of the source's function.
template <class CI, class Info, class F>
TConstObjectMTProxy<CI, Info, F>::TConstObjectMTProxy(CI* source, System::IThreadInvoker* proxyThread,
                                                      System::IThreadInvoker* sourceThread)
    : m_proxyThread(proxyThread),
      m_sourceThread(sourceThread),
      m_current(DefaultFunction(static_cast<F*>(nullptr))),
      m_source(source),
      m_relay(new CProxyUpdateRelay(this, proxyThread))
{
    m_sourceThread->InvokeAndWait(new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::ConnectToSource),
                                  true);
    if (m_captured)
        m_captureStarted.Notify();
}

template <class CI, class Info, class F>
TConstObjectMTProxy<CI, Info, F>::~TConstObjectMTProxy()
{
    m_sourceThread->InvokeAndWait(
        new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::DisconnectFromSource), true);
    m_relay->Detach();
    delete m_current;
    // A clone whose update never ran is still owned here. The guard ends with the destructor's
    // body, before m_lock itself is destroyed.
    CAutoLock guard(m_lock);
    delete std::exchange(m_pending, nullptr);
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::ConnectToSource()
{
    using Listener = Core::TCommand<TConstObjectMTProxy>;
    m_captureListener = new Listener(this, &TConstObjectMTProxy::OnSourceCaptureStarted);
    m_source->GetCaptureEventProvider().AddListener(*m_captureListener);
    m_releaseListener = new Listener(this, &TConstObjectMTProxy::OnSourceCaptureReleased);
    m_source->GetReleaseEventProvider().AddListener(*m_releaseListener);
    m_valueChangedListener = new Listener(this, &TConstObjectMTProxy::OnSourceValueChanged);
    m_source->GetValueChangedEventProvider().AddListener(*m_valueChangedListener);

    // Cloned on the source's thread, where the function is read without a lock. m_pending stays
    // null, so connecting alone causes no update.
    delete std::exchange(m_current, m_source->GetValue().Clone());
    m_captured = m_source->IsCaptured();
    m_pendingCaptured = m_source->IsCaptured();
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::DisconnectFromSource()
{
    m_source->GetCaptureEventProvider().RemoveListener(m_captureListener, true);
    m_source->GetReleaseEventProvider().RemoveListener(m_releaseListener, true);
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueChangedListener, true);
}

// If the source changes to A, B and C before the proxy thread runs, A is stored and posts the
// update, B replaces and deletes A, C replaces and deletes B, and the one update takes C. Cloning
// and deleting stay outside the lock, which covers just the pointer exchange.
template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::OnSourceValueChanged()
{
    F* clone = m_source->GetValue().Clone();
    F* superseded = nullptr;
    {
        CAutoLock guard(m_lock);
        superseded = std::exchange(m_pending, clone);
    }
    if (superseded != nullptr)
        delete superseded; // its update is queued still and takes the new clone
    else
        m_relay->PostUpdate();
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::OnSourceCaptureStarted()
{
    m_pendingCaptured = true;
    if (!m_captured)
        m_relay->PostCaptureState();
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::OnSourceCaptureReleased()
{
    m_pendingCaptured = false;
    if (m_captured)
        m_relay->PostCaptureState();
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::UpdateValue()
{
    F* taken = nullptr;
    {
        CAutoLock guard(m_lock);
        taken = std::exchange(m_pending, nullptr);
    }
    // Happens when UpdateValue, which is public, was called ahead of the queued update and has
    // already taken the clone.
    if (taken == nullptr)
        return;
    // Ends every reference GetValue gave out before. The new function is in place before the
    // event, so listeners read it.
    delete std::exchange(m_current, taken);
    m_valueChanged.Notify();
}

template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::UpdateCaptureState()
{
    // One read decides both the stored flag and the event, even if the source thread changes the
    // pending flag meanwhile.
    const bool captured = m_pendingCaptured;
    if (captured == m_captured)
        return;
    m_captured = captured;
    NotifyCaptured(captured);
}

// The clone is made before the old function is deleted, so passing the proxy's own current
// function works. A pending clone is left alone and replaces this one at the next UpdateValue.
template <class CI, class Info, class F>
void TConstObjectMTProxy<CI, Info, F>::StoreCurrent(const F& function)
{
    delete std::exchange(m_current, function.Clone());
}

// Each F used here needs a DefaultFunction overload above.
template class TConstObjectMTProxy<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>,
                                   Objects::IConstCurveInfo, Math::IFunction>;
template class TConstObjectMTProxy<TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>,
                                   Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
} // namespace Orvak::DataModel
