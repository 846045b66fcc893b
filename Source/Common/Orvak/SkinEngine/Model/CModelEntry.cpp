#include "Orvak/SkinEngine/Model/CModelEntry.h"

#include "Orvak/Runtime/TTypeInfo.h"

#include <cstring>

namespace Orvak::SkinEngine
{
bool CModelEntry::AddMember(const char* name, void* member)
{
    if (member == nullptr || m_count == kMaxMembers || Find(name) != nullptr)
        return false;
    m_members[m_count++] = {name != nullptr ? name : "", member};
    return true;
}

const CModelEntry::SMember* CModelEntry::Find(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    for (int i = 0; i < m_count; ++i)
    {
        // Callers pass the same constants the members were filed under: the pointers mostly match.
        if (m_members[i].name == wanted || std::strcmp(m_members[i].name, wanted) == 0)
            return &m_members[i];
    }
    return nullptr;
}

const Runtime::IRTTypeInfo& CModelEntry::GetTypeInfo() const
{
    static const Runtime::TTypeInfo<CModelEntry> info;
    return info;
}

void* CModelEntry::GetMember(const char* name)
{
    const SMember* member = Find(name);
    return member != nullptr ? member->pointer : nullptr;
}

const void* CModelEntry::GetMember(const char* name) const
{
    const SMember* member = Find(name);
    return member != nullptr ? member->pointer : nullptr;
}
} // namespace Orvak::SkinEngine
