/*
 * The constructor adds the listener to the provider and the destructor removes that same one, so
 * registration lasts as long as the object.
 */
#include "Orvak/CoreUtilities/CCallbackHelper.h"

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::CoreUtilities
{
CCallbackHelper::CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& listener)
    : m_provider(&provider), m_listener(&listener)
{
    m_provider->AddListener(*m_listener);
}

CCallbackHelper::~CCallbackHelper()
{
    m_provider->RemoveListener(static_cast<const Core::ICommand&>(*m_listener));
}
} // namespace Orvak::CoreUtilities
