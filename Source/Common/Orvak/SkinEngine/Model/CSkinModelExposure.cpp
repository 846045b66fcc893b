#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"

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
    m_patterns.clear();
}

void CSkinModelExposure::AddName(const char* id)
{
    const char* text = IdText(id);
    if (Core::CCharString::HasWildcard(text))
        m_patterns.insert(Core::CCharString(text));
    else
        m_names.insert(Core::CCharString(text));
}

bool CSkinModelExposure::Matches(const char* id) const
{
    const Core::CCharString text(IdText(id));
    if (m_names.count(text) != 0)
        return true;
    for (const Core::CCharString& pattern : m_patterns)
        if (Core::CCharString::MatchWildcard(text.GetString(), pattern.GetString(), true, '\0'))
            return true;
    return false;
}

bool CSkinModelExposure::MatchesWithSuffix(const char* id, const char* suffix) const
{
    Core::CCharString text(IdText(id));
    text.Append(suffix, true);
    return Matches(text.GetString());
}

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
