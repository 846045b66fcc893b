#pragma once

#include "Orvak/Serialization/IDeSerialize.h"

namespace Orvak::Serialization
{
// Keeps a saved list's reader within the data that is really there. The count comes from the stream
// and may be damaged: a negative count is refused, and the walk over the indexes ends once
// kMaxMissingItems items in a row are missing, so that a huge count costs no more than the items
// present. A list written by this system never has a missing item; a few isolated ones (a damaged
// stream) are skipped and the items after them still read.
class CListReadGuard
{
public:
    static constexpr int kMaxMissingItems = 16;

    explicit CListReadGuard(int count) : m_count(count) {}

    bool IsCountValid() const { return m_count >= 0; }
    // Whether the item of this index is still to be read.
    bool Continue(int index) const { return index < m_count && m_missingRun < kMaxMissingItems; }
    void Found() { m_missingRun = 0; }
    void Missing() { ++m_missingRun; }
    // True when the walk ended before the count was reached.
    bool WasCut(int index) const { return index < m_count; }

private:
    int m_count;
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
