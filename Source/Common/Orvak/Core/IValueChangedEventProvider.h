#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Core
{
class IValueChangedEventProvider
{
public:
    // The event whose listeners run after the value changed.
    virtual IEventProvider& GetValueChangedEventProvider() = 0;
    virtual ~IValueChangedEventProvider() = default;
};
} // namespace Orvak::Core
