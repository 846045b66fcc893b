/*
 * Separates reading and observing an enabled flag from setting it, so that a holder of
 * IConstEnable can listen without switching it.
 */
#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Core
{
class IConstEnable
{
public:
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    // Fired after the flag changed.
    virtual IEventProvider& GetEnabledChangedEventProvider() = 0;
    virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable
{
public:
    ~IEnable() override = default;
    virtual void SetEnabled(bool enabled) = 0;
};
} // namespace Orvak::Core
