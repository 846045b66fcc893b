#pragma once

#include "Orvak/Core/IEventProvider.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Orvak::Audio::Plugin
{
// An event that the audio thread notifies while editor threads add and remove listeners.
//
// Notify neither locks nor allocates: it walks an immutable listener array published through an
// atomic pointer. Adding or removing a listener builds a new array under a lock that only those
// writers take, publishes it, and frees the old one once no notification can still be walking it,
// waiting for a running notification to end if need be. So when RemoveListener returns, the listener
// is not running and will not run again, and it may be deleted.
//
// Listeners run in order of addition, on the notifying thread. A notification never waits for a
// listener that another thread is running: it asks that thread to run it once more when it returns,
// so no notification is lost and no listener runs on two threads at once (while the listener list
// stays as it is). A nested notification on the thread that runs a listener skips it. A listener may
// add or remove listeners of its own event; a listener it removes then may still run in the pass that
// is under way, so it must not delete another listener of the event. The provider must not be
// destroyed while it notifies.
class CSnapshotEventProvider final : public virtual Core::IEventProvider, public virtual Core::INotify
{
public:
    CSnapshotEventProvider();
    CSnapshotEventProvider(const CSnapshotEventProvider&) = delete;
    CSnapshotEventProvider& operator=(const CSnapshotEventProvider&) = delete;
    // Never touches the listeners.
    ~CSnapshotEventProvider() override;

    void AddListener(Core::ICommand& listener) override;
    void AddListener(Core::ICommand* listener) override;
    void RemoveListener(Core::ICommand*& listener, bool deleteListener) override;
    void RemoveListener(const Core::ICommand& listener) override;

    void Notify() const override;

private:
    struct SEntry;
    struct SSnapshot;

    // Builds the array that follows the current one: without `removed`, then with `added` (either may
    // be null).
    [[nodiscard]] SSnapshot* Follow(const Core::ICommand* removed, Core::ICommand* added) const;
    void Publish(SSnapshot* next);
    // Runs one entry's listener by the rules above.
    static void Run(SEntry& entry);
    [[nodiscard]] bool IsNotifyingOnThisThread() const;

    std::mutex m_writeLock;
    std::atomic<SSnapshot*> m_current;
    // Notifications under way; a replaced array is freed only once this was seen at 0.
    mutable std::atomic<int> m_readers;
    // Arrays replaced by a listener while its notification still walks them.
    std::vector<SSnapshot*> m_retired;
};
} // namespace Orvak::Audio::Plugin
