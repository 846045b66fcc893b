#pragma once

namespace Orvak::System
{
// Room for an object of the system's thread library inside a class whose header does not name that
// library. The source file that uses the room checks at compile time that the object fits, and
// creates and destroys it in place: nothing is allocated, so locking and signalling stay free of
// allocation.
struct alignas(16) CMutexStorage
{
    unsigned char bytes[64];
};

struct alignas(16) CConditionStorage
{
    unsigned char bytes[64];
};

struct alignas(8) CThreadHandleStorage
{
    unsigned char bytes[8];
};
} // namespace Orvak::System
