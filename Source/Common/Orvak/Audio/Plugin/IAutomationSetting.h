#pragma once

#include "Orvak/Core/IEnable.h"

namespace Orvak::Audio::Plugin
{
// Whether one output parameter is published to the host as automation.
class IAutomationSetting : public virtual Core::IEnable
{
public:
    ~IAutomationSetting() override = default;
    // Fired after the flag changed, following the enabled-changed event.
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
};
} // namespace Orvak::Audio::Plugin
