#pragma once

namespace Orvak::Core
{
// Refreshes derived state from its source.
class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};
} // namespace Orvak::Core
