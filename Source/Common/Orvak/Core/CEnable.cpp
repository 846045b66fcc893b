/*
 * Stores a flag and runs the listeners from SetEnabled when the value differs from the stored one.
 */
#include "Orvak/Core/CEnable.h"

namespace Orvak::Core
{
CEnable::CEnable(bool enabled) : m_enabled(enabled) {}

CEnable::~CEnable() = default;

bool CEnable::IsEnabled() const
{
    return m_enabled;
}

IEventProvider& CEnable::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CEnable::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Stored before notifying, so a listener that calls IsEnabled reads the new value.
    m_enabled = enabled;
    m_enabledChanged.Notify();
}
} // namespace Orvak::Core
