/*
 * Files member holders by name in a hash table of untyped pointers and hands out the pointer
 * inside a holder on lookup. The table does not delete its values, so the destructor does that
 * itself.
 */
#include "Orvak/Runtime/CDynamicObject.h"

#include "Orvak/Core/IVoid.h"
#include "Orvak/Runtime/TTypeInfo.h"

namespace Orvak::Runtime
{
CDynamicObject::CDynamicObject() : m_members(100)
{
}

CDynamicObject::~CDynamicObject()
{
    m_members.ForEach([](const char* /*name*/, void* holder) { delete static_cast<Core::IVoid*>(holder); });
}

bool CDynamicObject::AddMember(Core::IVoid* holder, const char* name)
{
    // A null holder would make every later lookup of the name dereference null.
    if (holder == nullptr)
        return false;
    if (m_members.Insert(name, holder))
        return true;
    // Ownership passed with the call, so after a refused name the caller must not use the holder
    // again.
    delete holder;
    return false;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    static const TTypeInfo<CDynamicObject> info;
    return info;
}

void* CDynamicObject::GetMember(const char* name)
{
    // The cast is valid because AddMember stores each value as a Core::IVoid pointer.
    auto* holder = static_cast<Core::IVoid*>(m_members.Find(name));
    return holder != nullptr ? holder->GetPointer() : nullptr;
}

const void* CDynamicObject::GetMember(const char* name) const
{
    const auto* holder = static_cast<const Core::IVoid*>(m_members.Find(name));
    return holder != nullptr ? holder->GetConstPointer() : nullptr;
}
} // namespace Orvak::Runtime
