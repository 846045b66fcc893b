#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

#include <memory>
#include <vector>

namespace Orvak::DataModel
{
// A link that combines the values of any number of sources into one value and writes it into any
// number of targets: several parameters driven by one control, the largest of several meters, a
// test that a group of parameters is in order, a sum of curves, joined texts.
//
// Created disabled and empty; its creator sets the options, adds sources and targets, then enables
// it. Sources and targets can only be added, or all removed together by Disconnect. Adding either
// to an enabled link writes the targets at once, unless modify-only. While enabled and not paused,
// capturing a source captures the other targets and releasing it releases them; disabling or
// pausing keeps the targets as they are, captured or not.
//
// Neither sources nor targets are owned; the link listens to its sources until it is disconnected
// or destroyed and must go first. No lock: the link runs in the thread that changes a source. Three
// guards (synchronising, capturing, releasing) keep a link whose targets are also its sources from
// recursing: the events its own writes raise come back to it and are ignored. What a write or a capture
// of a target sets off may destroy the link (a collection's count that drops the item holding it): the
// link then stops where it stands, writes or captures no further target and touches nothing of itself.
template <class Source, class Target>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TMultipleCaptureObjectLink();
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;
    // Disabled, then disconnected; no target is released.
    ~TMultipleCaptureObjectLink() override;

    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    // Enabling captures the targets when a source is captured, then writes them (unless
    // modify-only or paused).
    void SetEnabled(bool enabled) override;
    // Resuming an enabled link disables and enables it again (two enabled-changed events).
    void SetPaused(bool paused) override;
    // Writes the targets again only where a source changed, was captured or released, or was added,
    // while the link was paused.
    void ResumeWhereMissed() override;
    // Forgets every target and source; the enabled flag stays.
    void Disconnect() override;
    // Whether one of the sources is the object.
    [[nodiscard]] bool ReadsFrom(const void* object) const override;
    void ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const override;

    // A null object is ignored. A source that is captured already captures nothing when added.
    void AddSource(Source* source);
    void AddTarget(Target* target);

    // Writes only on source changes, never on enabling, adding or reconfiguring.
    void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
    [[nodiscard]] bool IsModifyOnly() const { return m_modifyOnly; }

    // One source and the listeners it carries, which hand the source to the link's handlers.
    struct CItem
    {
        Source* source;
        std::unique_ptr<Core::ICommand> captureListener;
        std::unique_ptr<Core::ICommand> releaseListener;
        std::unique_ptr<Core::ICommand> valueListener;
    };

protected:
    // Combines the sources and writes the targets; changed is the source whose value changed, or
    // null when the link set itself up or was reconfigured.
    virtual void Synchronize(Source* changed) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnCleared() {}

    // The write a reconfiguration asks for: when enabled and not modify-only, unless a
    // synchronisation is running already.
    void Resynchronize();

    [[nodiscard]] bool IsActive() const { return m_enabled && !m_paused; }
    [[nodiscard]] static bool IsSame(const Target* target, const Source* source);
    // Hands the targets to visit in turn, by index (what a target sets off may add targets or disconnect
    // the link), and stops once a visit destroyed the link; answers whether the link still lives. A
    // visit that paused the link (a collection's count that lets the item holding it go, to be woken
    // later) also ends the round: the link touches no further target until it resumes.
    template <class Visit>
    bool ForEachTarget(Visit visit)
    {
        const Core::CLifeline::CWatch link(m_lifeline);
        const bool paused = m_paused;
        for (std::size_t i = 0; i < m_targets.size(); ++i)
        {
            visit(*m_targets[i]);
            if (!link.IsAlive())
                return false;
            if (m_paused && !paused)
            {
                m_missed = true;
                break;
            }
        }
        return true;
    }

    // Watched across every call that may end in the link's destruction.
    Core::CLifeline m_lifeline;

    std::vector<CItem> m_sources;
    std::vector<Target*> m_targets;

private:
    void OnSourceCaptureStarted(Source* source);
    void OnSourceCaptureReleased(Source* source);
    void OnSourceValueChanged(Source* source);
    void SynchronizeGuarded(Source* changed);
    [[nodiscard]] bool MaySetUp() const;

    bool m_enabled;
    bool m_paused;
    // A source changed, was captured, released or added while the link was paused, or a round of
    // its targets was cut short by a pause.
    bool m_missed = false;
    bool m_modifyOnly;
    bool m_synchronizing;
    bool m_capturing;
    bool m_releasing;
    Core::CEventProvider m_enabledChanged;
};

extern template class TMultipleCaptureObjectLink<CaptureParamSource, CaptureParamTarget>;
extern template class TMultipleCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>;
extern template class TMultipleCaptureObjectLink<CaptureStringSource, CaptureStringTarget>;
} // namespace Orvak::DataModel
