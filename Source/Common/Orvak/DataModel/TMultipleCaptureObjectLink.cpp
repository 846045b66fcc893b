/*
 * Passes captures, releases and value changes from a set of sources on to a set of targets. Each
 * source gets three listeners that carry its pointer, so the handlers know who fired; captures and
 * releases go to the targets directly, value changes through SynchronizeGuarded. An object may be
 * source and target at once, so the m_capturing, m_releasing and m_synchronizing flags stop a link
 * from answering events it caused itself. Calls into targets and listeners may destroy the link,
 * which is why a lifeline watch or ForEachTarget's answer is checked before members are touched
 * again. Sources and targets are not owned and must stay valid until Disconnect.
 */
#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"

#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel
{
template <class Source, class Target>
TMultipleCaptureObjectLink<Source, Target>::TMultipleCaptureObjectLink()
    : m_enabled(false),
      m_paused(false),
      m_modifyOnly(false),
      m_synchronizing(false),
      m_capturing(false),
      m_releasing(false)
{
}

template <class Source, class Target>
TMultipleCaptureObjectLink<Source, Target>::~TMultipleCaptureObjectLink()
{
    // Listeners of the enabled event still hear the link go off if it was on; Disconnect alone
    // would not tell them.
    SetEnabled(false);
    Disconnect();
}

template <class Source, class Target>
bool TMultipleCaptureObjectLink<Source, Target>::IsEnabled() const
{
    return m_enabled;
}

template <class Source, class Target>
Core::IEventProvider& TMultipleCaptureObjectLink<Source, Target>::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

// Turning the link on brings the targets in line before the event is fired: they are captured if
// at least one source is, then synchronized. Turning it off goes straight to the event.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Stored before the set-up below, because MaySetUp asks for it.
    m_enabled = enabled;
    const Core::CLifeline::CWatch link(m_lifeline);
    if (enabled)
    {
        bool anyCaptured = false;
        for (const CItem& item : m_sources)
            anyCaptured = anyCaptured || item.source->IsCaptured();
        if (anyCaptured && IsActive() && !m_capturing)
        {
            // Capturing a target that is also a source fires OnSourceCaptureStarted, which returns
            // early while this is set.
            m_capturing = true;
            const bool alive = ForEachTarget([](Target& target) {
                if (!target.IsCaptured())
                    target.Capture();
            });
            // The link is gone, so even resetting m_capturing would write to freed memory.
            if (!alive)
                return;
            m_capturing = false;
        }
        if (MaySetUp())
            SynchronizeGuarded(nullptr);
        if (!link.IsAlive())
            return;
    }
    m_enabledChanged.Notify();
}

// Resuming an enabled link switches it off and on, as SetEnabled(true) alone would return at once
// with nothing changed. That repeats the whole set-up and fires the enabled event twice. The watch
// is needed because a listener of the first event may destroy the link.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    m_missed = false;
    if (!paused && m_enabled)
    {
        const Core::CLifeline::CWatch link(m_lifeline);
        SetEnabled(false);
        if (link.IsAlive())
            SetEnabled(true);
    }
}

template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::ResumeWhereMissed()
{
    ResumeKeeping(m_paused, m_missed);
}

// The cast to void gives the address of the complete object. With virtual bases, the Source and
// Target pointers to one object can differ, but the addresses listed here are equal, so reads and
// writes can be matched.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::ListEnds(std::vector<const void*>& reads,
                                                          std::vector<const void*>& writes) const
{
    for (const CItem& item : m_sources)
        reads.push_back(dynamic_cast<const void*>(item.source));
    for (const Target* target : m_targets)
        writes.push_back(dynamic_cast<const void*>(target));
}

template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::Disconnect()
{
    m_targets.clear();
    // Taken out of the member first, so that nothing a removal sets off walks a half-emptied list.
    std::vector<CItem> sources;
    sources.swap(m_sources);
    for (CItem& item : sources)
    {
        item.source->GetCaptureEventProvider().RemoveListener(*item.captureListener);
        item.source->GetReleaseEventProvider().RemoveListener(*item.releaseListener);
        item.source->GetValueChangedEventProvider().RemoveListener(*item.valueListener);
    }
    // The listeners were lent to the sources by reference and are owned by these items, so they
    // may go only after every removal.
    sources.clear();
    OnCleared();
}

// Expects the address of the complete object, as ListEnds gives it; a pointer to one of its
// interfaces may not match.
template <class Source, class Target>
bool TMultipleCaptureObjectLink<Source, Target>::ReadsFrom(const void* object) const
{
    if (object == nullptr)
        return false;
    for (const CItem& item : m_sources)
        if (dynamic_cast<const void*>(item.source) == object)
            return true;
    return false;
}

// Null is ignored. A source added twice gets two items and two sets of listeners, so each of its
// events arrives twice.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::AddSource(Source* source)
{
    if (source == nullptr)
        return;
    using CHandler = Core::TArgCommand<TMultipleCaptureObjectLink, Source*>;
    using CListener = Core::TArgCommandWrapper<CHandler>;
    CItem item{source,
               std::make_unique<CListener>(CHandler(this, &TMultipleCaptureObjectLink::OnSourceCaptureStarted), source),
               std::make_unique<CListener>(CHandler(this, &TMultipleCaptureObjectLink::OnSourceCaptureReleased), source),
               std::make_unique<CListener>(CHandler(this, &TMultipleCaptureObjectLink::OnSourceValueChanged), source)};
    source->GetCaptureEventProvider().AddListener(*item.captureListener);
    source->GetReleaseEventProvider().AddListener(*item.releaseListener);
    source->GetValueChangedEventProvider().AddListener(*item.valueListener);
    // Moving the item moves only the pointers to its listeners, so the references the source holds
    // stay valid, also when the vector grows.
    m_sources.push_back(std::move(item));
    // Notes that something passed the link by during a pause; without a pause the flag keeps its
    // value.
    m_missed = m_missed || m_paused;
    OnSourceAdded();
    if (MaySetUp())
        SynchronizeGuarded(source);
}

template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::AddTarget(Target* target)
{
    if (target == nullptr)
        return;
    m_targets.push_back(target);
    m_missed = m_missed || m_paused;
    // Null stands for no particular source, as a new target needs the state and not one change.
    if (MaySetUp())
        SynchronizeGuarded(nullptr);
}

// Unlike MaySetUp it does not ask for m_paused, so it also works on a paused link.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::Resynchronize()
{
    if (m_enabled && !m_modifyOnly && !m_synchronizing)
        SynchronizeGuarded(nullptr);
}

// Converting the target to its Source base makes the two pointers comparable, so the handlers can
// leave out the object that fired.
template <class Source, class Target>
bool TMultipleCaptureObjectLink<Source, Target>::IsSame(const Target* target, const Source* source)
{
    return target != nullptr && static_cast<const Source*>(target) == source;
}

// With sources A and B and targets B and C, capturing A captures B and C. B's own event comes back
// here, finds m_capturing set and goes no further.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::OnSourceCaptureStarted(Source* source)
{
    m_missed = m_missed || m_paused;
    if (!IsActive() || m_capturing)
        return;
    m_capturing = true;
    const bool alive = ForEachTarget([source](Target& target) {
        if (!IsSame(&target, source) && !target.IsCaptured())
            target.Capture();
    });
    if (alive)
        m_capturing = false;
}

// The other sources are not asked, so one release frees the targets even if another source is
// still captured.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::OnSourceCaptureReleased(Source* source)
{
    m_missed = m_missed || m_paused;
    if (!IsActive() || m_releasing)
        return;
    m_releasing = true;
    const bool alive = ForEachTarget([source](Target& target) {
        if (!IsSame(&target, source) && target.IsCaptured())
            target.Release();
    });
    if (alive)
        m_releasing = false;
}

template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::OnSourceValueChanged(Source* source)
{
    m_missed = m_missed || m_paused;
    // Setting a target that is also a source fires its event at once, inside Synchronize. Such a
    // change is dropped here, not queued, or the link would call itself again.
    if (IsActive() && !m_synchronizing)
        SynchronizeGuarded(source);
}

// Callers must check m_synchronizing first: a nested call would clear the flag while the outer one
// is still running.
template <class Source, class Target>
void TMultipleCaptureObjectLink<Source, Target>::SynchronizeGuarded(Source* changed)
{
    const Core::CLifeline::CWatch link(m_lifeline);
    m_synchronizing = true;
    Synchronize(changed);
    if (link.IsAlive())
        m_synchronizing = false;
}

// Guards the synchronizing done on enabling or on adding an end. m_modifyOnly blocks just that;
// OnSourceValueChanged does not look at it, so later changes can still pass.
template <class Source, class Target>
bool TMultipleCaptureObjectLink<Source, Target>::MaySetUp() const
{
    return m_enabled && !m_modifyOnly && !m_paused && !m_synchronizing;
}

// The definitions above are visible only here, so a link between other types needs its own line.
template class TMultipleCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
template class TMultipleCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
template class TMultipleCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
} // namespace Orvak::DataModel
