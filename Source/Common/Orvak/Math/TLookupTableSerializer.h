#pragma once

#include "Orvak/Math/TLookupTable.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

namespace Orvak::Serialization
{
// The saved form of a lookup table: "min" and "max" (floats), "valuesCount" (int) and "values", the
// points as raw 32-bit floats (valuesCount × 4 bytes, no guards). Always all four items.
template <class L>
class TLookupTableSerializer : public virtual ISerialize
{
public:
    explicit TLookupTableSerializer(const L* table) : m_table(table) {}

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const L* m_table;
};

// Reads every item of the saved form, whatever the earlier reads gave: min and max as they come, and
// the points only when the block holds exactly valuesCount floats; a block of any other size (or a
// count no table can have) changes nothing and still counts as read. True when all four items were
// read.
template <class L>
class TLookupTableDeSerializer : public virtual IDeSerialize
{
public:
    explicit TLookupTableDeSerializer(L* table) : m_table(table) {}

    bool DeSerialize(const IReadDataStream& stream) override;

private:
    L* m_table;
};

extern template class TLookupTableSerializer<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>>;
extern template class TLookupTableSerializer<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>>;
extern template class TLookupTableSerializer<
    Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>;
extern template class TLookupTableDeSerializer<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>>;
extern template class TLookupTableDeSerializer<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>>;
extern template class TLookupTableDeSerializer<
    Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>;
} // namespace Orvak::Serialization
