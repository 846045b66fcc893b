#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TDynamicVector.h"

#include <cstdint>

namespace Orvak::Runtime
{
// The framework's chained hash table from text keys to untyped values, shared by the object registry
// and the other text-keyed tables that must hash and grow the same way. The hash of a key is
// h = 5h + c over its characters taken as signed 8-bit values, modulo 2^32; a lookup takes the first
// equal key of its chain; the bucket count grows through the primes of the classic SGI tables
// (53, 97, 193, 389, ...) whenever the entries would outnumber the buckets. Keys are compared as exact
// byte strings; a null key counts as the empty one. Values are not owned.
class CStringHashTable
{
public:
    // Sized for about that many entries: the first prime of the list not below it (193 for 100).
    explicit CStringHashTable(uint32_t expectedCount = 100);
    ~CStringHashTable();
    CStringHashTable(const CStringHashTable&) = delete;
    CStringHashTable& operator=(const CStringHashTable&) = delete;

    // The value stored under the key, or null when there is none.
    [[nodiscard]] void* Find(const char* key) const;
    [[nodiscard]] bool Contains(const char* key) const;
    // Stores the value under the key when the key is new (true); otherwise changes nothing (false).
    bool Insert(const char* key, void* value);
    // Takes the key's entry out and hands back its value (null when there was none).
    void* Remove(const char* key);
    // Drops every entry, keeping the buckets.
    void Clear();

    [[nodiscard]] uint32_t GetCount() const { return m_count; }
    [[nodiscard]] uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_buckets.GetCount()); }

    // Calls visit(key, value) for every entry, in bucket order.
    template <class TVisit>
    void ForEach(TVisit&& visit) const
    {
        for (int b = 0; b < m_buckets.GetCount(); ++b)
            for (const SEntry* entry = m_buckets[b]; entry != nullptr; entry = entry->next)
                visit(entry->key.GetString(), entry->value);
    }

    [[nodiscard]] static uint32_t HashKey(const char* key);
    // The first prime of the growth list not below n; the last prime when n is beyond every one.
    [[nodiscard]] static uint32_t NextBucketCount(uint32_t n);

private:
    struct SEntry
    {
        SEntry* next;
        Core::CCharString key;
        void* value;
    };
    using CBucketVector = Core::TDynamicVector<SEntry*, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    void Grow(uint32_t wantedCount);
    SEntry* const* FindSlot(const char* key) const;
    uint32_t BucketOf(const char* key) const;

    CBucketVector m_buckets;
    uint32_t m_count = 0;
};
} // namespace Orvak::Runtime
