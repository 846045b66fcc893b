/*
 * Appends messages to one array and later counts or removes them there. The threshold is applied
 * both when a message is recorded and when messages are counted; the constructor sets it to the
 * highest unsigned value, so no level is above it.
 */
#include "Orvak/CoreUtilities/CMemMessageLog.h"

#include <climits>
#include <utility>

namespace Orvak::CoreUtilities
{
CMemMessageLog::CMemMessageLog() : m_threshold(UINT_MAX) {}

CMemMessageLog::~CMemMessageLog() = default;

void CMemMessageLog::Log(int kind, const char* text, unsigned level)
{
    if (level > m_threshold)
        return;
    const int index = m_entries.GetCount();
    m_entries.Resize(index + 1, false);
    // A reused slot may still hold an older entry's values, so all three fields are assigned.
    SLogEntry& entry = m_entries[index];
    entry.kind = kind;
    entry.text = text;
    entry.level = level;
}

void CMemMessageLog::Clear()
{
    m_entries.Resize(0, true);
}

void CMemMessageLog::RemoveMessages(int kind)
{
    // Compacts in place, keeping the order: removing kind 1 from kinds 1, 2, 1, 3 moves 2 to slot
    // 0 and 3 to slot 1, and kept ends at 2.
    int kept = 0;
    for (int i = 0, count = m_entries.GetCount(); i < count; ++i)
    {
        if (m_entries[i].kind == kind)
            continue;
        // While nothing has been removed yet, both indexes match and the entry must not be moved
        // onto itself.
        if (kept != i)
            m_entries[kept] = std::move(m_entries[i]);
        ++kept;
    }
    // The slots past the new count keep moved-from texts until they are reused; give them back.
    for (int i = kept, count = m_entries.GetCount(); i < count; ++i)
        m_entries[i].text.Clear(true);
    m_entries.Resize(kept, true);
}

int CMemMessageLog::GetMessagesCount() const
{
    int count = 0;
    for (int i = 0; i < m_entries.GetCount(); ++i)
        count += m_entries[i].level <= m_threshold ? 1 : 0;
    return count;
}

int CMemMessageLog::GetMessagesCount(int kind) const
{
    int count = 0;
    for (int i = 0; i < m_entries.GetCount(); ++i)
        count += m_entries[i].kind == kind && m_entries[i].level <= m_threshold ? 1 : 0;
    return count;
}
} // namespace Orvak::CoreUtilities
