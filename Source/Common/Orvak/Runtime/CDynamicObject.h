#pragma once

#include "Orvak/Runtime/CStringHashTable.h"
#include "Orvak/Runtime/IDynamicObject.h"

namespace Orvak::Core
{
class IVoid;
}

namespace Orvak::Runtime
{
// A dynamic object whose members are holders (in practice TOwnership parts) filed under exact,
// case-sensitive names. The object owns the holders; each holder's own ownership flag decides whether
// its interface's object dies with it, so that a dynamic object can expose objects that live
// elsewhere. Members are added right after construction and never removed one by one.
//
// No lock: AddMember must not run concurrently with anything else on the same object; once the object
// is filled, lookups from several threads are safe.
class CDynamicObject : public virtual IDynamicObject
{
public:
    static constexpr const char* kClassName = "CDynamicObject";
    static constexpr const char* kTypeGUID = "{333790A5-1B99-4191-9302-B44A3503D4E4}";

    // Empty, with 193 buckets.
    CDynamicObject();
    // Destroys every holder.
    ~CDynamicObject() override;
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Files the holder, which now belongs to this object, under a copy of the name (null counts as
    // empty). When the name is taken the first member stays, the given holder is destroyed at once
    // (with its object if it owns it) and the result is false. A null holder is refused (false).
    bool AddMember(Core::IVoid* holder, const char* name);

    // The process-wide description of the class, built on first use and kept until the module unloads.
    [[nodiscard]] const IRTTypeInfo& GetTypeInfo() const override;
    [[nodiscard]] void* GetMember(const char* name) override;
    [[nodiscard]] const void* GetMember(const char* name) const override;

private:
    CStringHashTable m_members;
};
} // namespace Orvak::Runtime
