/*
 * Keeps the identifiers a model is asked for and tells, for an object's id, which of its parts are
 * wanted. AddName puts an entry with a wildcard among the patterns and any other among the exact
 * names. Matches tries the exact names first, then the patterns; the mask methods combine its
 * answers for the id and its suffixed forms.
 */
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/Model/CJoinedText.h"


namespace Orvak::SkinEngine
{
namespace
{
const char* IdText(const char* id)
{
    return id != nullptr ? id : "";
}
} // namespace

void CSkinModelExposure::Clear()
{
    m_names.clear();
    m_nameStore.clear();
    m_patterns.clear();
}

void CSkinModelExposure::AddName(const char* id)
{
    const char* text = IdText(id);
    if (Core::CCharString::HasWildcard(text))
    {
        m_patterns.insert(text);
        return;
    }
    if (m_names.count(text) != 0)
        return;
    // Stored before it is viewed: the set holds a view into the list's node, which later
    // insertions do not move.
    m_nameStore.emplace_front(text);
    m_names.insert(m_nameStore.front());
}

bool CSkinModelExposure::Matches(const char* id) const
{
    const char* text = IdText(id);
    if (m_names.count(text) != 0)
        return true;
    for (const std::string& pattern : m_patterns)
        if (Core::CCharString::MatchWildcard(text, pattern.c_str(), true, '\0'))
            return true;
    return false;
}

bool CSkinModelExposure::MatchesWithSuffix(const char* id, const char* suffix) const
{
    const CJoinedText text(IdText(id), suffix);
    return Matches(text.Get());
}

// With only "gain.max" added, the mask of "gain" is 16; with "gain" added as well, it is 17.
int CSkinModelExposure::GetMask(const char* id) const
{
    int mask = 0;
    if (Matches(id))
        mask |= 1;
    if (MatchesWithSuffix(id, ".info"))
        mask |= 2;
    if (MatchesWithSuffix(id, ".default"))
        mask |= 4;
    if (MatchesWithSuffix(id, ".min"))
        mask |= 8;
    if (MatchesWithSuffix(id, ".max"))
        mask |= 16;
    return mask;
}

int CSkinModelExposure::GetCurveInfoMask(const char* id) const
{
    int mask = Matches(id) ? 1 : 0;
    if (MatchesWithSuffix(id, ".x_info") || MatchesWithSuffix(id, ".y_info"))
        mask |= 2;
    return mask;
}

int CSkinModelExposure::GetSurfaceInfoMask(const char* id) const
{
    int mask = GetCurveInfoMask(id);
    if (MatchesWithSuffix(id, ".z_info"))
        mask |= 2;
    return mask;
}
} // namespace Orvak::SkinEngine
