/*
 * Maps strings to untyped pointers with chained buckets whose count is taken from a list of
 * primes. FindSlot is the shared search: it returns the link that points at the entry, or the null
 * link at the end of the chain, and lookup, insertion and removal all build on it. The table owns
 * its entries but not the values, and a null key is the same as an empty one.
 */
#include "Orvak/Runtime/CStringHashTable.h"

#include <cstring>

namespace Orvak::Runtime
{
namespace
{
const uint32_t kPrimes[] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,       6151u,
    12289u,     24593u,     49157u,     98317u,     196613u,     393241u,     786433u,     1572869u,
    3145739u,   6291469u,   12582917u,  25165843u,  50331653u,   100663319u,  201326611u,  402653189u,
    805306457u, 1610612741u, 3221225473u, 4294967291u};

const char* OrEmpty(const char* key)
{
    return key != nullptr ? key : "";
}
} // namespace

uint32_t CStringHashTable::HashKey(const char* key)
{
    uint32_t h = 0;
    // Each byte is taken as signed whatever the platform's plain char is, so byte 0xFF subtracts 1
    // modulo 2^32. For "ab" the hash is 5 * 97 + 98 = 583, which falls in bucket 4 of 193.
    for (const char* c = OrEmpty(key); *c != '\0'; ++c)
        h = 5u * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    return h;
}

uint32_t CStringHashTable::NextBucketCount(uint32_t n)
{
    // Takes the first prime not below n: 100 gives 193, and 53 gives 53.
    for (uint32_t prime : kPrimes)
        if (prime >= n)
            return prime;
    return kPrimes[sizeof kPrimes / sizeof kPrimes[0] - 1];
}

CStringHashTable::CStringHashTable(uint32_t expectedCount)
{
    m_buckets.Resize(static_cast<int>(NextBucketCount(expectedCount)), true);
}

CStringHashTable::~CStringHashTable()
{
    Clear();
}

uint32_t CStringHashTable::BucketOf(const char* key) const
{
    return HashKey(key) % static_cast<uint32_t>(m_buckets.GetCount());
}

CStringHashTable::SEntry* const* CStringHashTable::FindSlot(const char* key) const
{
    const char* text = OrEmpty(key);
    SEntry* const* slot = &m_buckets[static_cast<int>(BucketOf(text))];
    while (*slot != nullptr && std::strcmp((*slot)->key.GetString(), text) != 0)
        slot = &(*slot)->next;
    return slot;
}

void* CStringHashTable::Find(const char* key) const
{
    // Null means either no entry or an entry stored with a null value; Contains tells the two
    // apart.
    const SEntry* entry = *FindSlot(key);
    return entry != nullptr ? entry->value : nullptr;
}

bool CStringHashTable::Contains(const char* key) const
{
    return *FindSlot(key) != nullptr;
}

void CStringHashTable::Grow(uint32_t wantedCount)
{
    const uint32_t oldCount = GetBucketCount();
    // Growth starts when entries would outnumber buckets: with 193 buckets the 194th insertion
    // moves to 389.
    if (wantedCount <= oldCount)
        return;
    const uint32_t newCount = NextBucketCount(wantedCount);
    // The bucket vector is indexed by int; beyond that the chains just grow longer.
    if (newCount <= oldCount || newCount > static_cast<uint32_t>(INT32_MAX))
        return;

    CBucketVector buckets;
    buckets.Resize(static_cast<int>(newCount), true);
    for (int b = 0; b < m_buckets.GetCount(); ++b)
    {
        SEntry* entry = m_buckets[b];
        while (entry != nullptr)
        {
            // Saved first, because relinking the entry overwrites its next pointer. Entries are
            // moved and not copied, so their addresses survive growth, but their order within a
            // chain may change.
            SEntry* next = entry->next;
            SEntry*& head = buckets[static_cast<int>(HashKey(entry->key.GetString()) % newCount)];
            entry->next = head;
            head = entry;
            entry = next;
        }
    }
    m_buckets = std::move(buckets);
}

bool CStringHashTable::Insert(const char* key, void* value)
{
    // Must come before FindSlot, since growing replaces the bucket vector and a slot found earlier
    // could point into the old one. A duplicate key can therefore still trigger growth.
    Grow(m_count + 1);
    SEntry* const* slot = FindSlot(key);
    if (*slot != nullptr)
        return false;
    SEntry*& head = m_buckets[static_cast<int>(BucketOf(OrEmpty(key)))];
    // The new entry takes the old head as its next before head is overwritten, so an allocation
    // that throws leaves the chain as it was.
    head = new SEntry{head, Core::CCharString(OrEmpty(key)), value};
    ++m_count;
    return true;
}

// Unlinks the entry and returns its value, which the table does not delete. Null also comes back
// for an unknown key.
void* CStringHashTable::Remove(const char* key)
{
    auto** slot = const_cast<SEntry**>(FindSlot(key));
    SEntry* entry = *slot;
    if (entry == nullptr)
        return nullptr;
    *slot = entry->next;
    void* value = entry->value;
    delete entry;
    --m_count;
    return value;
}

// Deletes the entries only and keeps the bucket count, so values that need deleting must be dealt
// with before this runs.
void CStringHashTable::Clear()
{
    for (int b = 0; b < m_buckets.GetCount(); ++b)
    {
        SEntry* entry = m_buckets[b];
        while (entry != nullptr)
        {
            SEntry* next = entry->next;
            delete entry;
            entry = next;
        }
        m_buckets[b] = nullptr;
    }
    m_count = 0;
}
} // namespace Orvak::Runtime
