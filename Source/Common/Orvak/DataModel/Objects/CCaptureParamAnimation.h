#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"

namespace Orvak::DataModel::Objects
{
// A writable parameter standing in front of another one, its target: setting the animation's value
// makes the target glide there in a straight line over a duration (250 ms unless set), one step
// per tick of the timer provider. Skins bind a control to the animation instead of the parameter to
// get smooth movements.
//
// The value is the one asked for (clamped to the target's range), not the target's momentary one.
// A change that another writer makes to the target while no glide runs becomes the animation's
// value without moving anything; during a glide, changes of the target are not taken over. While
// the animation is captured the target is held too, until the glide that runs at the release ends.
// Disabled, the animation moves the target at once.
//
// What a write of the target sets off may destroy the animation (a collection's count that drops the
// item holding it); it then touches nothing of itself again.
//
// The target is not owned; it must outlive the animation or be disconnected first. Editor thread
// only; the glide runs on the timer provider's thread, which must be the same one.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<TICaptureObject<float, IConstParamInfo>>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime
{
public:
    // Enabled, value 0, the empty description; connected to the target when one is given.
    CCaptureParamAnimation(System::ITimerProvider* timerProvider, TICaptureObject<float, IConstParamInfo>* target);
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
    ~CCaptureParamAnimation() override;

    // Leaves the target's events and lets go of the target; the value and description stay.
    void Disconnect() override;
    // Takes the target's description and value, so that the animation starts where the target is.
    void Connect(TICaptureObject<float, IConstParamInfo>& target) override;

    [[nodiscard]] const CParamInfo& GetInfo() const override;
    CParamInfo& GetInfo() override;
    [[nodiscard]] float GetValue() const override;
    // Does nothing when the value equals the stored one; otherwise stores it clamped to the
    // description (NaN gives the maximum) and fires value-changed, which starts the glide. The
    // comparison is with the value as given, so an out-of-range value set twice fires twice.
    void SetValue(float value) override;
    void Capture() override;
    void Release() override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

    // Disabled, the glide takes no time; enabled again, the stored duration applies again.
    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    // The tick period of the glide.
    void SetRefreshTime(int milliseconds) override;
    [[nodiscard]] int GetRefreshTime() const override;
    // Paused, the animation's changes reach the target no more; resumed, the target glides to the
    // animation's value.
    void SetPaused(bool paused) override;
    // Resumed where nothing changed while paused, a glide under way goes on where it is.
    void ResumeWhereMissed() override;
    // Reads its own value, which others write; writes the target.
    void ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const override;

    // Stored; applies to the next glide while enabled, else from the next SetEnabled (true).
    void SetDuration(int milliseconds);

private:
    void OnTargetValueChanged();
    void OnTargetInfoChanged();

    // Watched across every call that may end in the animation's destruction.
    Core::CLifeline m_lifeline;
    float m_value;
    bool m_captured;
    bool m_enabled;
    int m_duration;
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::CEventProvider m_enabledChanged;
    // Its source is this animation, its target the animated parameter.
    CCaptureParamTimeLink m_link;
    CParamInfo m_info;
    TICaptureObject<float, IConstParamInfo>* m_target;
    Core::TCommand<CCaptureParamAnimation> m_targetValueListener;
    Core::TCommand<CCaptureParamAnimation> m_targetInfoListener;
    bool m_setting;
};
} // namespace Orvak::DataModel::Objects
