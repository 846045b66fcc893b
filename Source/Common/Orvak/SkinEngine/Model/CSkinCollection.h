#pragma once

#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

#include <algorithm>
#include <climits>

namespace Orvak::SkinEngine
{
// The collection of a COLLECTION element: its users set its count.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* prefix) : CSkinCollectionBase(prefix) {}
    ~CSkinCollection() override = default;

    // The range the skin gives the count ("min_count", "max_count"): every count set is raised to the
    // minimum, then lowered to the maximum, as the skin's own count is. A saved state, which may come
    // from another skin or be damaged, thus never holds the collection outside it.
    void SetCountRange(int minimum, int maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }

    // Brought into the range, then bounded to 0..kMaxCount; the same count changes nothing.
    void SetCount(int count) override { ChangeCount(std::min(std::max(count, m_minimum), m_maximum)); }
    using CSkinCollectionBase::GetCount;

private:
    int m_minimum = 0;
    int m_maximum = INT_MAX;
};
} // namespace Orvak::SkinEngine
