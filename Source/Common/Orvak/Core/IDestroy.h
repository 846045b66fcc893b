#pragma once

namespace Orvak::Core
{
// Root of every object an owner deletes without knowing its type.
class IDestroy
{
public:
    virtual ~IDestroy() = default;
};
} // namespace Orvak::Core
