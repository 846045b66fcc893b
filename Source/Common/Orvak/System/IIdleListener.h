#pragma once

namespace Orvak::System
{
// Told when its caller has idle time.
class IIdleListener
{
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() = default;
};
} // namespace Orvak::System
