#pragma once

#include <new>

namespace Orvak::System
{
// Room for an object of the system's thread library inside a class whose header does not name that
// library. The source file that uses the room names the system type when it creates the object in
// place and when it reaches it; both check at compile time that the type fits. Nothing is allocated,
// so locking and signalling stay free of allocation. The rooms ask no more alignment than the
// system's types need (8 bytes), so that the classes holding them keep an ordinary alignment: an
// over-aligned member inside a virtual base was seen placed off its alignment in a stack object.
struct alignas(8) CMutexStorage
{
    unsigned char bytes[64];
};

struct alignas(8) CConditionStorage
{
    unsigned char bytes[64];
};

struct alignas(8) CThreadHandleStorage
{
    unsigned char bytes[8];
};

// A default-initialised T in the room; the caller initialises and later destroys it as the system
// says.
template <class T, class Storage>
T* CreateIn(Storage& storage)
{
    static_assert(sizeof(T) <= sizeof(storage.bytes) && alignof(T) <= alignof(Storage), "the room is too small");
    return new (storage.bytes) T;
}

// The T created in the room.
template <class T, class Storage>
T* ObjectIn(Storage& storage)
{
    static_assert(sizeof(T) <= sizeof(storage.bytes) && alignof(T) <= alignof(Storage), "the room is too small");
    return std::launder(reinterpret_cast<T*>(storage.bytes));
}

template <class T, class Storage>
const T* ObjectIn(const Storage& storage)
{
    static_assert(sizeof(T) <= sizeof(storage.bytes) && alignof(T) <= alignof(Storage), "the room is too small");
    return std::launder(reinterpret_cast<const T*>(storage.bytes));
}
} // namespace Orvak::System
