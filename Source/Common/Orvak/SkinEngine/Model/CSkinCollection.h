#pragma once

#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

namespace Orvak::SkinEngine
{
// The collection of a COLLECTION element: its users set its count.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* prefix) : CSkinCollectionBase(prefix) {}
    ~CSkinCollection() override = default;

    // Bounded to 0..kMaxCount; the same count changes nothing.
    void SetCount(int count) override { ChangeCount(count); }
    using CSkinCollectionBase::GetCount;
};
} // namespace Orvak::SkinEngine
