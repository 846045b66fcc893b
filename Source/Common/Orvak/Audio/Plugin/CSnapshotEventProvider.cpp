#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"

#include "Orvak/Core/ICommand.h"

#include <memory>
#include <thread>

namespace Orvak::Audio::Plugin
{
struct CSnapshotEventProvider::SEntry
{
    Core::ICommand* listener = nullptr;
    // Runs asked for and not yet begun, plus the one under way: the notifier that raises it from 0
    // runs the listener, and again for whatever was asked while it ran.
    std::atomic<int> requests{0};
    // The thread running the listener (see ThisThread), for nested notifications.
    std::atomic<const void*> runner{nullptr};
};

struct CSnapshotEventProvider::SSnapshot
{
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

// The audio thread notifies: the variable is in each thread's static block, reached without the call
// that a module's dynamic one needs, which allocates it the first time a thread reaches it and waits for
// a module being loaded on another thread.
thread_local const SNotifyingFrame* t_notifying __attribute__((tls_model("initial-exec"))) = nullptr;

// A mark of the calling thread, unique among the threads alive.
const void* ThisThread()
{
    return &t_notifying;
}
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
            Run(snapshot->entries[index]);
    }
    t_notifying = frame.outer;
    m_readers.fetch_sub(1, std::memory_order_release);
}

void CSnapshotEventProvider::Run(SEntry& entry)
{
    const void* self = ThisThread();
    // Running further up on this very thread: skipped, as a nested notification skips it.
    if (entry.runner.load(std::memory_order_relaxed) == self)
        return;
    // Running on another thread: that thread runs it once more when it returns.
    if (entry.requests.fetch_add(1, std::memory_order_acq_rel) != 0)
        return;
    for (;;)
    {
        entry.runner.store(self, std::memory_order_relaxed);
        entry.listener->Execute();
        entry.runner.store(nullptr, std::memory_order_relaxed);
        int served = 1;
        if (entry.requests.compare_exchange_strong(served, 0, std::memory_order_acq_rel, std::memory_order_acquire))
            return;
        // However many were asked for while it ran, one more run answers them all.
        (void)entry.requests.exchange(1, std::memory_order_acq_rel);
    }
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
