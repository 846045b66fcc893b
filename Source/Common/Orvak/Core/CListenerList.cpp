#include "Orvak/Core/CListenerList.h"

#include <iterator>

namespace Orvak::Core
{
CListenerList::~CListenerList() = default;

void CListenerList::Add(void* listener)
{
    m_entries.push_back(Entry{listener, false, false});
}

void CListenerList::Remove(const void* listener)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (it->listener != listener)
        {
            ++it;
        }
        else if (it->busy)
        {
            // A notification further up the stack stands on this entry; it unlinks it on return.
            it->removed = true;
            ++it;
        }
        else
        {
            it = m_entries.erase(it);
        }
    }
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
