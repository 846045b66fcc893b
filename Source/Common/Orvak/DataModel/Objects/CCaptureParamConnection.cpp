/*
 * Keeps two parameters equal under a mapping by listening to both and writing each change into the
 * other end. SetEnabled leads to Activate or Deactivate, which take over or release captures and
 * register or remove six listeners. The value listeners end in Propagate, which maps the sender's
 * value, writes it and then refreshes the last values used by difference mode; the capture
 * listeners pass capture and release across. Setters that change the mapping rerun
 * OnFirstValueChanged, so the first end decides. Any outside call may destroy the object, so code
 * that touches members afterwards first asks a lifeline watch.
 */
#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/DataModel/Objects/ParamMapping.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr int kLinearResponseCurve = 6;
} // namespace

CCaptureParamConnection::CCaptureParamConnection(CaptureParamTarget* second, CaptureParamTarget* first)
    : m_first(first),
      m_second(second),
      m_firstValueListener(nullptr),
      m_firstCaptureListener(nullptr),
      m_firstReleaseListener(nullptr),
      m_secondValueListener(nullptr),
      m_secondCaptureListener(nullptr),
      m_secondReleaseListener(nullptr),
      m_enabled(false),
      m_shaping(nullptr),
      m_inverse(nullptr),
      m_reversed(false),
      m_normalized(false),
      m_constrained(false),
      m_depth(0),
      m_diffMode(false),
      m_lastFirstValue(0.0f),
      m_lastSecondValue(0.0f),
      m_paused(false),
      m_secondHeld(false),
      m_firstHeld(false)
{
    // Fills both function pointers. Map dereferences them without a null check, so they have to be
    // set before the first propagation.
    Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(kLinearResponseCurve, m_shaping,
                                                                           m_inverse);
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    // Virtual calls made from a destructor stay in this class, so the releases that Deactivate
    // triggers run the handlers below, not overrides in a derived class. Listeners of enabled
    // changed still hear of it if the connection was enabled.
    SetEnabled(false);
}

bool CCaptureParamConnection::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CCaptureParamConnection::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CCaptureParamConnection::SetEnabled(bool enabled)
{
    // Taken before Activate, which sets m_enabled itself; comparing with the member afterwards
    // would lose the notification.
    const bool wasEnabled = m_enabled;
    // With an end missing only the flag is stored. SetFirst and SetSecond pass that flag back in
    // once the end is there, and this is when activation really happens.
    if (m_first != nullptr && m_second != nullptr)
    {
        if (enabled && m_enabled)
            return;
        const Core::CLifeline::CWatch connection(m_lifeline);
        if (enabled)
            Activate();
        else
            Deactivate();
        // Activation writes and captures parameters, and deactivation releases them; if that
        // destroyed the connection, the flag and the event provider below no longer exist.
        if (!connection.IsAlive())
            return;
    }
    m_enabled = enabled;
    if (m_enabled != wasEnabled)
        m_enabledChanged.Notify();
}

void CCaptureParamConnection::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    // Cleared on pausing and on resuming, so that it covers the current pause only.
    m_missed = false;
    if (!paused && m_enabled)
    {
        // Resuming goes through a full disable and enable: held captures are released and taken
        // again, and enabled changed fires twice, for off and for on.
        const Core::CLifeline::CWatch connection(m_lifeline);
        SetEnabled(false);
        if (connection.IsAlive())
            SetEnabled(true);
    }
}

void CCaptureParamConnection::ResumeWhereMissed()
{
    ResumeKeeping(m_paused, m_missed);
}

void CCaptureParamConnection::ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const
{
    for (const CaptureParamTarget* parameter : {m_first, m_second})
    {
        if (parameter == nullptr)
            continue;
        // dynamic_cast to void yields the address of the complete object, so the same parameter
        // compares equal whichever of its base classes a pointer was made from.
        reads.push_back(dynamic_cast<const void*>(parameter));
        writes.push_back(dynamic_cast<const void*>(parameter));
    }
}

bool CCaptureParamConnection::ReadsFrom(const void* object) const
{
    const auto is = [object](const CaptureParamTarget* parameter) {
        // The null test on the parameter comes first, and a null object is refused below, so an
        // unset end never matches.
        return parameter != nullptr && dynamic_cast<const void*>(parameter) == object;
    };
    return object != nullptr && (is(m_first) || is(m_second));
}

void CCaptureParamConnection::Disconnect()
{
    const Core::CLifeline::CWatch connection(m_lifeline);
    // The first call deactivates while both ends are still known, which lets the listeners be
    // removed and captures released. By the second call an end is missing, so only flags and the
    // pointer change.
    SetFirst(nullptr);
    if (connection.IsAlive())
        SetSecond(nullptr);
}

void CCaptureParamConnection::SetReversed(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    const Core::CLifeline::CWatch connection(m_lifeline);
    // Rewrites the second through the new mapping before the event, so listeners of reversed
    // changed find the value already adapted.
    if (m_enabled)
        OnFirstValueChanged();
    if (connection.IsAlive())
        m_reversedChanged.Notify();
}

bool CCaptureParamConnection::IsReversed() const
{
    return m_reversed;
}

Core::IEventProvider& CCaptureParamConnection::GetReversedChangedEventProvider()
{
    return m_reversedChanged;
}

void CCaptureParamConnection::SetFirst(CaptureParamTarget* first)
{
    const bool wasEnabled = m_enabled;
    const Core::CLifeline::CWatch connection(m_lifeline);
    // Has to run before the pointer changes: Deactivate works on the stored ends and must reach
    // the old parameter, not the new one.
    SetEnabled(false);
    if (!connection.IsAlive())
        return;
    m_first = first;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetSecond(CaptureParamTarget* second)
{
    const bool wasEnabled = m_enabled;
    const Core::CLifeline::CWatch connection(m_lifeline);
    SetEnabled(false);
    if (!connection.IsAlive())
        return;
    m_second = second;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    // In difference mode this moves nothing as long as the last value is current, because both
    // mapped terms use the new setting and cancel.
    if (m_enabled)
        OnFirstValueChanged();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode)
{
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    // Switching on needs no write, since only later changes count from then on. Switching off has
    // to bring the second back to the absolute mapped value.
    if (m_enabled && !diffMode)
        OnFirstValueChanged();
}

bool CCaptureParamConnection::IsDiffMode() const
{
    return m_diffMode;
}

void CCaptureParamConnection::SetResponseCurve(int code)
{
    Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(code, m_shaping, m_inverse);
    if (m_enabled)
        OnFirstValueChanged();
}

void CCaptureParamConnection::SetConstrained(bool constrained)
{
    // Read by Propagate, so it takes effect with the next value that is forwarded.
    m_constrained = constrained;
}

void CCaptureParamConnection::OnFirstCaptureStarted()
{
    if (m_second == nullptr)
        return;
    // A second that someone else holds already stays theirs to release.
    if (!m_second->IsCaptured())
        m_secondHeld = true;
    // Comes last because capturing may destroy the connection; the held flag is already stored by
    // then.
    m_second->Capture();
}

void CCaptureParamConnection::OnFirstValueChanged()
{
    Propagate(m_first, m_second, m_lastFirstValue);
}

void CCaptureParamConnection::OnFirstCaptureReleased()
{
    // Cleared before the release, which may destroy the connection.
    m_secondHeld = false;
    if (m_second != nullptr)
        m_second->Release();
}

void CCaptureParamConnection::OnSecondCaptureStarted()
{
    if (m_first == nullptr)
        return;
    if (!m_first->IsCaptured())
        m_firstHeld = true;
    m_first->Capture();
}

void CCaptureParamConnection::OnSecondValueChanged()
{
    Propagate(m_second, m_first, m_lastSecondValue);
}

void CCaptureParamConnection::OnSecondCaptureReleased()
{
    m_firstHeld = false;
    if (m_first != nullptr)
        m_first->Release();
}

void CCaptureParamConnection::Activate()
{
    // Remembered because OnFirstCaptureStarted captures the second. Asking the second alone
    // further down would mistake that capture for one made by someone else and pass it back to the
    // first.
    const bool firstCaptured = m_first->IsCaptured();
    const Core::CLifeline::CWatch connection(m_lifeline);
    if (firstCaptured)
        OnFirstCaptureStarted();
    if (!connection.IsAlive())
        return;
    Listen(*m_first, m_firstValueListener, m_firstCaptureListener, m_firstReleaseListener,
           &CCaptureParamConnection::OnFirstValueChanged, &CCaptureParamConnection::OnFirstCaptureStarted,
           &CCaptureParamConnection::OnFirstCaptureReleased);
    if (!firstCaptured && m_second->IsCaptured())
        OnSecondCaptureStarted();
    if (!connection.IsAlive())
        return;
    Listen(*m_second, m_secondValueListener, m_secondCaptureListener, m_secondReleaseListener,
           &CCaptureParamConnection::OnSecondValueChanged, &CCaptureParamConnection::OnSecondCaptureStarted,
           &CCaptureParamConnection::OnSecondCaptureReleased);
    // Set ahead of the write below, so that whatever the write sets off already finds the
    // connection enabled.
    m_enabled = true;
    // Starting points for difference mode. The propagation that follows then sees no change, so
    // enabling in that mode leaves the second where it stands.
    m_lastFirstValue = m_first->GetValue();
    m_lastSecondValue = m_second->GetValue();
    OnFirstValueChanged();
}

void CCaptureParamConnection::Deactivate()
{
    // Listeners go before the captures are released, otherwise the release events would come back
    // through them.
    StopListening(*m_second, m_secondValueListener, m_secondCaptureListener, m_secondReleaseListener);
    StopListening(*m_first, m_firstValueListener, m_firstCaptureListener, m_firstReleaseListener);
    const Core::CLifeline::CWatch connection(m_lifeline);
    if (m_secondHeld)
        OnFirstCaptureReleased();
    // The watch is asked first, so m_firstHeld is not read from a destroyed object.
    if (connection.IsAlive() && m_firstHeld)
        OnSecondCaptureReleased();
}

// Serves both ends: the references name the three listener members to fill, and the member
// pointers name the handlers they call.
void CCaptureParamConnection::Listen(CaptureParamTarget& object, Core::ICommand*& valueListener,
                                     Core::ICommand*& captureListener, Core::ICommand*& releaseListener,
                                     void (CCaptureParamConnection::*onValue)(),
                                     void (CCaptureParamConnection::*onCapture)(),
                                     void (CCaptureParamConnection::*onRelease)())
{
    using CListener = Core::TCommand<CCaptureParamConnection>;
    // Enabling twice never happens (SetEnabled returns early), but a stale listener must not leak.
    StopListening(object, valueListener, captureListener, releaseListener);
    // All three exist before any is handed out, so that one that cannot be made leaves nothing behind.
    auto onValueListener = std::make_unique<CListener>(this, onValue);
    auto onCaptureListener = std::make_unique<CListener>(this, onCapture);
    auto onReleaseListener = std::make_unique<CListener>(this, onRelease);
    // Ownership passes to the raw members here; otherwise the smart pointers would delete commands
    // that are still registered when this method returns.
    valueListener = onValueListener.release();
    captureListener = onCaptureListener.release();
    releaseListener = onReleaseListener.release();
    object.GetValueChangedEventProvider().AddListener(valueListener);
    object.GetCaptureEventProvider().AddListener(captureListener);
    object.GetReleaseEventProvider().AddListener(releaseListener);
}

void CCaptureParamConnection::StopListening(CaptureParamTarget& object, Core::ICommand*& valueListener,
                                            Core::ICommand*& captureListener, Core::ICommand*& releaseListener)
{
    object.GetValueChangedEventProvider().RemoveListener(valueListener, true);
    object.GetCaptureEventProvider().RemoveListener(captureListener, true);
    object.GetReleaseEventProvider().RemoveListener(releaseListener, true);
}

// Writes the mapped value of one end into the other. The argument last is the sender's previous
// value and matters in difference mode only.
void CCaptureParamConnection::Propagate(CaptureParamTarget* from, CaptureParamTarget* to, float last)
{
    if (m_paused)
    {
        m_missed = true;
        return;
    }
    const Core::CLifeline::CWatch connection(m_lifeline);
    const CLinkWrite write(dynamic_cast<const void*>(this), IsInItem());
    ++m_depth;
    // The receiver's own value-changed event comes back here while it is written: that echo stops
    // at once, unless a constrained connection must hear what the receiver made of the value.
    const bool nestedRuns = m_constrained && !m_diffMode;
    if ((nestedRuns || m_depth <= 1) && from != nullptr && to != nullptr)
    {
        if (m_diffMode)
        {
            const float value = from->GetValue();
            // Moves the receiver by the change of the mapped value. With a curve that leaves
            // values unchanged, last 2, now 5 and the receiver at 10, it writes 10 + 5 - 2 = 13.
            to->SetValue(to->GetValue() + Map(from, to, value) - Map(from, to, last));
        }
        else
        {
            const float mapped = Map(from, to, from->GetValue());
            to->SetValue(mapped);
            // Writes back when the receiver kept something else. If 2 is written and the receiver
            // clamps it to 1, the sender gets the mapping of 1. The depth test limits this to the
            // outermost call, so two ends that never agree exactly cannot bounce for ever.
            if (connection.IsAlive() && to->GetValue() != mapped && m_constrained && m_depth <= 1)
                Propagate(to, from, 0.0f);
        }
        // Leaves without lowering m_depth, which is gone together with the object.
        if (!connection.IsAlive())
            return;
        // Both ends are read again, since clamping or an echo may have changed either; the next
        // difference then starts from the accepted values. The write may also have led to an end
        // being set to null.
        if (m_first != nullptr && m_second != nullptr)
        {
            m_lastFirstValue = m_first->GetValue();
            m_lastSecondValue = m_second->GetValue();
        }
    }
    --m_depth;
}

float CCaptureParamConnection::Map(CaptureParamTarget* from, CaptureParamTarget* to, float value) const
{
    // The sender picks the direction: the first goes through the shaping function, the second
    // through its inverse.
    const Math::IFunction& function = from == m_first ? *m_shaping : *m_inverse;
    return MapParamValue(function, from->GetInfo(), to->GetInfo(), m_normalized, m_reversed, value);
}
} // namespace Orvak::DataModel::Objects
