#pragma once

#include "Orvak/Runtime/IRTTypeInfo.h"

namespace Orvak::Runtime
{
// A run-time bag of interfaces: it hands out the interface filed under a member name, or null when the
// object offers no such member. Member names are interface GUIDs (MemberNames.h); a member filed under
// a name holds exactly that interface, since readers convert the untyped pointer without any check.
class IDynamicObject
{
public:
    [[nodiscard]] virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // For callers that change the member; null when there is none. A null name counts as the empty one.
    [[nodiscard]] virtual void* GetMember(const char* name) = 0;
    // For callers that only read it; the same lookup.
    [[nodiscard]] virtual const void* GetMember(const char* name) const = 0;
    virtual ~IDynamicObject() = default;
};
} // namespace Orvak::Runtime
