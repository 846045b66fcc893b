#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel
{
// A one-way link: whenever the source's value changes the link writes a value derived from it into
// the target, and while the source is captured (a user holds it) the link holds the target too.
// Skins tie controls, parameters, displays and strings together with links.
//
// A link is created disabled; its creator sets the options, connects source and target, then
// enables it. Enabled and paused are independent: the link acts on its source's events only while
// enabled and not paused. Resuming an enabled link, or enabling it, writes the current source value
// (unless modify-only) and takes the hold again when the source is captured; disabling it while not
// paused ends its hold. Pausing keeps the hold.
//
// A link never leaves a capture of its own behind: letting go of a target it holds (another
// SetTarget, Disconnect, destruction) releases it.
//
// What a write or a capture of the target sets off may destroy the link (a collection's count that
// drops the item holding it): the link then stops where it stands and touches nothing of itself again.
//
// Neither object is owned. The link listens to its source's value-changed, capture-started and
// capture-released events until it changes source, is disconnected or is destroyed; it must be
// destroyed or disconnected before its source dies, and its target must outlive its hold. No lock:
// the link runs in the thread that changes its source. Loops of links come to rest because model
// objects notify only on real changes and an event never re-enters a listener that is running.
//
// Source is a read-only model-object interface, Target a writable one. The instances are the
// parameter, curve and string copies and the parameter-to-string link (see the link classes).
template <class Source, class Target>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    // Disabled; either object may be null. Nothing is written.
    TBaseCaptureObjectLink(Source* source, Target* target);
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;
    // Leaves the source's events and releases a target it still holds; no event fires.
    ~TBaseCaptureObjectLink() override;

    [[nodiscard]] bool IsEnabled() const override;
    // Fired whenever the flag changes, also by SetSource on an enabled link (off, then on).
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    void SetEnabled(bool enabled) override;
    void SetPaused(bool paused) override;
    // Brings the target up to date only where the source changed, or was captured or released, while
    // the link was paused.
    void ResumeWhereMissed() override;
    [[nodiscard]] bool ReadsFrom(const void* object) const override
    {
        return m_source != nullptr && object != nullptr && dynamic_cast<const void*>(m_source) == object;
    }
    void ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const override;
    // Forgets the target (releasing it when held) and the source; the enabled flag stays, so a link
    // connected again later restarts without a new SetEnabled.
    void Disconnect() override;

    // Moves the listeners to another source (null only detaches): disables the link, changes source
    // and enables it again when it was enabled.
    void SetSource(Source* source);
    // Writes the new target at once unless modify-only. The new target is not captured even when
    // the source is; a held old target is released.
    void SetTarget(Target* target);

    // Modify-only: the link writes its target only when the source value is modified, never merely
    // because it was connected, enabled or reconfigured. Set before connecting.
    void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
    [[nodiscard]] bool IsModifyOnly() const { return m_modifyOnly; }

protected:
    // Writes the target from the source.
    virtual void Synchronize() = 0;
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnSourceChanged() {}
    virtual void OnTargetChanged() {}
    // Takes the hold: when enabled, not paused and with a target.
    virtual void OnSourceCaptureStarted();
    // Synchronize when enabled and not paused.
    virtual void OnSourceValueChanged();
    // Ends the hold: when enabled, not paused and with a target.
    virtual void OnSourceCaptureReleased();

    [[nodiscard]] bool IsPaused() const { return m_paused; }

    // Watched across every call that may end in the link's destruction.
    Core::CLifeline m_lifeline;
    Source* m_source;
    Target* m_target;
    bool m_modifyOnly;
    // The link captured the target on behalf of the captured source.
    bool m_targetHeld;

private:
    void ApplyEnabled(bool enabled);
    void DetachFromSource();
    void ReleaseHeldTarget();
    // The source's events, heard first here: a paused link notes that it missed one.
    void HearValueChanged();
    void HearCaptureStarted();
    void HearCaptureReleased();

    Core::TCommand<TBaseCaptureObjectLink> m_valueListener;
    Core::TCommand<TBaseCaptureObjectLink> m_captureListener;
    Core::TCommand<TBaseCaptureObjectLink> m_releaseListener;
    bool m_enabled;
    bool m_paused;
    // The source changed, or was captured or released, while the link was paused.
    bool m_missed = false;
    Core::CEventProvider m_enabledChanged;
};

// The link that copies the source's value into the target as it is.
template <class Source, class Target>
class TCaptureObjectLink : public TBaseCaptureObjectLink<Source, Target>
{
public:
    TCaptureObjectLink(Source* source, Target* target);
    ~TCaptureObjectLink() override;

protected:
    // The target is given the source's value when both exist.
    void Synchronize() override;
};

// The instances, built once in the library.
using CaptureParamSource = TIConstCaptureObject<float, Objects::IConstParamInfo>;
using CaptureParamTarget = TICaptureObject<float, Objects::IConstParamInfo>;
using CaptureCurveSource = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using CaptureCurveTarget = TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using CaptureStringSource = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using CaptureStringTarget = TICaptureObject<const char*, Objects::IConstStringInfo>;

extern template class TBaseCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
extern template class TBaseCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
extern template class TBaseCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
extern template class TBaseCaptureObjectLink<CaptureParamSource, CaptureStringTarget>;
extern template class TCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
extern template class TCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
extern template class TCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
} // namespace Orvak::DataModel
