#include "Orvak/SkinEngine/Model/CAskedParamValue.h"

#include "Orvak/SkinEngine/Model/CCountChange.h"

namespace Orvak::SkinEngine
{
CAskedParamValue::CAskedParamValue(CParamObject& param, CCountChange::IWatcher* watcher)
    : m_param(param), m_watcher(watcher), m_asked(param.GetValue())
{
    m_param.GetValueChangedEventProvider().AddListener(m_listener);
}

CAskedParamValue::~CAskedParamValue()
{
    m_param.GetValueChangedEventProvider().RemoveListener(m_listener);
}

void CAskedParamValue::Ask()
{
    m_asked = m_param.GetValue();
    ++m_asks;
}

void CAskedParamValue::Restore()
{
    // An unchanged value tells no one.
    if (m_param.GetValue() != m_asked)
        m_param.SetValue(m_asked);
}

void CAskedParamValue::OnValueChanged()
{
    if (CCountChange::IsUnderWay() || CCountChange::CBuildSteps::AreUnderWay())
        return;
    const float before = m_asked;
    Ask();
    if (m_watcher != nullptr && !(m_asked == before))
        m_watcher->OnChangeEnded();
}
} // namespace Orvak::SkinEngine
