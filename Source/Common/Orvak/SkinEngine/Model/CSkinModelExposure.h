#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CCharEquals.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"

#include <set>
#include <unordered_set>

namespace Orvak::SkinEngine
{
// The exposure set of a model. It grows until cleared, which a skin window does before each skin it reads.
class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
    CSkinModelExposure() = default;
    ~CSkinModelExposure() override = default;

    void AddName(const char* id) override;
    // Forgets every identifier and pattern.
    void Clear();
    [[nodiscard]] int GetMask(const char* id) const override;
    [[nodiscard]] bool IsRequired(const char* id) const override { return Matches(id); }
    [[nodiscard]] int GetCurveInfoMask(const char* id) const override;
    [[nodiscard]] int GetSurfaceInfoMask(const char* id) const override;
    [[nodiscard]] bool Matches(const char* id) const override;

private:
    [[nodiscard]] bool MatchesWithSuffix(const char* id, const char* suffix) const;

    std::unordered_set<Core::CCharString, CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals> m_names;
    std::set<Core::CCharString> m_patterns;
};
} // namespace Orvak::SkinEngine
