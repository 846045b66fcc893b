#pragma once

namespace Orvak::Core
{
class ICommand;
class IEventProvider;
} // namespace Orvak::Core

namespace Orvak::CoreUtilities
{
// Keeps one listener registered on an event for exactly the helper's lifetime. Neither the event
// nor the listener is owned; both must outlive the helper.
class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& listener);
    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;
    // Unregisters the listener; never deletes it.
    virtual ~CCallbackHelper();

private:
    Core::IEventProvider* m_provider;
    Core::ICommand* m_listener;
};
} // namespace Orvak::CoreUtilities
