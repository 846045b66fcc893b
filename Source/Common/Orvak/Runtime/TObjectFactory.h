#pragma once

#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Runtime/IObjectFactory.h"
#include "Orvak/Runtime/TTypeGUID.h"

#include <cstring>
#include <type_traits>

namespace Orvak::Runtime
{
// The factory of one class for one key: Key is the class itself or one of its interfaces. It creates
// a default-constructed Impl only when both identifiers equal its own GUIDs exactly, and returns it as
// a Key*. It never owns what it creates.
template <class Impl, class Key>
class TObjectFactory : public virtual IObjectFactory
{
    static_assert(std::is_base_of_v<Key, Impl>, "the key must be the class or one of its interfaces");
    static_assert(std::is_same_v<Impl, Key> || !SameTypeGUID(TTypeGUID<Impl>::Get(), TTypeGUID<Key>::Get()),
                  "the class must declare its own type GUID");

public:
    void* CreateObject(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || std::strcmp(classId, TTypeGUID<Impl>::Get()) != 0)
            return nullptr;
        if (interfaceId == nullptr || std::strcmp(interfaceId, TTypeGUID<Key>::Get()) != 0)
            return nullptr;
        Key* object = new Impl();
        return object;
    }

    void* CreateObject(const char* classId) override { return CreateObject(classId, classId); }
};

// Registers the one process-wide factory of the pair under the class GUID and the key's GUID. The
// factory lives until the module unloads. True when the key was new.
template <class Impl, class Key>
bool RegisterObjectFactory()
{
    static TObjectFactory<Impl, Key> factory;
    return CObjectsFactory::Register(TTypeGUID<Impl>::Get(), TTypeGUID<Key>::Get(), &factory);
}

// The registrations of a class that is created by its own GUID only.
template <class Impl>
bool RegisterClass()
{
    return RegisterObjectFactory<Impl, Impl>();
}

// The registrations of a class under its own GUID, then under the GUID of its interface.
template <class Impl, class Interface>
bool RegisterClass()
{
    const bool own = RegisterObjectFactory<Impl, Impl>();
    const bool asInterface = RegisterObjectFactory<Impl, Interface>();
    return own && asInterface;
}
} // namespace Orvak::Runtime
