#include "Orvak/Core/CListenerList.h"

#include <iterator>

namespace Orvak::Core
{
CListenerList::~CListenerList() = default;

void CListenerList::Add(void* listener)
{
    m_entries.push_back(Entry{listener, false, false});
    if (m_index != nullptr)
    {
        (*m_index)[listener].push_back(std::prev(m_entries.end()));
    }
    else if (m_entries.size() >= kIndexedLength)
    {
        m_index = std::make_unique<Index>();
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (!entry->removed)
                (*m_index)[entry->listener].push_back(entry);
    }
}

void CListenerList::Remove(const void* listener)
{
    if (m_index == nullptr)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->listener == listener ? Unlink(it) : std::next(it);
        return;
    }
    const auto indexed = m_index->find(listener);
    if (indexed == m_index->end())
        return;
    const std::vector<Entries::iterator> entries = std::move(indexed->second);
    m_index->erase(indexed);
    for (const Entries::iterator entry : entries)
        Unlink(entry);
}

CListenerList::Entries::iterator CListenerList::Unlink(Entries::iterator entry)
{
    if (!entry->busy)
        return m_entries.erase(entry);
    // A notification further up the stack stands on this entry; it unlinks it on return.
    entry->removed = true;
    return std::next(entry);
}

void CListenerList::Notify(Call call, void* context) const
{
    const CLifeline::CWatch list(m_lifeline);
    auto it = m_entries.begin();
    while (it != m_entries.end())
    {
        if (it->busy || it->removed)
        {
            ++it;
            continue;
        }
        it = Run(it, call, context, list);
        if (!list.IsAlive())
            return;
    }
}

CListenerList::Entries::iterator CListenerList::Run(Entries::iterator entry, Call call, void* context,
                                                    const CLifeline::CWatch& list) const
{
    // Done on the way out even when the listener throws, so that the entry never stays busy, and
    // silent, for good. The successor is read only after the listener returned, so that entries
    // it added or removed count.
    struct Finish
    {
        Entries& entries;
        Entries::iterator entry;
        Entries::iterator& next;
        const CLifeline::CWatch& list;

        ~Finish()
        {
            if (!list.IsAlive())
                return;
            next = std::next(entry);
            entry->busy = false;
            if (entry->removed)
                entries.erase(entry);
        }
    };

    Entries::iterator next;
    entry->busy = true;
    {
        Finish finish{m_entries, entry, next, list};
        call(entry->listener, context);
    }
    return next;
}
} // namespace Orvak::Core
