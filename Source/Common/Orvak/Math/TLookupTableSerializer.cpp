/*
 * Saves a lookup table as four keyed items and loads it back through a data stream. Both
 * directions work on a table they only point to, which must outlive them. Loading applies min and
 * max as soon as each is read, then checks the block of values against the count before it resizes
 * the table and writes the points one by one.
 */
#include "Orvak/Math/TLookupTableSerializer.h"

#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Orvak::Serialization
{
namespace
{
// Writing and reading share these keys; after a change to one, data saved under the old key would
// no longer be found.
constexpr const char* kMinKey = "min";
constexpr const char* kMaxKey = "max";
constexpr const char* kCountKey = "valuesCount";
constexpr const char* kValuesKey = "values";
} // namespace

template <class L>
bool TLookupTableSerializer<L>::Serialize(IWriteDataStream& stream) const
{
    const int count = m_table->GetCount();
    bool result = stream.WriteFloat(kMinKey, m_table->GetMin());
    // The call stands to the left of && so that it runs even after an earlier write has failed.
    result = stream.WriteFloat(kMaxKey, m_table->GetMax()) && result;
    result = stream.WriteInt(kCountKey, count) && result;
    // A table's count is bounded well below the largest block.
    result = stream.WriteData(kValuesKey, m_table->GetPoints(), count * static_cast<int>(sizeof(float))) && result;
    return result;
}

template <class L>
bool TLookupTableDeSerializer<L>::DeSerialize(const IReadDataStream& stream)
{
    float min = 0.0f;
    const bool minRead = stream.ReadFloat(kMinKey, min);
    if (minRead)
        m_table->SetMin(min);
    float max = 0.0f;
    const bool maxRead = stream.ReadFloat(kMaxKey, max);
    if (maxRead)
        m_table->SetMax(max);

    int count = 0;
    const bool countRead = stream.ReadInt(kCountKey, count);
    bool valuesRead = false;
    if (countRead)
    {
        void* data = nullptr;
        int size = 0;
        valuesRead = stream.ReadData(kValuesKey, data, size);
        // Takes over the buffer from ReadData, so that it is freed with delete[] whether or not
        // the block matches.
        const std::unique_ptr<unsigned char[]> block(static_cast<unsigned char*>(data));
        // The count comes from the stream: it must match the block, compared without overflow, and
        // be one a table can have, before anything is sized or copied.
        const bool matches = valuesRead && count >= 0 && count <= L::kMaxCount &&
                             static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(float)) == size &&
                             (count == 0 || block != nullptr);
        // For 3 points the block must be 12 bytes long. On a mismatch the old points stay, but the
        // min and max set above remain in force.
        if (matches)
        {
            // The count comes first, because SetValue ignores an index outside it.
            m_table->SetCount(count);
            for (int k = 0; k < count; ++k)
            {
                float value = 0.0f;
                // Copying bytes needs no float alignment in the block; point 2 comes from bytes 8
                // to 11.
                std::memcpy(&value, block.get() + static_cast<size_t>(k) * sizeof(float), sizeof value);
                m_table->SetValue(k, value);
            }
        }
    }
    return minRead && maxRead && countRead && valuesRead;
}

using NearestTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using LinearTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using SplineTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;

template class TLookupTableSerializer<NearestTable>;
template class TLookupTableSerializer<LinearTable>;
template class TLookupTableSerializer<SplineTable>;
template class TLookupTableDeSerializer<NearestTable>;
template class TLookupTableDeSerializer<LinearTable>;
template class TLookupTableDeSerializer<SplineTable>;
} // namespace Orvak::Serialization
