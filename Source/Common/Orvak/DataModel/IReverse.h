#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::DataModel
{
// A reverse flag: value-to-position mappings, parameter links and connections turn their mapping
// upside down with it.
class IReverse
{
public:
    virtual void SetReversed(bool reversed) = 0;
    [[nodiscard]] virtual bool IsReversed() const = 0;
    // Fired after the flag changed.
    virtual Core::IEventProvider& GetReversedChangedEventProvider() = 0;
    virtual ~IReverse() = default;
};
} // namespace Orvak::DataModel
