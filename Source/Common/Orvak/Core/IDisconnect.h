#pragma once

namespace Orvak::Core
{
// Detaches an object from the sources it listens to: it removes its listeners from their events
// and forgets the sources.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};
} // namespace Orvak::Core
