#pragma once

namespace Orvak::Core
{
// Anything that can be locked and unlocked; CAutoLock guards any implementation through it.
class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};
} // namespace Orvak::Core
