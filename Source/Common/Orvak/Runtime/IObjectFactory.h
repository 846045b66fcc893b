#pragma once

namespace Orvak::Runtime
{
// Creates objects from the GUIDs under which they were saved.
class IObjectFactory
{
public:
    // A new object of the class named by the class GUID, as the type named by the interface GUID (the
    // caller converts the pointer to exactly that type and owns the object), or null.
    virtual void* CreateObject(const char* classId, const char* interfaceId) = 0;
    // The same with the class GUID as both identifiers: a new object as the class itself.
    virtual void* CreateObject(const char* classId) = 0;
    virtual ~IObjectFactory() = default;
};
} // namespace Orvak::Runtime
