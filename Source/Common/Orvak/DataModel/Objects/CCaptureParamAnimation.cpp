/*
 * Puts a value in front of a target parameter and lets a time link carry the target toward it.
 * SetValue clamps, stores and fires value-changed, which the link hears as its source event and
 * turns into writes of the target. In the other direction, two listeners on the target bring its
 * description and outside value changes back, with m_setting and the link's transition state
 * keeping the animation's own writes from returning as new values. Notifications may destroy the
 * object, so a lifeline watch guards the member accesses that follow them in Connect and SetValue.
 */
#include "Orvak/DataModel/Objects/CCaptureParamAnimation.h"

namespace Orvak::DataModel::Objects
{
CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timerProvider,
                                               TICaptureObject<float, IConstParamInfo>* target)
    : m_value(0.0f),
      m_captured(false),
      m_enabled(true),
      m_duration(250),
      m_link(timerProvider, nullptr, nullptr),
      m_target(nullptr),
      m_targetValueListener(this, &CCaptureParamAnimation::OnTargetValueChanged),
      m_targetInfoListener(this, &CCaptureParamAnimation::OnTargetInfoChanged),
      m_setting(false)
{
    m_link.SetEnabled(true);
    if (target != nullptr)
        Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::Disconnect()
{
    if (m_target != nullptr)
    {
        m_target->GetValueChangedEventProvider().RemoveListener(m_targetValueListener);
        m_target->GetInfo().GetInfoChangedEventProvider().RemoveListener(m_targetInfoListener);
        m_target = nullptr;
    }
    // Done even without m_target, because Connect gives the link its target earlier than it sets
    // m_target, and the animation may be destroyed in between.
    m_link.Disconnect();
}

void CCaptureParamAnimation::Connect(TICaptureObject<float, IConstParamInfo>& target)
{
    Disconnect();
    // The description comes before the value, which SetValue clamps to it: a target at 7 in a
    // range of 0 to 10 would become 0 under the empty 0 to 0 range.
    m_info.SetInfo(target.GetInfo());
    // The link has no source yet and writes nothing; what the animation's own change sets off may still
    // destroy it.
    m_link.SetTarget(&target);
    const Core::CLifeline::CWatch animation(m_lifeline);
    SetValue(target.GetValue());
    if (!animation.IsAlive())
        return;
    // Attaching the source may also end in destruction, so the same watch is tested again after
    // it.
    m_link.SetSource(this);
    if (!animation.IsAlive())
        return;
    m_target = &target;
    m_target->GetValueChangedEventProvider().AddListener(m_targetValueListener);
    m_target->GetInfo().GetInfoChangedEventProvider().AddListener(m_targetInfoListener);
}

const CParamInfo& CCaptureParamAnimation::GetInfo() const
{
    return m_info;
}

CParamInfo& CCaptureParamAnimation::GetInfo()
{
    return m_info;
}

float CCaptureParamAnimation::GetValue() const
{
    return m_value;
}

void CCaptureParamAnimation::SetValue(float value)
{
    if (value == m_value)
        return;
    // Saved rather than simply cleared afterwards, because a listener may call SetValue again: the
    // inner call restores true, and only the outermost one returns the flag to false.
    const bool wasSetting = m_setting;
    m_setting = true;
    // The maximum is applied first, so with min 5 above max 3 a value of 4 becomes 3 and then 5;
    // CCaptureParam clamps in the other order and ends at 3.
    if (!(value <= m_info.GetMax()))
        value = m_info.GetMax();
    if (value < m_info.GetMin())
        value = m_info.GetMin();
    m_value = value;
    const Core::CLifeline::CWatch animation(m_lifeline);
    // The link listens: it starts the glide of the target toward the new value.
    m_valueChanged.Notify();
    if (animation.IsAlive())
        m_setting = wasSetting;
}

void CCaptureParamAnimation::Capture()
{
    // Captures are not counted: two calls fire one event, and a single Release ends the hold.
    if (m_captured)
        return;
    m_captured = true;
    m_captureStarted.Notify();
}

void CCaptureParamAnimation::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureReleased.Notify();
}

Core::IEventProvider& CCaptureParamAnimation::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

Core::IEventProvider& CCaptureParamAnimation::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CCaptureParamAnimation::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CCaptureParamAnimation::IsCaptured() const
{
    return m_captured;
}

void CCaptureParamAnimation::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The link itself stays enabled and only its duration changes, so a disabled animation still
    // writes the target.
    m_link.SetDuration(enabled ? m_duration : 0);
    m_enabledChanged.Notify();
}

bool CCaptureParamAnimation::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CCaptureParamAnimation::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CCaptureParamAnimation::SetRefreshTime(int milliseconds)
{
    m_link.SetRefreshTime(milliseconds);
}

int CCaptureParamAnimation::GetRefreshTime() const
{
    return m_link.GetRefreshTime();
}

void CCaptureParamAnimation::SetPaused(bool paused)
{
    m_link.SetPaused(paused);
}

void CCaptureParamAnimation::ResumeWhereMissed()
{
    m_link.ResumeWhereMissed();
}

void CCaptureParamAnimation::ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const
{
    // The cast to void yields the address of the complete object, so one parameter compares equal
    // whichever of its base classes it was reached through.
    reads.push_back(dynamic_cast<const void*>(this));
    if (m_target != nullptr)
        writes.push_back(dynamic_cast<const void*>(m_target));
}

void CCaptureParamAnimation::SetDuration(int milliseconds)
{
    m_duration = milliseconds;
    // While disabled the link keeps its duration of 0: a call with 400 is only stored, and
    // SetEnabled (true) hands over the 400.
    if (m_enabled)
        m_link.SetDuration(milliseconds);
}

// Steps of a running glide must not be taken over: on the way from 0 to 10, adopting an
// intermediate 4 would replace the 10 that was asked for. At rest, another writer's 8 is adopted
// through SetValue, so the animation's own listeners hear of it too.
void CCaptureParamAnimation::OnTargetValueChanged()
{
    // At rest, another writer's change becomes the animation's value; the link's next glide would
    // go from the target's value to that same value, which moves nothing.
    if (m_target != nullptr && !m_setting && !m_link.IsInTransition())
        SetValue(m_target->GetValue());
}

// Only the description is copied; the stored value is not clamped to the new range until a later
// SetValue stores one.
void CCaptureParamAnimation::OnTargetInfoChanged()
{
    if (m_target != nullptr)
        m_info.SetInfo(m_target->GetInfo());
}
} // namespace Orvak::DataModel::Objects
