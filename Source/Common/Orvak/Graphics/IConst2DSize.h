#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Graphics
{
// The size of a drawer, widget, light widget or layout cell, read-only.
class IConst2DSize
{
public:
    [[nodiscard]] virtual Core::C2DSize GetSize() const = 0;
    // Fired after the size changed.
    virtual Core::IEventProvider& GetSizeChangedEventProvider() = 0;
    virtual ~IConst2DSize() = default;
};
} // namespace Orvak::Graphics
