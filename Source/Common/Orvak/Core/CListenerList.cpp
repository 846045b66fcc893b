#include "Orvak/Core/CListenerList.h"

#include <utility>

namespace Orvak::Core
{
CListenerList::~CListenerList()
{
    if (m_state == nullptr)
        return;
    // A notification still under way learns from the lifeline, which goes after them, that the entries
    // are gone, and touches none of them again.
    for (Entry* entry = m_state->first; entry != nullptr;)
    {
        Entry* later = entry->later;
        if (entry != &m_state->room)
            delete entry;
        entry = later;
    }
}

void CListenerList::Add(void* listener)
{
    if (m_state == nullptr)
        m_state = std::make_unique<SState>();
    SState& state = *m_state;
    Entry* entry = state.roomTaken ? new Entry : &state.room;
    state.roomTaken = true;
    *entry = Entry{listener, state.last, nullptr, false, false};
    (state.last != nullptr ? state.last->later : state.first) = entry;
    state.last = entry;
    ++state.length;
    if (state.index != nullptr)
    {
        (*state.index)[listener].push_back(entry);
    }
    else if (state.length >= kIndexedLength)
    {
        state.index = std::make_unique<Index>();
        for (Entry* each = state.first; each != nullptr; each = each->later)
            if (!each->removed)
                (*state.index)[each->listener].push_back(each);
    }
}

void CListenerList::Remove(const void* listener)
{
    if (m_state == nullptr)
        return;
    SState& state = *m_state;
    if (state.index == nullptr)
    {
        for (Entry* entry = state.first; entry != nullptr;)
            entry = entry->listener == listener ? Unlink(state, entry) : entry->later;
        return;
    }
    Index& index = *state.index;
    const auto indexed = index.find(listener);
    if (indexed == index.end())
        return;
    const std::vector<Entry*> found = std::move(indexed->second);
    index.erase(indexed);
    for (Entry* entry : found)
        Unlink(state, entry);
}

void CListenerList::Erase(SState& state, Entry* entry)
{
    (entry->earlier != nullptr ? entry->earlier->later : state.first) = entry->later;
    (entry->later != nullptr ? entry->later->earlier : state.last) = entry->earlier;
    --state.length;
    if (entry == &state.room)
        state.roomTaken = false;
    else
        delete entry;
}

CListenerList::Entry* CListenerList::Unlink(SState& state, Entry* entry)
{
    Entry* later = entry->later;
    if (!entry->busy)
        Erase(state, entry);
    else
        // A notification further up the stack stands on this entry; it unlinks it on return.
        entry->removed = true;
    return later;
}

void CListenerList::Notify(Call call, void* context) const
{
    if (m_state == nullptr)
        return;
    // The state goes with the list, should a listener destroy it: the watch then tells.
    SState& state = *m_state;
    const CLifeline::CWatch list(state.lifeline);
    Entry* entry = state.first;
    while (entry != nullptr)
    {
        if (entry->busy || entry->removed)
        {
            entry = entry->later;
            continue;
        }
        entry = Run(state, entry, call, context, list);
        if (!list.IsAlive())
            return;
    }
}

CListenerList::Entry* CListenerList::Run(SState& state, Entry* entry, Call call, void* context,
                                         const CLifeline::CWatch& list)
{
    // Done on the way out even when the listener throws, so that the entry never stays busy, and
    // silent, for good. The successor is read only after the listener returned, so that entries
    // it added or removed count.
    struct Finish
    {
        SState& state;
        Entry* entry;
        Entry*& next;
        const CLifeline::CWatch& list;

        ~Finish()
        {
            if (!list.IsAlive())
                return;
            next = entry->later;
            entry->busy = false;
            if (entry->removed)
                Erase(state, entry);
        }
    };

    Entry* next = nullptr;
    entry->busy = true;
    {
        Finish finish{state, entry, next, list};
        call(entry->listener, context);
    }
    return next;
}
} // namespace Orvak::Core
