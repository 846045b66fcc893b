#pragma once

#include "Orvak/Core/CLifeline.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvak::Core
{
// The ordered listener list shared by every event provider, whatever the listeners' type.
//
// A notification walks the list in order of addition and marks each entry busy while its listener
// runs. A nested notification of the same list skips busy entries, so no listener is re-entered
// through the same entry; an entry appended during a pass is reached in that pass; an entry removed
// ahead of the running one is not notified.
//
// Removal never frees an entry that a running notification still stands on: a busy entry is only
// marked, and the notification that runs it unlinks it once its listener has returned. So a
// listener may remove itself, or have itself removed, while it runs. A listener may even destroy the
// list (the object that holds the event goes): the notification then ends without touching it again.
//
// Not synchronised; one thread at a time. A notification allocates nothing. A long list (the count of
// a collection that every item's link follows) knows where each listener's entries stand, so that a
// removal does not walk it: the items of a long collection go one after the other, in any order. A list
// that never had a listener holds nothing but a pointer: every widget has a few dozen events, and most
// of them nobody listens to.
class CListenerList
{
public:
    using Call = void (*)(void* listener, void* context);

    CListenerList() = default;
    CListenerList(const CListenerList&) = delete;
    CListenerList& operator=(const CListenerList&) = delete;
    ~CListenerList();

    void Add(void* listener);
    void Remove(const void* listener);
    // Calls call(listener, context) for each entry, by the rules above.
    void Notify(Call call, void* context) const;
    // No entry, not even one removed while its listener still runs.
    [[nodiscard]] bool IsEmpty() const { return m_state == nullptr || m_state->entries.empty(); }

private:
    struct Entry
    {
        void* listener;
        bool busy;
        bool removed;
    };
    using Entries = std::list<Entry>;
    // The entries of each listener that are not marked removed, once the list is long.
    using Index = std::unordered_map<const void*, std::vector<Entries::iterator>>;
    static constexpr size_t kIndexedLength = 32;

    // Removes the entry, or marks it removed while a notification stands on it; the entry after it.
    static Entries::iterator Unlink(Entries& entries, Entries::iterator entry);
    // Runs one entry's listener and returns the entry that follows it once the listener returned; nothing
    // once the list is gone.
    static Entries::iterator Run(Entries& entries, Entries::iterator entry, Call call, void* context,
                                 const CLifeline::CWatch& list);

    // Made by the first listener added, kept until the list goes.
    struct SState
    {
        Entries entries;
        std::unique_ptr<Index> index;
        CLifeline lifeline;
    };
    std::unique_ptr<SState> m_state;
};
} // namespace Orvak::Core
