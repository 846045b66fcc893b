#include "Orvak/SkinEngine/Model/CAskedParamValue.h"

namespace Orvak::SkinEngine
{
CAskedParamValue::CAskedParamValue(CParamObject& param)
    : m_param(param), m_asked(param.GetValue()), m_madeInChange(CCountChange::IsUnderWay())
{
    if (m_madeInChange)
    {
        m_watching = true;
        CCountChange::Watch(*this);
    }
    m_param.GetValueChangedEventProvider().AddListener(m_listener);
}

CAskedParamValue::~CAskedParamValue()
{
    m_param.GetValueChangedEventProvider().RemoveListener(m_listener);
    if (m_told)
        m_param.GetValueChangedEventProvider().RemoveListener(m_toldListener);
    if (m_watching)
        CCountChange::Forget(*this);
}

float CAskedParamValue::GetValue() const
{
    return m_looped ? m_asked : m_param.GetValue();
}

void CAskedParamValue::Ask()
{
    m_asked = m_param.GetValue();
    m_looped = false;
    m_setInChange = false;
}

void CAskedParamValue::Restore()
{
    if (m_looped || m_setInChange)
        m_param.SetValue(m_asked);
    Ask();
}

void CAskedParamValue::OnValueChanged()
{
    if (CCountChange::CBuildSteps::AreTakenAgain() && !m_madeInChange)
    {
        // Set by the steps of a build taken again (a settle): it follows from the value asked for,
        // with which the build sets it again.
        m_looped = true;
        return;
    }
    if (!CCountChange::IsUnderWay())
    {
        // Asked for from outside any change of counts: a knob, a state, a link from elsewhere. Until
        // every listener has heard of it, a change of counts that sets the parameter again was set off
        // by this value and comes back to it: a loop, which the link still busy with the value cuts
        // short where the build would go on.
        Ask();
        if (!m_told)
        {
            m_told = true;
            m_param.GetValueChangedEventProvider().AddListener(m_toldListener);
        }
        return;
    }
    if (m_told && !m_madeInChange)
        CCountChange::NoteLoop();
    if (!m_madeInChange)
        m_setInChange = true;
    if (m_watching)
        return;
    m_watching = true;
    CCountChange::Watch(*this);
}

void CAskedParamValue::OnEveryListenerTold()
{
    // Last among the listeners of the value asked for: it has been told.
    m_told = false;
    m_param.GetValueChangedEventProvider().RemoveListener(m_toldListener);
}

void CAskedParamValue::OnChangeEnded(bool looped)
{
    m_watching = false;
    if (m_madeInChange)
    {
        // Built with what the change gave it.
        m_madeInChange = false;
        Ask();
        return;
    }
    if (looped)
        m_looped = true;
}
} // namespace Orvak::SkinEngine
