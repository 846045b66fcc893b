/*
 * Carries values and captures from a source to a target. The source's three events enter through
 * the Hear methods, which note what a paused link misses, and go on to the virtual On methods,
 * which check the enabled and paused flags before they write, capture or release. Enabling,
 * resuming and changing the source run through ApplyEnabled, which rebuilds hold and value from
 * the source as it stands. m_targetHeld records that a release is still owed, and a lifeline watch
 * tells the longer sequences when a callback has destroyed the link.
 */
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel
{
template <class Source, class Target>
TBaseCaptureObjectLink<Source, Target>::TBaseCaptureObjectLink(Source* source, Target* target)
    : m_source(nullptr),
      m_target(nullptr),
      m_modifyOnly(false),
      m_targetHeld(false),
      m_valueListener(this, &TBaseCaptureObjectLink::HearValueChanged),
      m_captureListener(this, &TBaseCaptureObjectLink::HearCaptureStarted),
      m_releaseListener(this, &TBaseCaptureObjectLink::HearCaptureReleased),
      m_enabled(false),
      m_paused(false)
{
    // Source and target start null and the link disabled, so SetSource finds nothing to detach and
    // writes nothing. The hooks called from here run in their base form, since the derived part is
    // not built yet.
    SetSource(source);
    m_target = target;
    OnTargetChanged();
}

template <class Source, class Target>
TBaseCaptureObjectLink<Source, Target>::~TBaseCaptureObjectLink()
{
    // Off the source's events first: the concrete link is gone already, so no event may reach its
    // handlers, not even one that releasing the target sets off.
    DetachFromSource();
    m_source = nullptr;
    // Not done through OnSourceCaptureReleased, which does nothing while paused: a hold kept
    // through a pause must be given back as well.
    ReleaseHeldTarget();
    m_enabled = false;
}

template <class Source, class Target>
bool TBaseCaptureObjectLink<Source, Target>::IsEnabled() const
{
    return m_enabled;
}

template <class Source, class Target>
Core::IEventProvider& TBaseCaptureObjectLink<Source, Target>::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    const Core::CLifeline::CWatch link(m_lifeline);
    ApplyEnabled(enabled);
    if (link.IsAlive())
        m_enabledChanged.Notify();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    // The restart below writes and captures afresh, so earlier misses no longer count; a new pause
    // starts with an empty record.
    m_missed = false;
    if (!paused && m_enabled)
    {
        // Drops the hold and takes it again as the source now stands, and writes the current value.
        const Core::CLifeline::CWatch link(m_lifeline);
        // The pause flag is already down, so the hold can be released. ApplyEnabled instead of
        // SetEnabled keeps this off-and-on from firing the enabled-changed event.
        ApplyEnabled(false);
        if (link.IsAlive())
            ApplyEnabled(true);
    }
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::ResumeWhereMissed()
{
    ResumeKeeping(m_paused, m_missed);
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::ListEnds(std::vector<const void*>& reads,
                                                      std::vector<const void*>& writes) const
{
    // The cast to void yields the address of the complete object, so one object reached through
    // different interfaces is listed under one address.
    if (m_source != nullptr)
        reads.push_back(dynamic_cast<const void*>(m_source));
    if (m_target != nullptr)
        writes.push_back(dynamic_cast<const void*>(m_target));
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::HearValueChanged()
{
    // Noted before the virtual call, which may destroy the link; once set, the flag stays set
    // through later events.
    m_missed = m_missed || m_paused;
    OnSourceValueChanged();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::HearCaptureStarted()
{
    m_missed = m_missed || m_paused;
    OnSourceCaptureStarted();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::HearCaptureReleased()
{
    m_missed = m_missed || m_paused;
    OnSourceCaptureReleased();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::Disconnect()
{
    const Core::CLifeline::CWatch link(m_lifeline);
    ReleaseHeldTarget();
    if (!link.IsAlive())
        return;
    // With the target gone first, the off-and-on inside SetSource has nothing to release or write.
    // An enabled link still fires enabled-changed twice there and ends enabled without a source.
    m_target = nullptr;
    OnTargetChanged();
    SetSource(nullptr);
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::SetSource(Source* source)
{
    const bool wasEnabled = m_enabled;
    const Core::CLifeline::CWatch link(m_lifeline);
    // Runs while the old source is still in place: with a null source ApplyEnabled would merely
    // set the flag and leave the hold.
    SetEnabled(false);
    if (!link.IsAlive())
        return;
    DetachFromSource();
    m_source = source;
    if (m_source != nullptr)
    {
        m_source->GetValueChangedEventProvider().AddListener(m_valueListener);
        m_source->GetCaptureEventProvider().AddListener(m_captureListener);
        m_source->GetReleaseEventProvider().AddListener(m_releaseListener);
    }
    // The hook comes before re-enabling, so a derived link can adapt to the new source before its
    // first value is written.
    OnSourceChanged();
    if (link.IsAlive())
        SetEnabled(wasEnabled);
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::SetTarget(Target* target)
{
    if (target != m_target)
    {
        const Core::CLifeline::CWatch link(m_lifeline);
        ReleaseHeldTarget();
        if (!link.IsAlive())
            return;
    }
    m_target = target;
    OnTargetChanged();
    if (!m_modifyOnly && target != nullptr)
        OnSourceValueChanged();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::OnSourceCaptureStarted()
{
    if (!m_enabled || m_paused || m_target == nullptr)
        return;
    // Set before the call: if Capture destroys the link, the destructor sees the hold and releases
    // it.
    m_targetHeld = true;
    m_target->Capture();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::OnSourceValueChanged()
{
    if (m_enabled && !m_paused)
        Synchronize();
    // A source or target set anew while paused is written once the link resumes.
    else if (m_paused)
        m_missed = true;
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::OnSourceCaptureReleased()
{
    if (!m_enabled || m_paused || m_target == nullptr)
        return;
    // Cleared first, so that a destructor running inside Release does not release a second time.
    m_targetHeld = false;
    m_target->Release();
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::ApplyEnabled(bool enabled)
{
    // Without a source there is no capture to follow and no value to write; the flag is kept so
    // that a later SetSource enables the link again.
    if (m_source == nullptr)
    {
        m_enabled = enabled;
        return;
    }
    const Core::CLifeline::CWatch link(m_lifeline);
    if (!enabled)
    {
        // Still counted as enabled here, so that a link that is not paused gives its hold back.
        if (m_targetHeld)
            OnSourceCaptureReleased();
        if (!link.IsAlive())
            return;
        m_enabled = false;
        OnDisabled();
    }
    else if (!m_enabled)
    {
        // Raised first because the On methods below ignore a disabled link. The capture precedes
        // the value, so the target is already held when the write arrives.
        m_enabled = true;
        if (m_source->IsCaptured())
            OnSourceCaptureStarted();
        if (!link.IsAlive())
            return;
        OnEnabled();
        if (!m_modifyOnly)
            OnSourceValueChanged();
        if (!link.IsAlive())
            return;
    }
    m_enabled = enabled;
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::DetachFromSource()
{
    if (m_source == nullptr)
        return;
    m_source->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_source->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_source->GetReleaseEventProvider().RemoveListener(m_releaseListener);
}

template <class Source, class Target>
void TBaseCaptureObjectLink<Source, Target>::ReleaseHeldTarget()
{
    if (!m_targetHeld || m_target == nullptr)
        return;
    m_targetHeld = false;
    m_target->Release();
}

template <class Source, class Target>
TCaptureObjectLink<Source, Target>::TCaptureObjectLink(Source* source, Target* target)
    : TBaseCaptureObjectLink<Source, Target>(source, target)
{
}

template <class Source, class Target>
TCaptureObjectLink<Source, Target>::~TCaptureObjectLink() = default;

template <class Source, class Target>
void TCaptureObjectLink<Source, Target>::Synchronize()
{
    if (this->m_source == nullptr || this->m_target == nullptr)
        return;
    // A named local, so that it lives until SetValue has returned.
    const CLinkWrite write(dynamic_cast<const void*>(this), this->IsInItem());
    this->m_target->SetValue(this->m_source->GetValue());
}

template class TBaseCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
template class TBaseCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
template class TBaseCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
// This pair gets the base class alone: a float cannot be passed on unchanged as a string, so its
// link must supply its own Synchronize.
template class TBaseCaptureObjectLink<CaptureParamSource, CaptureStringTarget>;
template class TCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
template class TCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
template class TCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
} // namespace Orvak::DataModel
