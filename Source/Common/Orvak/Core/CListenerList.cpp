#include "Orvak/Core/CListenerList.h"

#include <iterator>

namespace Orvak::Core
{
CListenerList::~CListenerList() = default;

void CListenerList::Add(void* listener)
{
    if (m_state == nullptr)
        m_state = std::make_unique<SState>();
    Entries& entries = m_state->entries;
    entries.push_back(Entry{listener, false, false});
    if (m_state->index != nullptr)
    {
        (*m_state->index)[listener].push_back(std::prev(entries.end()));
    }
    else if (entries.size() >= kIndexedLength)
    {
        m_state->index = std::make_unique<Index>();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (!entry->removed)
                (*m_state->index)[entry->listener].push_back(entry);
    }
}

void CListenerList::Remove(const void* listener)
{
    if (m_state == nullptr)
        return;
    Entries& entries = m_state->entries;
    if (m_state->index == nullptr)
    {
        for (auto it = entries.begin(); it != entries.end();)
            it = it->listener == listener ? Unlink(entries, it) : std::next(it);
        return;
    }
    Index& index = *m_state->index;
    const auto indexed = index.find(listener);
    if (indexed == index.end())
        return;
    const std::vector<Entries::iterator> found = std::move(indexed->second);
    index.erase(indexed);
    for (const Entries::iterator entry : found)
        Unlink(entries, entry);
}

CListenerList::Entries::iterator CListenerList::Unlink(Entries& entries, Entries::iterator entry)
{
    if (!entry->busy)
        return entries.erase(entry);
    // A notification further up the stack stands on this entry; it unlinks it on return.
    entry->removed = true;
    return std::next(entry);
}

void CListenerList::Notify(Call call, void* context) const
{
    if (m_state == nullptr)
        return;
    // The state goes with the list, should a listener destroy it: the watch then tells.
    SState& state = *m_state;
    const CLifeline::CWatch list(state.lifeline);
    auto it = state.entries.begin();
    while (it != state.entries.end())
    {
        if (it->busy || it->removed)
        {
            ++it;
            continue;
        }
        it = Run(state.entries, it, call, context, list);
        if (!list.IsAlive())
            return;
    }
}

CListenerList::Entries::iterator CListenerList::Run(Entries& entries, Entries::iterator entry, Call call,
                                                    void* context, const CLifeline::CWatch& list)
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
        Finish finish{entries, entry, next, list};
        call(entry->listener, context);
    }
    return next;
}
} // namespace Orvak::Core
