#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/System/CCriticalSection.h"

namespace Orvak::System
{
// An event provider for use across threads: every operation runs under the provider's own
// recursive lock, Notify included. Listeners therefore run on the notifying thread with the lock
// held; a listener may add or remove listeners of the same provider, but must not wait for another
// thread that is itself waiting to add or remove one.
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
    // Notifies only when no other thread is using the provider, without waiting: for a thread that
    // must not wait (the audio thread), which tries again later. True when it notified.
    bool TryNotify() const;

private:
    mutable CCriticalSection m_lock;
};
} // namespace Orvak::System
