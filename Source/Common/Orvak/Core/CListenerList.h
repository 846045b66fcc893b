#pragma once

#include "Orvak/Core/CLifeline.h"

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
// of them nobody listens to; one that has a listener makes one allocation for it, as most have one.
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
    [[nodiscard]] bool IsEmpty() const { return m_state == nullptr || m_state->first == nullptr; }

private:
    // The entries are linked in their order of addition.
    struct Entry
    {
        void* listener;
        Entry* earlier;
        Entry* later;
        bool busy;
        bool removed;
    };
    // The entries of each listener that are not marked removed, once the list is long.
    using Index = std::unordered_map<const void*, std::vector<Entry*>>;
    static constexpr size_t kIndexedLength = 32;

    // Made by the first listener added, kept until the list goes. It holds the room of one entry, which
    // the first listener takes: most lists that are listened to have one listener, which then costs no
    // allocation of its own.
    struct SState
    {
        SState() = default;
        SState(const SState&) = delete;
        SState& operator=(const SState&) = delete;

        Entry* first = nullptr;
        Entry* last = nullptr;
        Entry room{};
        std::unique_ptr<Index> index;
        CLifeline lifeline;
        unsigned length = 0;
        bool roomTaken = false;
    };

    // Takes the entry out of the list and frees it.
    static void Erase(SState& state, Entry* entry);
    // Removes the entry, or marks it removed while a notification stands on it; the entry after it.
    static Entry* Unlink(SState& state, Entry* entry);
    // Runs one entry's listener and returns the entry that follows it once the listener returned; nothing
    // once the list is gone.
    static Entry* Run(SState& state, Entry* entry, Call call, void* context, const CLifeline::CWatch& list);

    std::unique_ptr<SState> m_state;
};
} // namespace Orvak::Core
