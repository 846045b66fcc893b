/*
 * Ties a listener to an event from construction until Disconnect, which the destructor also runs.
 */
#include "Orvak/SkinEngine/Model/CEventConnector.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::SkinEngine
{
CEventConnector::CEventConnector(Core::IEventProvider& event, Core::ICommand* listener)
    : m_event(&event), m_listener(listener)
{
    if (m_listener != nullptr)
        m_event->AddListener(*m_listener);
}

CEventConnector::~CEventConnector()
{
    CEventConnector::Disconnect();
}

void CEventConnector::Disconnect()
{
    if (m_event != nullptr && m_listener != nullptr)
        m_event->RemoveListener(*m_listener);
    // A null event marks the connector as disconnected, so later calls never touch the event.
    m_event = nullptr;
}
} // namespace Orvak::SkinEngine
