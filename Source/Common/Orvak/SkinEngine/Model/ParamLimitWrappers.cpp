#include "Orvak/SkinEngine/Model/ParamLimitWrappers.h"

namespace Orvak::SkinEngine
{
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

CConstParamLimit::CConstParamLimit(IConstParamInfo& description, Getter getter)
    : m_description(&description), m_getter(getter), m_info(description)
{
    m_description->GetInfoChangedEventProvider().AddListener(m_listener);
}

CConstParamLimit::~CConstParamLimit()
{
    CConstParamLimit::Disconnect();
}

void CConstParamLimit::Disconnect()
{
    if (m_description != nullptr)
        m_description->GetInfoChangedEventProvider().RemoveListener(m_listener);
    m_description = nullptr;
    m_captured = false;
}

float CConstParamLimit::GetValue() const
{
    return m_description != nullptr ? (m_description->*m_getter)() : m_info.GetDefault();
}

void CConstParamLimit::SetCaptured(bool captured)
{
    if (m_captured == captured)
        return;
    m_captured = captured;
    (captured ? m_captureStarted : m_captureReleased).Notify();
}

CParamLimit::CParamLimit(IParamInfo& description, Getter getter, Setter setter)
    : CConstParamLimit(description, getter), m_target(&description), m_setter(setter)
{
}

CParamLimit::~CParamLimit() = default;

void CParamLimit::Disconnect()
{
    CConstParamLimit::Disconnect();
    m_target = nullptr;
}

void CParamLimit::SetValue(float value)
{
    if (m_target == nullptr)
    {
        NotifyValueChanged();
        return;
    }
    (m_target->*m_setter)(value);
}
} // namespace Orvak::SkinEngine
