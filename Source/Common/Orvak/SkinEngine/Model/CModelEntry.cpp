/*
 * Stores up to kMaxMembers untyped pointers in parallel arrays, the name of each kept as a
 * one-byte index into a fixed table of member names. AddMember turns a name into that index, and
 * both GetMember overloads go through Find, which compares names over the slots filled so far.
 */
#include "Orvak/SkinEngine/Model/CModelEntry.h"

#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/Runtime/TTypeInfo.h"

#include <cstring>

namespace Orvak::SkinEngine
{
namespace
{
namespace Members = Runtime::MemberNames;

// A name missing from this table cannot be filed. The position of a name must fit the std::uint8_t
// that an entry keeps.
const char* const kMemberNames[] = {
    Members::kValueChangedEventProvider,
    Members::kConstParameter,
    Members::kParameter,
    Members::kConstCurve,
    Members::kCurve,
    Members::kConstSurface,
    Members::kSurface,
    Members::kConstString,
    Members::kString,
    Members::kConstCollection,
    Members::kCollection,
    Members::kConstAction,
    Members::kConstParamInfo,
    Members::kRefreshTime,
};
constexpr int kMemberNameCount = static_cast<int>(sizeof kMemberNames / sizeof kMemberNames[0]);

// Neither name may be null, as std::strcmp would read it; AddMember and Find turn null away
// beforehand.
bool SameName(const char* a, const char* b)
{
    // Callers pass the same constants the members were filed under: the pointers mostly match.
    return a == b || std::strcmp(a, b) == 0;
}

int NameIndex(const char* name)
{
    for (int index = 0; index < kMemberNameCount; ++index)
        if (SameName(kMemberNames[index], name))
            return index;
    return -1;
}
} // namespace

bool CModelEntry::AddMember(const char* name, void* member)
{
    const int index = name != nullptr ? NameIndex(name) : -1;
    if (member == nullptr || index < 0 || m_count == kMaxMembers || Find(name) >= 0)
        return false;
    m_members[m_count] = member;
    m_names[m_count] = static_cast<std::uint8_t>(index);
    ++m_count;
    return true;
}

int CModelEntry::Find(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < m_count; ++i)
        if (SameName(kMemberNames[m_names[i]], name))
            return i;
    return -1;
}

const Runtime::IRTTypeInfo& CModelEntry::GetTypeInfo() const
{
    static const Runtime::TTypeInfo<CModelEntry> info;
    return info;
}

// The pointer comes back as the void* that was filed, with no adjustment between base classes, so
// it must be cast to the very type it had when it was passed to AddMember.
void* CModelEntry::GetMember(const char* name)
{
    const int index = Find(name);
    return index >= 0 ? m_members[index] : nullptr;
}

const void* CModelEntry::GetMember(const char* name) const
{
    const int index = Find(name);
    return index >= 0 ? m_members[index] : nullptr;
}
} // namespace Orvak::SkinEngine
