#pragma once

#include "Orvak/Core/IDestroy.h"

namespace Orvak::Core
{
// An untyped holder: reaches an object whose type the holder does not state.
class IVoid : public virtual IDestroy
{
public:
    ~IVoid() override = default;
    virtual void* GetPointer() = 0;
    [[nodiscard]] virtual const void* GetConstPointer() const = 0;
};
} // namespace Orvak::Core
