#pragma once

#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"

#include <forward_list>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Orvak::SkinEngine
{
// The exposure set of a model. It grows until cleared, which a skin window does before each skin it reads.
//
// Every object a model file makes asks it for its mask, five names at a time: a question allocates
// nothing, the names asked for being looked up where they stand.
class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
    CSkinModelExposure() = default;
    CSkinModelExposure(const CSkinModelExposure&) = delete;
    CSkinModelExposure& operator=(const CSkinModelExposure&) = delete;
    // A move takes the stored names along where they stand.
    CSkinModelExposure(CSkinModelExposure&&) = default;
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

    // The exact names, each kept once in the store; the set views them where they are. Every item of a
    // collection has a model, and with it an exposure set, mostly empty: an empty store holds no memory.
    std::forward_list<std::string> m_nameStore;
    std::unordered_set<std::string_view> m_names;
    std::set<std::string> m_patterns;
};
} // namespace Orvak::SkinEngine
