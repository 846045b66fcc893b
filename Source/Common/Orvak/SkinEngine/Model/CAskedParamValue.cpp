#include "Orvak/SkinEngine/Model/CAskedParamValue.h"

#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"

namespace Orvak::SkinEngine
{
CAskedParamValue::CAskedParamValue(CParamObject& param, CCountChange::IWatcher* watcher)
    : m_param(param), m_object(dynamic_cast<const void*>(&param)), m_watcher(watcher), m_asked(param.GetValue())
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
    if (CCountChange::CBuildSteps::AreUnderWay())
        return;
    // What a change of counts sets follows from the values asked for; what follows the change settles
    // it. A value asked for anew is settled only where other writers write it too.
    if (CCountChange::IsUnderWay())
    {
        if (m_watcher != nullptr)
            m_watcher->OnReached(m_object);
        return;
    }
    // What the links of items write goes with the items: it is not asked for.
    if (DataModel::CLinkWrite::IsUnderWay() && m_watcher != nullptr && m_watcher->IsHeldByItems(m_object))
        return;
    // Asked for as it changed, even back to the value asked for last: a writer had set another since.
    Ask();
    if (m_watcher != nullptr)
        m_watcher->OnAsked(m_object);
}
} // namespace Orvak::SkinEngine
