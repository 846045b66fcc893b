#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/System/CCriticalSection.h"

#include <atomic>

namespace Orvak::System
{
// An event provider for use across threads: every operation runs under the provider's own
// recursive lock, Notify included. Listeners therefore run on the notifying thread with the lock
// held; a listener may add or remove listeners of the same provider, but must not wait for another
// thread that is itself waiting to add or remove one.
//
// A notification with no listener returns at once, without the lock (a thread that must not wait,
// such as the audio thread, notifies many providers that nobody listens to), yet never misses a
// listener: a reader that adds its listener and then reads the value the event announces either sees
// the value written before the notification or gets the notification.
class CMTEventProvider : public Core::CEventProvider
{
public:
    CMTEventProvider();
    ~CMTEventProvider() override;

    void AddListener(Core::ICommand& listener) override;
    void AddListener(Core::ICommand* listener) override;
    void RemoveListener(Core::ICommand*& listener, bool deleteListener) override;
    void RemoveListener(const Core::ICommand& listener) override;

    void Notify() const override;

private:
    // Under the lock, after the list changed.
    void UpdateListenersFlag() const;
    // Whether a notification has anyone to tell; called before taking the lock.
    [[nodiscard]] bool AnyListener() const;

    mutable CCriticalSection m_lock;
    // 1 while the list has an entry. Changed and tested only by read-modify-writes (see the source).
    mutable std::atomic<int> m_hasListeners{0};
};
} // namespace Orvak::System
