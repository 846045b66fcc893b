#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace Host
{
// A queue of fixed capacity between one producing thread and one consuming thread. Its room is made
// once: Push and Pop never allocate, lock or wait, so the audio thread may produce into it. An item is
// copied in and out whole; the consumer sees every item in the order pushed, each once.
template <typename T>
class TSingleProducerQueue
{
public:
    explicit TSingleProducerQueue(size_t capacity) : m_slots(capacity + 1) {}
    TSingleProducerQueue(const TSingleProducerQueue&) = delete;
    TSingleProducerQueue& operator=(const TSingleProducerQueue&) = delete;

    [[nodiscard]] size_t GetCapacity() const { return m_slots.size() - 1; }

    // The producer's side: false, leaving the queue as it was, when it is full.
    bool Push(const T& item)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        const size_t next = Next(tail);
        if (next == m_head.load(std::memory_order_acquire))
            return false;
        m_slots[tail] = item;
        m_tail.store(next, std::memory_order_release);
        return true;
    }

    // The consumer's side: false when nothing was pushed since the last item taken.
    bool Pop(T& item)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return false;
        item = m_slots[head];
        m_head.store(Next(head), std::memory_order_release);
        return true;
    }

private:
    [[nodiscard]] size_t Next(size_t index) const { return index + 1 == m_slots.size() ? 0 : index + 1; }

    std::vector<T> m_slots;
    // Apart, so that the two threads do not write one cache line.
    alignas(64) std::atomic<size_t> m_head{0};
    alignas(64) std::atomic<size_t> m_tail{0};
};
} // namespace Host
