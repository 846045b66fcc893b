#pragma once

#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"

namespace Orvak::Serialization
{
// Whether the stream can hold as many elements as a count read from it announces, each element taking
// at least itemsPerElement of its items. A damaged count beyond that would drive a reader's loop or
// allocation far past the data: readers refuse it before reading or sizing anything.
inline bool CanHoldElements(const IReadDataStream& stream, int count, int itemsPerElement = 1)
{
    return static_cast<long long>(count) * itemsPerElement <= stream.GetItemCount();
}

// Keeps a saved list's reader within the data that is really there. The count comes from the stream
// and may be damaged: a negative count, or one the stream cannot hold (CanHoldElements), is refused, and the walk
// over the indexes ends once kMaxMissingItems items in a row are missing. A list written by this
// system never has a missing item; a few isolated ones (a damaged stream) are skipped and the items
// after them still read.
class CListReadGuard
{
public:
    static constexpr int kMaxMissingItems = 16;

    CListReadGuard(const IReadDataStream& stream, int count, int itemsPerElement = 1)
        : m_count(count), m_valid(count >= 0 && CanHoldElements(stream, count, itemsPerElement))
    {
    }

    // For a list that keeps the elements its count names beyond those present (they read as empty),
    // so that the stream's items cannot bound the count. Its own bound, maxCount, does: a larger count
    // is cut to it. The walk still ends after kMaxMissingItems missing in a row, so that it costs what
    // the stream holds, not what the count says.
    static CListReadGuard ForSparseList(int count, int maxCount) { return CListReadGuard(count, maxCount); }

    bool IsCountValid() const { return m_valid; }
    // Whether the item of this index is still to be read.
    bool Continue(int index) const { return index < m_count && m_missingRun < kMaxMissingItems; }
    void Found() { m_missingRun = 0; }
    void Missing() { ++m_missingRun; }
    // True when the walk ended before the count was reached.
    bool WasCut(int index) const { return index < m_count; }

private:
    CListReadGuard(int count, int maxCount) : m_count(count < maxCount ? count : maxCount), m_valid(count >= 0) {}

    int m_count;
    bool m_valid;
    int m_missingRun = 0;
};

// Passes a nested object item to another reader and remembers whether the stream had the item at all,
// which a read result alone cannot tell from an item that failed to read.
class CPresenceRecorder final : public IDeSerialize
{
public:
    // With no reader it only records the item's presence and succeeds.
    explicit CPresenceRecorder(IDeSerialize* reader = nullptr) : m_reader(reader) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_present = true;
        return m_reader == nullptr || m_reader->DeSerialize(stream);
    }

    bool IsPresent() const { return m_present; }

private:
    IDeSerialize* m_reader;
    bool m_present = false;
};
} // namespace Orvak::Serialization
