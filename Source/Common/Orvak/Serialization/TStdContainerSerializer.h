#pragma once

#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ISerialize.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Serialization
{
// Writes a standard list of serializable items as prefix + "Count" and one nested object per item
// under prefix + its index. Every write is made; true only when all succeeded.
template <class L>
class TStdContainerSerializer : public virtual ISerialize
{
public:
    TStdContainerSerializer(const L* list, const char* prefix) : m_list(list), m_prefix(prefix) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        CListItemKey key(m_prefix);
        bool result = stream.WriteInt(key.Count(), static_cast<int>(m_list->size()));
        int index = 0;
        for (const auto& item : *m_list)
            result = stream.WriteObject(key.Item(index++), item) && result;
        return result;
    }

private:
    const L* m_list;
    const char* m_prefix;
};

// Reads such a list back, appending to what the list already holds. Every item is read, but items are
// appended only while every read so far succeeded. A missing or negative count, or one beyond what the
// list's items can hold, reads nothing and gives false.
template <class Item, class L>
class TStdContainerDeSerializer : public virtual IDeSerialize
{
public:
    TStdContainerDeSerializer(L* list, const char* prefix) : m_list(list), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        CListItemKey key(m_prefix);
        int count = 0;
        bool result = stream.ReadInt(key.Count(), count);
        CListReadGuard guard(stream, count);
        if (!guard.IsCountValid())
            return false;
        int index = 0;
        for (; guard.Continue(index); ++index)
        {
            Item item;
            CPresenceRecorder reader(&item);
            result = stream.ReadObject(key.Item(index), reader) && result;
            if (reader.IsPresent())
                guard.Found();
            else
                guard.Missing();
            if (result)
                m_list->push_back(item);
        }
        return result && !guard.WasCut(index);
    }

private:
    L* m_list;
    const char* m_prefix;
};
} // namespace Orvak::Serialization
