/*
 * Puts an on/off flag in front of a command: Execute passes the call on only while the flag is set
 * and a command is there, and otherwise returns silently.
 */
#include "Orvak/DataModel/Objects/CAction.h"

namespace Orvak::DataModel::Objects
{
CAction::CAction(Core::ICommand* command, int owned)
    : m_info("", "", nullptr, 0), m_command(command, owned), m_enabled(true)
{
}

CAction::~CAction() = default;

bool CAction::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CAction::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

const CActionInfo& CAction::GetInfo() const
{
    return m_info;
}

CActionInfo& CAction::GetInfo()
{
    return m_info;
}

void CAction::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Stored before notifying, so that a listener calling IsEnabled already gets the new value.
    m_enabled = enabled;
    m_enabledChanged.Notify();
}

void CAction::Execute()
{
    if (m_enabled && m_command.GetObject())
        m_command.GetObject()->Execute();
}
} // namespace Orvak::DataModel::Objects
