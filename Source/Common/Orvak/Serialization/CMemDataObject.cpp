/*
 * Keeps named values in a hash map, each in a data buffer of its own, and serves them through the
 * stream interface. A read looks the buffer up by name and leaves it to the buffer to say whether
 * it holds the requested kind; a write of a plain value drops the old item and stores a new buffer
 * only once that buffer has taken the value. Serialize and DeSerialize copy the whole map to and
 * from another stream as numbered pairs of name and content, with CListReadGuard bounding the walk
 * on the way back.
 */
#include "Orvak/Serialization/CMemDataObject.h"

#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <algorithm>
#include <climits>

namespace Orvak::Serialization
{
CMemDataObject::CMemDataObject() = default;

CMemDataObject::~CMemDataObject()
{
    Clear();
}

// The buffer stays owned by the map, so the pointer is good only until that item is removed or
// rewritten. A null name finds nothing, which makes the reads fail instead of building a
// std::string from null.
const CDataBuffer* CMemDataObject::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_items.find(name);
    return found != m_items.end() ? found->second.get() : nullptr;
}

// The writers test name for null before they come here, since the map's std::string key cannot be
// built from null. The constant true lets the call end a writer's && chain.
bool CMemDataObject::Add(const char* name, std::unique_ptr<CDataBuffer> buffer)
{
    m_items[name] = std::move(buffer);
    return true;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetInt(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetString(value);
}

bool CMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetData(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetObject(object);
}

// Capped because the map's size type is wider than int; CanHoldElements measures announced counts
// against this number.
int CMemDataObject::GetItemCount() const
{
    return static_cast<int>(std::min<size_t>(m_items.size(), INT_MAX));
}

bool CMemDataObject::HasValue(const char* name) const
{
    return Find(name) != nullptr;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    return buffer->SetBool(value) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    return buffer->SetInt(value) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    return buffer->SetFloat(value) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    return buffer->SetDouble(value) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteString(const char* name, const char* value)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    return buffer->SetString(value) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteData(const char* name, const void* data, int size)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    // If the buffer refuses the block, && skips Add and the buffer is freed on return. The name
    // then holds nothing, as its old item is already gone.
    return buffer->SetData(data, size) && Add(name, std::move(buffer));
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    // Kept aside rather than chained with &&, because here Add must run after a failure too.
    const bool written = buffer->SetObject(object);
    Add(name, std::move(buffer));
    return written;
}

bool CMemDataObject::RemoveValue(const char* name)
{
    if (name != nullptr)
        m_items.erase(name);
    return true;
}

void CMemDataObject::Clear()
{
    m_items.clear();
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("ItemsCount", static_cast<int>(m_items.size()));
    CListItemKey nameKey("ItemName");
    CListItemKey itemKey("Item");
    // The index only numbers the pairs in the map's iteration order, which is unspecified; each
    // name travels with its content, so the order has no meaning for the reader.
    int index = 0;
    for (const auto& [name, buffer] : m_items)
    {
        // The write stands left of && so that it runs even after an earlier failure.
        result = stream.WriteString(nameKey.Item(index), name.c_str()) && result;
        result = stream.WriteObject(itemKey.Item(index), *buffer) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    // Emptied before anything is read, so a refused count leaves an empty object and not the old
    // content.
    Clear();
    int count = 0;
    bool result = stream.ReadInt("ItemsCount", count);
    // Each item takes two of the stream's items: its name and its content.
    CListReadGuard guard(stream, count, 2);
    // With a count of 3 the stream must hold at least 6 items; a dump written by Serialize holds
    // 7, the count being one itself.
    if (!guard.IsCountValid())
        return false;

    CListItemKey nameKey("ItemName");
    CListItemKey itemKey("Item");
    int index = 0;
    for (; guard.Continue(index); ++index)
    {
        auto buffer = std::make_unique<CDataBuffer>();
        CPresenceRecorder item(buffer.get());
        // The recorder passes the nested object on to the buffer and notes that the stream had it,
        // so an item that exists but fails to read does not count as missing.
        const bool itemRead = stream.ReadObject(itemKey.Item(index), item);
        char* name = nullptr;
        const bool nameRead = stream.ReadString(nameKey.Item(index), name);
        // Either half ends a run of missing items, though both are needed to keep the item.
        if (item.IsPresent() || nameRead)
            guard.Found();
        else
            guard.Missing();

        if (itemRead && nameRead)
        {
            // A repeated name keeps the earlier item.
            m_items.emplace(name != nullptr ? name : "", std::move(buffer));
        }
        else
        {
            result = false;
        }
        // The text is a new[] copy owned by this loop. The pointer starts as null on each pass, so
        // a read that left it alone deletes nothing.
        delete[] name;
    }
    // With a count of 20 and none of its items present, the walk stops at index 16, and 16 < 20
    // reports the cut.
    return result && !guard.WasCut(index);
}
} // namespace Orvak::Serialization
