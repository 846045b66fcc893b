#pragma once

namespace Orvak::Layout
{
// Where an object stands in a TWaitingList: kept by the object itself, as m_waitingLink, so that it
// takes itself out at once wherever it stands.
template <class T>
struct TWaitingLink
{
    bool waiting = false;
    T* previous = nullptr;
    T* next = nullptr;
};

// Objects waiting for something, each once, in the order they came. T keeps a TWaitingLink<T> named
// m_waitingLink and befriends the list.
template <class T>
class TWaitingList
{
public:
    [[nodiscard]] T* First() const { return m_first; }

    // Puts the object last, unless it waits already.
    void Append(T& item)
    {
        TWaitingLink<T>& link = item.m_waitingLink;
        if (link.waiting)
            return;
        link.waiting = true;
        link.previous = m_last;
        (m_last != nullptr ? m_last->m_waitingLink.next : m_first) = &item;
        m_last = &item;
    }

    // Takes the object out, if it waits.
    void Remove(T& item)
    {
        TWaitingLink<T>& link = item.m_waitingLink;
        if (!link.waiting)
            return;
        (link.previous != nullptr ? link.previous->m_waitingLink.next : m_first) = link.next;
        (link.next != nullptr ? link.next->m_waitingLink.previous : m_last) = link.previous;
        link = TWaitingLink<T>();
    }

private:
    T* m_first = nullptr;
    T* m_last = nullptr;
};
} // namespace Orvak::Layout
