/*
 * Merges the events of a parameter's source slots into one value-changed, one capture-started and
 * one capture-released event. Each slot registers three listeners with its source and forwards
 * them to the owner, which decides whether the combined state really changed before it notifies.
 * The capture state lives in the slots' flags, so it is computed from them on demand rather than
 * stored a second time. The owner pointer must be set before a slot is attached, which the
 * constructor sees to.
 */
#include "Orvak/DataModel/Objects/CBaseValueParam.h"

namespace Orvak::DataModel::Objects
{
CBaseValueParam::CSource::CSource()
    : m_valueListener(this, &CSource::OnValueChanged),
      m_captureListener(this, &CSource::OnCaptureStarted),
      m_releaseListener(this, &CSource::OnCaptureReleased)
{
}

CBaseValueParam::CSource::~CSource() = default;

void CBaseValueParam::CSource::Attach(Core::IValueChangedEventProvider* valueEvents, Core::IConstCapture* capture)
{
    // Leaving the previous source first keeps a slot from being registered twice, and lets a null
    // argument simply empty the slot.
    Detach();
    if (valueEvents == nullptr || capture == nullptr)
        return;
    m_valueEvents = valueEvents;
    m_capture = capture;
    m_valueEvents->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_capture->GetCaptureEventProvider().AddListener(m_captureListener);
    m_capture->GetReleaseEventProvider().AddListener(m_releaseListener);
}

void CBaseValueParam::CSource::Detach()
{
    // One pointer answers for both, since they are set and cleared together.
    if (m_valueEvents == nullptr)
        return;
    m_valueEvents->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_capture->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_capture->GetReleaseEventProvider().RemoveListener(m_releaseListener);
    // Cleared before the release below is announced, so a listener of that release already finds
    // the slot disconnected.
    m_valueEvents = nullptr;
    m_capture = nullptr;
    // Its release can no longer reach us: end its hold now rather than stay captured for good.
    if (m_captured)
        m_owner->OnSourceCaptureReleased(*this);
}

void CBaseValueParam::CSource::OnValueChanged()
{
    m_owner->OnSourceValueChanged(*this);
}

void CBaseValueParam::CSource::OnCaptureStarted()
{
    m_owner->OnSourceCaptureStarted(*this);
}

void CBaseValueParam::CSource::OnCaptureReleased()
{
    m_owner->OnSourceCaptureReleased(*this);
}

CBaseValueParam::CBaseValueParam(int sourceCount) : m_sourceCount(sourceCount)
{
    // Every slot gets its owner, including those beyond sourceCount, because array elements are
    // default-constructed and cannot be handed it.
    for (CSource& source : m_sources)
        source.m_owner = this;
}

CBaseValueParam::~CBaseValueParam() = default;

const CParamInfo& CBaseValueParam::GetInfo() const
{
    return m_info;
}

CParamInfo& CBaseValueParam::GetInfo()
{
    return m_info;
}

Core::IEventProvider& CBaseValueParam::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

Core::IEventProvider& CBaseValueParam::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CBaseValueParam::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CBaseValueParam::IsCaptured() const
{
    for (int i = 0; i < m_sourceCount; ++i)
    {
        if (m_sources[i].m_captured)
            return true;
    }
    return false;
}

void CBaseValueParam::OnSourceValueChanged(const CSource& source)
{
    // The same parameter in two slots (x and y of a surface) is one change, announced by the first.
    for (int i = 0; i < m_sourceCount && &m_sources[i] != &source; ++i)
    {
        // The lowest slot announces, whichever listener runs first: with one parameter in slots 1
        // and 2, slot 2 finds it in slot 1 and stays silent, while slot 1 finds no match and
        // notifies.
        if (m_sources[i].m_valueEvents == source.m_valueEvents)
            return;
    }
    m_valueChanged.Notify();
}

void CBaseValueParam::OnSourceCaptureStarted(CSource& source)
{
    // Read before the flag is set: when A is captured and then B, only A sees false here and
    // fires.
    const bool wasCaptured = IsCaptured();
    source.m_captured = true;
    if (!wasCaptured)
        m_captureStarted.Notify();
}

void CBaseValueParam::OnSourceCaptureReleased(CSource& source)
{
    // With A and B both held, releasing A leaves IsCaptured true and is silent; releasing B turns
    // it false and fires. A release while nothing is held fires nothing.
    const bool wasCaptured = IsCaptured();
    source.m_captured = false;
    if (wasCaptured && !IsCaptured())
        m_captureReleased.Notify();
}
} // namespace Orvak::DataModel::Objects
