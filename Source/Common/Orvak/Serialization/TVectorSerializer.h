#pragma once

#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/DataStreamItems.h"

#include <type_traits>
#include <utility>

namespace Orvak::Serialization
{
// Writes a TDynamicVector as prefix + "Count" and one item per element under prefix + its index, each
// with the typed write of its element type (numbers, texts, or nested objects).
template <class V>
class TVectorSerializer : public virtual ISerialize
{
public:
    TVectorSerializer(const V* vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        CListItemKey key(m_prefix);
        const int count = m_vector->GetCount();
        bool result = stream.WriteInt(key.Count(), count);
        for (int i = 0; i < count; ++i)
            result = WriteItem(stream, key.Item(i), (*m_vector)[i]) && result;
        return result;
    }

private:
    const V* m_vector;
    const char* m_prefix;
};

// Reads the elements that the vector already holds from prefix + index, without reading the count
// and without resizing. True when every element was read, and for an empty vector.
template <class V>
class TVectorDeSerializer : public virtual IDeSerialize
{
public:
    TVectorDeSerializer(V* vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        CListItemKey key(m_prefix);
        bool result = true;
        for (int i = 0; i < m_vector->GetCount(); ++i)
            result = ReadItem(stream, key.Item(i), (*m_vector)[i]) && result;
        return result;
    }

protected:
    V* m_vector;
    const char* m_prefix;
};

// Reads prefix + "Count", sizes the vector to it (new elements default-constructed) and reads every
// element. The count is checked against the items before anything is allocated: a missing or negative
// count, or one beyond what the list's items can hold, gives false and leaves the vector unchanged;
// when the last items are missing the vector is cut down to those present (false).
template <class V>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
    using Element = std::remove_reference_t<decltype(std::declval<V&>()[0])>;

public:
    TDynamicVectorDeSerializer(V* vector, const char* prefix) : TVectorDeSerializer<V>(vector, prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        CListItemKey key(this->m_prefix);
        int count = 0;
        if (!stream.ReadInt(key.Count(), count))
            return false;
        CListReadGuard guard(stream, count);
        if (!guard.IsCountValid())
            return false;

        int present = 0;
        int index = 0;
        for (; guard.Continue(index); ++index)
        {
            if (HasItem(stream, key.Item(index)))
            {
                guard.Found();
                present = index + 1;
            }
            else
            {
                guard.Missing();
            }
        }
        const bool cut = guard.WasCut(index);
        this->m_vector->Resize(cut ? present : count, true);
        const bool read = TVectorDeSerializer<V>::DeSerialize(stream);
        return read && !cut;
    }

private:
    static bool HasItem(const IReadDataStream& stream, const char* key)
    {
        if constexpr (std::is_base_of_v<IDeSerialize, Element>)
        {
            return HasObjectItem(stream, key);
        }
        else
        {
            Element probe{};
            return ReadItem(stream, key, probe);
        }
    }
};
} // namespace Orvak::Serialization
