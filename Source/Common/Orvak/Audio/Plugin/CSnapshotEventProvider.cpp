#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"

#include "Orvak/Core/ICommand.h"

#include <memory>
#include <thread>

namespace Orvak::Audio::Plugin
{
struct CSnapshotEventProvider::SSnapshot
{
    struct SEntry
    {
        Core::ICommand* listener = nullptr;
        std::atomic<bool> busy{false};
    };

    explicit SSnapshot(int size) : count(size), entries(new SEntry[size]) {}

    int count;
    std::unique_ptr<SEntry[]> entries;
};

namespace
{
// The notifications running on this thread, innermost first, so that a listener that changes its own
// event's listeners does not wait for the notification that runs it.
struct SNotifyingFrame
{
    const void* provider;
    const SNotifyingFrame* outer;
};

thread_local const SNotifyingFrame* t_notifying = nullptr;
} // namespace

CSnapshotEventProvider::CSnapshotEventProvider() : m_current(nullptr), m_readers(0) {}

CSnapshotEventProvider::~CSnapshotEventProvider()
{
    delete m_current.load();
    for (SSnapshot* retired : m_retired)
        delete retired;
}

void CSnapshotEventProvider::AddListener(Core::ICommand& listener)
{
    AddListener(&listener);
}

void CSnapshotEventProvider::AddListener(Core::ICommand* listener)
{
    if (listener == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(m_writeLock);
    Publish(Follow(nullptr, listener));
}

void CSnapshotEventProvider::RemoveListener(Core::ICommand*& listener, bool deleteListener)
{
    if (listener == nullptr)
        return;
    RemoveListener(*listener);
    if (deleteListener)
    {
        delete listener;
        listener = nullptr;
    }
}

void CSnapshotEventProvider::RemoveListener(const Core::ICommand& listener)
{
    const std::lock_guard<std::mutex> lock(m_writeLock);
    Publish(Follow(&listener, nullptr));
}

void CSnapshotEventProvider::Notify() const
{
    // Counted before the array is taken: a writer that then sees no reader has published an array
    // that this notification would take instead of the one it frees.
    m_readers.fetch_add(1, std::memory_order_seq_cst);
    const SNotifyingFrame frame{this, t_notifying};
    t_notifying = &frame;
    const SSnapshot* snapshot = m_current.load(std::memory_order_seq_cst);
    if (snapshot != nullptr)
    {
        for (int index = 0; index < snapshot->count; ++index)
        {
            SSnapshot::SEntry& entry = snapshot->entries[index];
            if (entry.busy.exchange(true, std::memory_order_acquire))
                continue;
            entry.listener->Execute();
            entry.busy.store(false, std::memory_order_release);
        }
    }
    t_notifying = frame.outer;
    m_readers.fetch_sub(1, std::memory_order_release);
}

CSnapshotEventProvider::SSnapshot* CSnapshotEventProvider::Follow(const Core::ICommand* removed,
                                                                  Core::ICommand* added) const
{
    const SSnapshot* current = m_current.load(std::memory_order_relaxed);
    const int currentCount = current != nullptr ? current->count : 0;
    int count = added != nullptr ? 1 : 0;
    for (int index = 0; index < currentCount; ++index)
        count += current->entries[index].listener != removed ? 1 : 0;
    if (count == 0)
        return nullptr;

    auto* next = new SSnapshot(count);
    int filled = 0;
    for (int index = 0; index < currentCount; ++index)
    {
        if (current->entries[index].listener != removed)
            next->entries[filled++].listener = current->entries[index].listener;
    }
    if (added != nullptr)
        next->entries[filled].listener = added;
    return next;
}

void CSnapshotEventProvider::Publish(SSnapshot* next)
{
    SSnapshot* replaced = m_current.exchange(next, std::memory_order_seq_cst);
    if (replaced != nullptr)
        m_retired.push_back(replaced);
    if (IsNotifyingOnThisThread())
        return; // freed by a later change, or by the destructor
    while (m_readers.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
    for (SSnapshot* retired : m_retired)
        delete retired;
    m_retired.clear();
}

bool CSnapshotEventProvider::IsNotifyingOnThisThread() const
{
    for (const SNotifyingFrame* frame = t_notifying; frame != nullptr; frame = frame->outer)
    {
        if (frame->provider == this)
            return true;
    }
    return false;
}
} // namespace Orvak::Audio::Plugin
