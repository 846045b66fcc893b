#pragma once

#include "Orvak/Core/IDisconnect.h"

#include <memory>

namespace Orvak::Core
{
class ICommand;
class IEventProvider;
} // namespace Orvak::Core

namespace Orvak::SkinEngine
{
// Keeps a listener on an event until it is disconnected: the model disconnects it when cleared, before
// the event's object may die. The connector owns the listener; destroying a connector that is still
// connected removes the listener first.
class CEventConnector : public virtual Core::IDisconnect
{
public:
    // Adds the listener to the event.
    CEventConnector(Core::IEventProvider& event, Core::ICommand* listener);
    CEventConnector(const CEventConnector&) = delete;
    CEventConnector& operator=(const CEventConnector&) = delete;
    ~CEventConnector() override;

    // Removes the listener from the event; again, it does nothing.
    void Disconnect() override;

private:
    Core::IEventProvider* m_event;
    std::unique_ptr<Core::ICommand> m_listener;
};
} // namespace Orvak::SkinEngine
