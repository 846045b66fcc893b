/*
 * Keeps named items in a hash table of pointers to reference-counted records, and shares a record
 * with the preceding snapshot when a written item equals the one there. A write first removes this
 * snapshot's own item of that name, then looks the name up in the preceding snapshot, and inserts
 * either that record with its count raised or a newly made one. Objects are first written into a
 * nested snapshot, since only then is it known whether they can be shared. Reads look names up in
 * the same table and never reach into the preceding snapshot.
 */
#include "Orvak/Serialization/CIncrementalMemDataObject.h"

#include "Orvak/Serialization/CIncrementalDataBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace Orvak::Serialization
{
struct CIncrementalMemDataObject::SSharedValue
{
    SSharedValue(const char* itemName, size_t itemHash) : hash(itemHash), name(itemName) {}

    CIncrementalDataBuffer buffer;
    // The number of snapshot indexes holding this record.
    int references = 1;
    // Kept so that lookups can skip most string comparisons and a growing table need not hash the
    // names again.
    size_t hash;
    std::string name;
};

// One scalar item on its way into a snapshot.
struct CIncrementalMemDataObject::SScalar
{
    enum EKind
    {
        kBool,
        kInt,
        kFloat,
        kDouble,
        kString,
        kData
    };

    // Tells which of the fields below is meaningful; the others keep their defaults.
    EKind kind;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    const char* text = nullptr;
    const void* data = nullptr;
    int size = 0;

    // Values of different kinds never match, so an item rewritten from int 1 to bool true gets a
    // new record.
    bool IsHeldBy(const CIncrementalDataBuffer& buffer) const
    {
        switch (kind)
        {
        case kBool: return buffer.IsEqual(boolValue);
        case kInt: return buffer.IsEqual(intValue);
        case kFloat: return buffer.IsEqual(floatValue);
        case kDouble: return buffer.IsEqual(doubleValue);
        case kString: return buffer.IsEqual(text);
        case kData: return buffer.IsEqual(data, size);
        }
        return false;
    }

    bool StoreIn(CIncrementalDataBuffer& buffer) const
    {
        switch (kind)
        {
        case kBool: return buffer.SetBool(boolValue);
        case kInt: return buffer.SetInt(intValue);
        case kFloat: return buffer.SetFloat(floatValue);
        case kDouble: return buffer.SetDouble(doubleValue);
        case kString: return buffer.SetString(text);
        case kData: return buffer.SetData(data, size);
        }
        return false;
    }
};

namespace
{
constexpr size_t kNotFound = static_cast<size_t>(-1);
constexpr size_t kMinimumSlots = 8;

size_t HashName(const char* name)
{
    // FNV-1a: item names are short, and this spreads them well enough for linear probing.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c)
    {
        hash ^= *c;
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

// At most three quarters of the slots are taken.
size_t SlotsFor(size_t count)
{
    size_t slots = kMinimumSlots;
    // Six records fit in 8 slots (24 is not below 24), while seven need 16 (24 is below 28).
    // Starting at 8 and doubling keeps the number a power of two, which the slot masks rely on.
    while (slots * 3 < count * 4)
        slots *= 2;
    return slots;
}
} // namespace

CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* previous)
    : m_previous(previous), m_unchanged(previous != nullptr)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
    for (SSharedValue* record : m_slots)
    {
        if (record != nullptr)
            Release(record);
    }
}

void CIncrementalMemDataObject::Release(SSharedValue* record)
{
    // The count starts at one for the snapshot that creates the record, so the last holder to let
    // go deletes it.
    if (--record->references == 0)
        delete record;
}

size_t CIncrementalMemDataObject::FindSlot(const char* name, size_t hash) const
{
    // Before the first insert the table has no slots, and the mask below would wrap around to the
    // largest size_t.
    if (m_count == 0)
        return kNotFound;
    const size_t mask = m_slots.size() - 1;
    // Ends at a free slot at the latest; Insert leaves at least a quarter of them free.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const SSharedValue* record = m_slots[slot];
        if (record == nullptr)
            return kNotFound;
        if (record->hash == hash && record->name == name)
            return slot;
    }
}

CIncrementalMemDataObject::SSharedValue* CIncrementalMemDataObject::Find(const char* name, size_t hash) const
{
    const size_t slot = FindSlot(name, hash);
    return slot != kNotFound ? m_slots[slot] : nullptr;
}

const CIncrementalMemDataObject::SSharedValue* CIncrementalMemDataObject::FindNamed(const char* name) const
{
    return name != nullptr ? Find(name, HashName(name)) : nullptr;
}

void CIncrementalMemDataObject::Rehash(size_t capacity)
{
    // The capacity must be a power of two larger than the number of records. Records only change
    // place, so their reference counts and m_count stay as they are.
    std::vector<SSharedValue*> old(capacity, nullptr);
    old.swap(m_slots);
    const size_t mask = capacity - 1;
    for (SSharedValue* record : old)
    {
        if (record == nullptr)
            continue;
        size_t slot = record->hash & mask;
        while (m_slots[slot] != nullptr)
            slot = (slot + 1) & mask;
        m_slots[slot] = record;
    }
}

// The caller must have made sure that the name is absent, since no names are compared here, and
// hands over one reference.
void CIncrementalMemDataObject::Insert(SSharedValue* record)
{
    if (m_slots.empty())
    {
        // A snapshot mostly receives the same items as the one before: size the table for them at
        // once instead of growing it item by item.
        Rehash(SlotsFor(m_previous != nullptr ? m_previous->m_count : 0));
    }
    else if ((m_count + 1) * 4 > m_slots.size() * 3)
    {
        // With 8 slots the seventh record leads here, as 7 * 4 is above 8 * 3.
        Rehash(m_slots.size() * 2);
    }
    const size_t mask = m_slots.size() - 1;
    size_t slot = record->hash & mask;
    while (m_slots[slot] != nullptr)
        slot = (slot + 1) & mask;
    m_slots[slot] = record;
    ++m_count;
}

void CIncrementalMemDataObject::EraseSlot(size_t slot)
{
    Release(m_slots[slot]);
    // Backward-shift deletion: records further along the probe run move into the hole when their
    // home slot does not lie between the hole and where they stand, so that no run is broken.
    const size_t mask = m_slots.size() - 1;
    // For example, take 8 slots and records with homes 3, 3 and 5 in slots 3, 4 and 5. Erasing
    // slot 3 moves the second record there and the hole to 4; the third stays, being at home, and
    // slot 4 is freed.
    size_t hole = slot;
    for (size_t next = (slot + 1) & mask; m_slots[next] != nullptr; next = (next + 1) & mask)
    {
        const size_t home = m_slots[next]->hash & mask;
        // The second form covers runs that wrap past the end: with the hole at 7 and next at 0, a
        // record with home 0 stays and one with home 7 moves back.
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!staysPut)
        {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = nullptr;
    --m_count;
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    // A null name, an absent item and an item of another kind all give false and leave the value
    // as it was.
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& value) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetString(value);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const SSharedValue* record = FindNamed(name);
    return record != nullptr && record->buffer.GetObject(object);
}

int CIncrementalMemDataObject::GetItemCount() const
{
    return static_cast<int>(std::min<size_t>(m_count, INT_MAX));
}

bool CIncrementalMemDataObject::HasValue(const char* name) const
{
    return FindNamed(name) != nullptr;
}

bool CIncrementalMemDataObject::WriteScalar(const char* name, const SScalar& value)
{
    if (name == nullptr)
        return false;
    const size_t hash = HashName(name);
    const size_t slot = FindSlot(name, hash);
    // The old item goes even if the new one then fails to store, so a failed write leaves no item
    // of that name.
    if (slot != kNotFound)
        EraseSlot(slot);

    if (m_previous != nullptr)
    {
        SSharedValue* previous = m_previous->Find(name, hash);
        if (previous != nullptr && value.IsHeldBy(previous->buffer))
        {
            // One more table now holds the record; without this count it would be deleted while
            // still in use.
            ++previous->references;
            Insert(previous);
            return true;
        }
    }

    // Stays false even if the same name is written again with the earlier value; ResetUnchanged is
    // what raises it again.
    m_unchanged = false;
    auto record = std::make_unique<SSharedValue>(name, hash);
    if (!value.StoreIn(record->buffer))
        return false;
    Insert(record.release());
    return true;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    SScalar scalar{SScalar::kBool};
    scalar.boolValue = value;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
    SScalar scalar{SScalar::kInt};
    scalar.intValue = value;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    SScalar scalar{SScalar::kFloat};
    scalar.floatValue = value;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    SScalar scalar{SScalar::kDouble};
    scalar.doubleValue = value;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* value)
{
    SScalar scalar{SScalar::kString};
    scalar.text = value;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, int size)
{
    SScalar scalar{SScalar::kData};
    scalar.data = data;
    scalar.size = size;
    return WriteScalar(name, scalar);
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr)
        return false;
    const size_t hash = HashName(name);
    const size_t slot = FindSlot(name, hash);
    if (slot != kNotFound)
        EraseSlot(slot);

    SSharedValue* previous = m_previous != nullptr ? m_previous->Find(name, hash) : nullptr;
    auto record = std::make_unique<SSharedValue>(name, hash);
    bool nestedUnchanged = false;
    const bool written =
        record->buffer.SetObject(object, previous != nullptr ? &previous->buffer : nullptr, nestedUnchanged);
    // One changed nested object marks this snapshot as changed too, and so on up through the
    // enclosing ones.
    m_unchanged = m_unchanged && nestedUnchanged;
    if (!written)
        return false;

    if (nestedUnchanged && previous != nullptr)
    {
        // The nested object proved equal, so the older record is shared and the fresh one is
        // deleted on return.
        ++previous->references;
        Insert(previous);
    }
    else
    {
        // Only what differs is stored anew: if one of three nested items changed, the new nested
        // snapshot still shares the other two records.
        Insert(record.release());
    }
    return true;
}

void CIncrementalMemDataObject::Clear()
{
    for (SSharedValue*& record : m_slots)
    {
        if (record != nullptr)
            Release(record);
        // The slots stay allocated for refilling, but a pointer left here would be released a
        // second time by the destructor.
        record = nullptr;
    }
    m_count = 0;
    m_unchanged = false;
}

bool CIncrementalMemDataObject::RemoveValue(const char* name)
{
    if (name == nullptr)
        return true;
    const size_t slot = FindSlot(name, HashName(name));
    // The unchanged flag is left alone, as a missing item does not count as a change.
    if (slot != kNotFound)
        EraseSlot(slot);
    return true;
}

void CIncrementalMemDataObject::SetPrevious(const CIncrementalMemDataObject* previous)
{
    // Records already shared stay, since they are held by count and not through this pointer.
    m_previous = previous;
    m_unchanged = false;
}

void CIncrementalMemDataObject::ResetUnchanged()
{
    m_unchanged = m_previous != nullptr;
}

bool CIncrementalMemDataObject::IsUnchanged() const
{
    return m_unchanged;
}

int CIncrementalMemDataObject::GetReferenceCount(const char* name) const
{
    // An item written alike into three consecutive snapshots gives 3. Sharing a nested object
    // raises the count of its own record, not of the items inside it.
    const SSharedValue* record = FindNamed(name);
    return record != nullptr ? record->references : 0;
}
} // namespace Orvak::Serialization
